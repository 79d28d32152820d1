// Block: one map tile object — a brick cell, or a 2 x 2 steel, water, tree or castle-ring block.
//
// Guarantees: Init sets every property that identifies the block (tag, name, sprite), so a
// pooled object that served as another kind before is fully re-typed. Reset shows again the
// grid blocks of its 2 x 2 area (the castle wall under a ring block).
#pragma once

#include <string>
#include <string_view>

#include "battle/Vocabulary.h"
#include "platform/Component.h"

namespace platform {
class SpriteRenderer;
class BoxCollider2D;
}  // namespace platform

class Block : public platform::Component {
public:
    // The tile value the block was built from; selects its sprite.
    int Id = 0;
    // Anchor cell (0 = top row, left column).
    int Row = 0;
    int Coll = 0;

    // Re-types the block as kind pre (tag::Brick, Stone, Water or Tree) at cell (row, coll).
    void Init(int id, int row, int coll, battlefield::Tag pre);
    // Makes Blocks[Row, Coll], [Row, Coll+1], [Row+1, Coll+1], [Row+1, Coll] visible again.
    void Reset();

    platform::SpriteRenderer* Renderer();
    platform::BoxCollider2D* Collider();

private:
    platform::SpriteRenderer* _renderer = nullptr;
    platform::BoxCollider2D* _collider = nullptr;
};
