// SpriteRenderer: draws one sprite of the atlas at its object's transform.
//
// The sprite is named ("tile_9", "player_l1_0"); its pixel size and pivot come from the atlas,
// at kWorldUnitsPerPixel world units per art pixel. Higher sorting orders draw on top; equal
// orders draw in creation order. Drawn only while the component is enabled and its object is
// active.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// Art is 4 pixels per map cell of 0.12 world units.
inline constexpr float kWorldUnitsPerPixel = 0.03f;

class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // Marks a renderer whose sprite never moves once placed (map tiles): the renderer may draw
    // these from a cached layer, redrawn only when one is shown, hidden or changed.
    bool isStatic = false;

    void SetSprite(std::string name);
    void SetColor(Color c);
    // Bumped on every change the cached layer must see.
    uint64_t Version() const { return _version; }
    void OnEnable() override { ++_version; }
    void OnDisable() override { ++_version; }

private:
    uint64_t _version = 0;
};

}  // namespace platform
