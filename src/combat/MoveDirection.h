// MoveDirection: the four ways a tank can face and step, plus standing still; their world
// vectors (y up the screen) and the names used in object names ("RaycastUpRight").
#pragma once

#include "platform/Math.h"

enum class MoveDirection : int { Up = 0, Down = 1, Left = 2, Right = 3, Stand = 4 };

// (0, 1), (0, -1), (-1, 0), (1, 0); (0, 0) for any other value.
platform::Vec3 DirectionVector(MoveDirection direction);
// "Up", "Down", "Left", "Right", "Stand".
const char* MoveDirectionName(MoveDirection direction);
