// SpriteRenderer: draws one sprite of the atlas at its object's transform.
//
// The sprite is named ("tile_9", "player_l1_0"); its pixel size and pivot come from the atlas,
// at kWorldUnitsPerPixel world units per art pixel. Higher sorting orders draw on top; equal
// orders draw in creation order. Drawn only while the component is enabled and its object is
// active; a name the atlas lacks draws as a placeholder rectangle. The transform's rotation
// (multiples of 90 degrees in this game) and scale apply about the pivot.
// Change the look through the setters: they bump Version, which the cached tile layer watches;
// set isStatic before the object is first enabled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// Art is 4 pixels per map cell of 0.12 world units.
inline constexpr float kWorldUnitsPerPixel = 0.03f;

class SpriteRenderer final : public Component {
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
    void SetSortingOrder(int order);
    void SetFlip(bool x, bool y);
    // Bumped on every change the cached layer must see.
    uint64_t Version() const { return _version; }
    // Creation-order number, for ties of sorting order (0 until first drawn).
    uint64_t Sequence() const { return _sequence; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    void Changed();
    uint64_t _version = 0;
    uint64_t _sequence = 0;
    size_t _registryIndex = SIZE_MAX;
};

}  // namespace platform
