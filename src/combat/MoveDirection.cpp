/*
 * Turns a direction into a unit step or a name by two stateless switches.
 */
#include "combat/MoveDirection.h"

platform::Vec3 DirectionVector(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Up: return {0, 1, 0};
        case MoveDirection::Down: return {0, -1, 0};
        case MoveDirection::Left: return {-1, 0, 0};
        case MoveDirection::Right: return {1, 0, 0};
        // Stand lands here too, so multiplying the result by a speed gives no movement.
        default: return {0, 0, 0};
    }
}

const char* MoveDirectionName(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Up: return "Up";
        case MoveDirection::Down: return "Down";
        case MoveDirection::Left: return "Left";
        case MoveDirection::Right: return "Right";
        // Out-of-range values also read as "Stand", so the pointer is never null.
        default: return "Stand";
    }
}
