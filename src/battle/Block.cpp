/*
 * Turns a pooled object into a given tile and shows a 2 x 2 area again, with sprites and grid
 * cells both coming from the current battle controller.
 */
#include "battle/Block.h"

#include <string>

#include "battle/ManagerController.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/render/SpriteRenderer.h"

platform::SpriteRenderer* Block::Renderer() {
    if (!_renderer) _renderer = gameObject().GetComponent<platform::SpriteRenderer>();
    return _renderer;
}

platform::BoxCollider2D* Block::Collider() {
    if (!_collider) _collider = gameObject().GetComponent<platform::BoxCollider2D>();
    return _collider;
}

void Block::Init(int id, int row, int coll, battlefield::Tag pre) {
    auto& object = gameObject();
    object.tag.assign(pre.Text());
    Row = row;
    Id = id;
    Coll = coll;
    object.name.assign(pre.Text());
    object.name += '[';
    object.name += std::to_string(row);
    object.name += ',';
    object.name += std::to_string(coll);
    object.name += ']';
    auto* battle = ManagerController::Instance.Get();
    if (auto* renderer = Renderer(); renderer && battle) {
        const auto& sprites = battle->ImgsBlock;
        // Tile values count from 1 and the list from 0, so id 3 takes sprites[2]. Testing id >= 1
        // first keeps a negative id from becoming a huge size_t.
        bool known = id >= 1 && static_cast<size_t>(id) <= sprites.size();
        renderer->SetSprite(known ? sprites[id - 1] : std::string());
    }
}

void Block::Reset() {
    auto* battle = ManagerController::Instance.Get();
    if (!battle) return;
    const int cells[4][2] = {{Row, Coll}, {Row, Coll + 1}, {Row + 1, Coll + 1}, {Row + 1, Coll}};
    // With Row 55 of 56, the cells of row 56 give no block and are skipped.
    for (auto& cell : cells)
        if (auto* block = battle->BlockAt(cell[0], cell[1])) block->gameObject().SetActive(true);
}
