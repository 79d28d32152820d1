// DrawRaycast: one obstacle probe of the player's tank — a thin box swept 0.04 units outward
// from one half of one edge of the tank's probe square.
//
// Guarantees: a sweep runs only while the probe's side is the tank's CurrentDirection (other
// probes keep their last answer); Hit is true when a collider tagged "Brick", "Stone", "Border",
// "Water" or "Enemy" is touched, overlaps at the start included; other tags are passed over.
#pragma once

#include <vector>

#include "combat/MoveDirection.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PhysicsWorld.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
}

class BasicPlayerMove;

class DrawRaycast : public platform::Component {
public:
    MoveDirection Direction = MoveDirection::Up;
    MoveDirection DirectionPredict = MoveDirection::Left;
    bool Hit = false;
    platform::Ref<platform::GameObject> hitObj;
    BasicPlayerMove* Actor = nullptr;
    float _distance = 0.04f;
    platform::Vec2 BoxSize{};
    std::vector<platform::SweepHit> raycastHit2DArray;

    // One sweep (see the guarantees).
    void CheckCollition();
    static platform::Vec3 GetDircetionVector(MoveDirection direction);
};
