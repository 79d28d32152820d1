// BasicPlayerMove: tile-by-tile movement of the player's tank. A step is a 0.1 s linear slide of
// 0.12 units along one axis; only one runs at a time; before each, the two probes of the leading
// side are asked whether a blocker lies within reach.
//
// Guarantees: eight probes, built once when the tank first becomes active; Move always turns
// the tank's body to the direction asked, starts a slide only when the way is clear and no slide
// runs, and never snaps the tank to the grid (it stays on the lattice of its start point).
// Slides run on game time (they stand still while paused).
#pragma once

#include <vector>

#include "battle/PlayerTank.h"
#include "combat/MoveDirection.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class Player;
class DrawRaycast;

class BasicPlayerMove : public PlayerTank {
public:
    platform::Ref<::Player> Player;
    MoveDirection CurrentDirection = MoveDirection::Up;
    bool IsMoving = false;
    // Side of the probe square; places and sizes the probes.
    float CellSize = 0.36f;
    // Facing rotations (x, y, z degrees): Up, Down, Right (-90), Left (90).
    std::vector<platform::Vec3> _directScale{{0, 0, 0}, {0, 0, 180}, {0, 0, -90}, {0, 0, 90}};
    std::vector<platform::Ref<DrawRaycast>> Raycasts;
    // True while no slide runs.
    bool moving = true;

    // Start-up: the probes, then the Player reference.
    void Awake() override;
    // Keeps the leading probes current.
    void Update() override;

    // Tries one step; turns the tank; returns IsMoving (the way was clear).
    virtual bool Move(MoveDirection direction);

    // Builds the eight probes.
    void GenDrawRaycast();
    // Builds one probe at a local offset from the tank's centre, sweeping a box of this size.
    void GenDrawRaycast(platform::Vec2 position, MoveDirection direction, MoveDirection directionPredict,
                        platform::Vec2 box);
    static platform::Vec3 GetDirectionVector(MoveDirection direction);

protected:
    void SweepAll();
};
