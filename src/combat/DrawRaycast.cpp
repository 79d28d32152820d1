/*
 * Answers whether a blocker lies just ahead of the tank by sweeping a box and scanning what it
 * touched for a blocking tag.
 */
#include "combat/DrawRaycast.h"

#include "battle/Vocabulary.h"
#include "combat/BasicPlayerMove.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace {
bool Blocks(const platform::GameObject& o) {
    return battlefield::IsWall(o.tag) || o.CompareTag(battlefield::tag::Enemy);
}
}  // namespace

platform::Vec3 DrawRaycast::GetDircetionVector(MoveDirection direction) { return DirectionVector(direction); }

void DrawRaycast::CheckCollition() {
    if (!Actor || Direction != Actor->CurrentDirection) return;
    // Cleared only past the guard above: a skipped probe keeps its last answer, while a sweep that
    // meets no blocker ends with Hit false.
    hitObj = nullptr;
    Hit = false;
    raycastHit2DArray = world().Physics().BoxCastAll(transform().Position().XY(), BoxSize,
                                                     GetDircetionVector(Direction).XY(), _distance);
    for (const auto& hit : raycastHit2DArray) {
        if (!hit.collider) continue;
        auto& object = hit.collider->gameObject();
        if (Blocks(object)) {
            hitObj = &object;
            Hit = true;
            return;
        }
    }
}
