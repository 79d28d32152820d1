// Probe geometry follows CellSize; the left edge's lower probe sits S/6 (not S/4) below the
// centre, so the lowest S/12 of that edge is not probed — the tank's known blind spot, kept.
#include "combat/BasicPlayerMove.h"

#include <string>

#include "battle/Battlefield.h"
#include "combat/DrawRaycast.h"
#include "combat/Player.h"
#include "platform/GameObject.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"
#include "platform/render/Animator.h"

platform::Vec3 BasicPlayerMove::GetDirectionVector(MoveDirection direction) { return DirectionVector(direction); }

void BasicPlayerMove::Awake() {
    GenDrawRaycast();
    Player = gameObject().GetComponent<::Player>();
}

void BasicPlayerMove::GenDrawRaycast() {
    // Once the list is filled it is left alone; a second build would double the probes and the
    // sweeps.
    if (!Raycasts.empty()) return;
    const float s = CellSize;
    // With CellSize 0.36 a box is 0.18 long and 0.001 thin. Centred 0.09 off the middle, it covers
    // 0 to 0.18, half an edge.
    const platform::Vec2 across{s / 2, 0.001f};
    const platform::Vec2 along{0.001f, s / 2};
    using D = MoveDirection;
    GenDrawRaycast({s / 4, s / 2}, D::Up, D::Right, across);
    GenDrawRaycast({s / 2, s / 4}, D::Right, D::Up, along);
    GenDrawRaycast({-s / 4, s / 2}, D::Up, D::Left, across);
    GenDrawRaycast({-s / 2, s / 4}, D::Left, D::Up, along);
    GenDrawRaycast({s / 4, -s / 2}, D::Down, D::Right, across);
    GenDrawRaycast({s / 2, -s / 4}, D::Right, D::Down, along);
    GenDrawRaycast({-s / 4, -s / 2}, D::Down, D::Left, across);
    GenDrawRaycast({-s / 2, -s / 6}, D::Left, D::Down, along);
}

void BasicPlayerMove::GenDrawRaycast(platform::Vec2 position, MoveDirection direction, MoveDirection directionPredict,
                                     platform::Vec2 box) {
    std::string name = std::string("Raycast") + MoveDirectionName(direction) + MoveDirectionName(directionPredict);
    auto* probe = world().CreateObject(std::move(name), &transform());
    probe->transform().SetLocalPosition(platform::Vec3(position.x, position.y, 0) * 1.000001f);
    auto* ray = probe->AddComponent<DrawRaycast>();
    ray->Direction = direction;
    ray->DirectionPredict = directionPredict;
    // A plain pointer, not a Ref: the probe reads CurrentDirection through it, so it must not be
    // swept after the mover is gone.
    ray->Actor = this;
    ray->BoxSize = box;
    Raycasts.push_back(ray);
}

void BasicPlayerMove::SweepAll() {
    for (auto& ray : Raycasts)
        if (auto* r = ray.Get()) r->CheckCollition();
}

void BasicPlayerMove::Update() { SweepAll(); }

bool BasicPlayerMove::Move(MoveDirection direction) {
    // Must be set before the sweep: a probe whose Direction differs from it returns early and
    // would keep a stale answer.
    CurrentDirection = direction;
    IsMoving = true;
    SweepAll();
    // Probes of other sides may still hold a Hit from an earlier facing, hence the direction test.
    // One hit of the two blocks the step.
    for (auto& ray : Raycasts)
        if (auto* r = ray.Get(); r && r->Direction == direction && r->Hit) IsMoving = false;

    if (IsMoving && moving) {
        // Only the completion callback below sets this again, so a slide that never completed
        // would block every later step.
        moving = false;
        platform::Vec3 to = transform().Position() + GetDirectionVector(direction) * battlefield::kCellSize;
        // The callback runs after this call has returned; the handle yields null if the tank is
        // gone by then.
        platform::Ref<BasicPlayerMove> self(this);
        world().Tweens().Move(gameObject(), to, 0.1f).SetEase(platform::Ease::Linear).OnComplete([self] {
            if (auto* mover = self.Get()) mover->moving = true;
        });
    }

    // Indices follow _directScale, where Right is 2 and Left is 3. A direction without a facing
    // keeps -1 and leaves the rotation as it was.
    int facing = -1;
    switch (direction) {
        case MoveDirection::Up: facing = 0; break;
        case MoveDirection::Down: facing = 1; break;
        case MoveDirection::Left: facing = 3; break;
        case MoveDirection::Right: facing = 2; break;
        default: break;
    }
    if (facing >= 0)
        if (auto* player = Player.Get())
            if (auto* body = player->_ani.Get()) body->transform().SetLocalRotation(_directScale[facing].z);
    return IsMoving;
}
