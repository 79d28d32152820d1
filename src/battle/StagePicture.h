// StagePicture: a stage drawn as a picture at the art's own 4 pixels a cell, from the game's
// atlas: the tiles as the battle draws them, the frame, the castle, the player's tank on its start
// and the enemies' spawn points; the problems the validator found are framed in red. The editor
// shows it scaled up, "My stages" as a thumbnail.
//
// Guarantees: the same stage and marks give the same pixels; a tile the atlas lacks is left out
// rather than failing. Load fails (nothing drawn) only when the atlas cannot be read.
// Assumes: the atlas ("art/atlas" and its picture) of the assets the world reads.
#pragma once

#include <memory>
#include <optional>

#include "battle/StageFault.h"
#include "battle/StageMap.h"
#include "platform/Picture.h"
#include "platform/render/SpriteAtlas.h"

namespace platform {
class Resources;
}

class StagePicture {
public:
    static constexpr int kPixelsPerCell = 4;
    static constexpr int kSide = stagerules::MapSize * kPixelsPerCell;

    static std::optional<StagePicture> Load(const platform::Resources& assets);
    std::shared_ptr<platform::Picture> Draw(const stagerules::StageMap& map,
                                            const stagerules::StageFaults& marks = {}) const;

private:
    void Blit(platform::Picture& out, const char* sprite, int x, int y, float alpha = 1) const;
    platform::SpriteAtlas _atlas;
    std::shared_ptr<const platform::Picture> _art;
};
