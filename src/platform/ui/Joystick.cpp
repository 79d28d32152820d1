/*
 * Stores a clamped deflection, moves the knob and reports when movement starts, continues and
 * ends.
 */
#include "platform/ui/UI.h"

namespace platform {

void Joystick::SetAxis(Vec2 axis) {
    float length = axis.Length();
    // {3, 4} has length 5 and becomes {0.6, 0.8}; shorter deflections stay as given.
    if (length > 1) axis = axis / length;
    bool was = _moving;
    _axis = axis;
    _moving = axis.x != 0 || axis.y != 0;
    if (auto* k = knob.Get()) k->anchoredPosition = axis * radius;
    if (!was && _moving && onMoveStart) onMoveStart();
    if (was && !_moving && onMoveEnd) onMoveEnd();
}

void Joystick::Update() {
    if (_moving && onMove) onMove();
}

}  // namespace platform
