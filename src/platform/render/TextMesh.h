// TextMesh: a text label in the world (floating score labels), drawn with its own sorting order
// among the sprites. The text may hold colour tags and line breaks like a UI Text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class TextMesh : public Component {
public:
    enum class Anchor { Center, Left, Right };
    std::string text;
    Color color = Color::White();
    // Height of a line in world units.
    float size = 0.15f;
    int sortingOrder = 10;
    Anchor anchor = Anchor::Center;

    uint64_t Sequence() const { return _sequence; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    uint64_t _sequence = 0;
    size_t _registryIndex = SIZE_MAX;
};

}  // namespace platform
