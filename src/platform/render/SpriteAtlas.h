// SpriteAtlas: where each named sprite sits in atlas.png, and its pivot (a service of the world).
//
// Rectangles are in atlas pixels from the image's top-left corner; pivots are normalised with
// the origin at the sprite's bottom-left corner, as the art packer writes them. Headless-safe:
// the picture itself is loaded by the SDL layer; this is the index that layout and tests read.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

struct SpriteFrame {
    int x = 0, y = 0, w = 0, h = 0;
    Vec2 pivot{0.5f, 0.5f};
};

class SpriteAtlas {
public:
    // Reads the "sprites" object of atlas.json; false (and nothing changed) when malformed.
    bool LoadFromJson(std::string_view json);
    void Add(std::string name, SpriteFrame frame) { _sprites[std::move(name)] = frame; }
    const SpriteFrame* Find(std::string_view name) const {
        auto it = _sprites.find(name);
        return it == _sprites.end() ? nullptr : &it->second;
    }
    // Every sprite name, sorted.
    std::vector<std::string> Names() const;
    size_t Size() const { return _sprites.size(); }
    // File name of the picture, as the description gives it ("atlas.png").
    const std::string& ImageName() const { return _image; }

private:
    std::map<std::string, SpriteFrame, std::less<>> _sprites;
    std::string _image = "atlas.png";
};

}  // namespace platform
