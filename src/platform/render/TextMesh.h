// TextMesh: a text label in the world (floating score labels), drawn with its own sorting order.
#pragma once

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
};

}  // namespace platform
