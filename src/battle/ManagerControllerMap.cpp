// The tile map: reading a stage's document, turning it into pooled block objects, the start
// point and the gift points, and giving the blocks back to the pool.
//
// Guarantees: every property a kind decides (tag, name, sprite, sorting order, collider on/off,
// size, offset) is set on every placement, because the pool hands back objects that served as
// other kinds. A document that cannot be used (missing, not JSON, a size other than 56 x 56)
// logs exactly one error line and sends the player back to "State"; nothing is built from it.
// RecyleAll leaves nothing that a timer still due in the leaving frame could show again.
// Cost: one pool take per block; no per-cell allocation beyond the block's name.
#include <string>

#include "battle/Block.h"
#include "battle/ManagerController.h"
#include "battle/MapDocument.h"
#include "battle/Vocabulary.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/render/SpriteRenderer.h"

platform::Vec3 ManagerController::CellCenter(int r, int c) const {
    return {c * BlockSize - Margin.x, -r * BlockSize - Margin.y, 0};
}

platform::Vec3 ManagerController::CornerPoint(int r, int c) const {
    return CellCenter(r, c) + platform::Vec3(BlockSize / 2, -BlockSize / 2, 0);
}

Block* ManagerController::BlockAt(int r, int c) const {
    if (r < 0 || c < 0 || r >= NumRow || c >= NumCol) return nullptr;
    size_t i = static_cast<size_t>(c) + static_cast<size_t>(r) * NumCol;
    return i < Blocks.size() ? Blocks[i].Get() : nullptr;
}

void ManagerController::FailMap(std::string_view reason) {
    platform::LogError(std::string(reason) + "; returning to the stage picker");
    world().LoadScene("State");
}

void ManagerController::CreateMap(int map) {
    std::string path = "Maps/Map" + std::to_string(map);
    std::string error;
    auto text = world().Assets().LoadText(path, &error);
    if (!text) return FailMap("Stage map " + path + " " + error);
    auto document = MapDocument::Parse(*text, error);
    if (!document) return FailMap("Stage map " + path + " is malformed: " + error);
    if (document->width != battlefield::kCols || document->height != battlefield::kRows)
        return FailMap("Stage map " + path + " is " + std::to_string(document->width) + " x " +
                       std::to_string(document->height) + ", not " + std::to_string(battlefield::kCols) + " x " +
                       std::to_string(battlefield::kRows));
    BuildMap(*document);
}

void ManagerController::BuildMap(const MapDocument& document) {
    NumRow = document.height;
    NumCol = document.width;
    if (Blocks.size() != static_cast<size_t>(NumRow) * NumCol)
        Blocks.assign(static_cast<size_t>(NumRow) * NumCol, nullptr);
    for (const auto& layer : document.layers) {
        if (layer.name == battlefield::kTerrainLayer)
            CreateBrick(layer.data);
        else if (layer.name == battlefield::kTreeLayer)
            CreateTree(layer.data);
        else if (layer.name == battlefield::kRingLayer)
            CreateStone(layer.data);
    }
    SetPlayerPos();
}

Block* ManagerController::SpawnBlock(int id, int r, int c, battlefield::Tag kind) {
    auto* object = world().ObjectPool().Spawn(BlockPrefab, CellCenter(r, c));
    if (!object) return nullptr;
    auto* block = object->GetComponent<Block>();
    if (!block) return nullptr;
    block->Init(id, r, c, kind);
    if (auto* map = GameMap.Get()) object->transform().SetParent(&map->transform(), true);
    return block;
}

void ManagerController::PlaceBlock(Block& block, int sortingOrder, bool colliderOn, bool large) {
    if (auto* renderer = block.Renderer()) renderer->SetSortingOrder(sortingOrder);
    if (auto* collider = block.Collider()) {
        collider->SetSize(large ? BoxSize2 : BoxSize1);
        collider->SetOffset(large ? BoxMargin2 : BoxMargin1);
        collider->SetEnabled(colliderOn);
    }
}

void ManagerController::CreateBrick(const std::vector<int>& data) {
    for (int r = 0; r < NumRow; ++r)
        for (int c = 0; c < NumCol; ++c) {
            size_t i = static_cast<size_t>(c) + static_cast<size_t>(r) * NumCol;
            if (i >= data.size()) return;
            int v = data[i];
            // A steel or water group is built once, from its anchor cell; its other three
            // values are drawn by that block.
            const battlefield::TileKind kind = battlefield::TerrainKind(v);
            if (!battlefield::IsBlocking(kind)) continue;
            const bool large = battlefield::IsLarge(kind);
            if (large && !battlefield::IsAnchor(r, c)) continue;
            if (auto* block = SpawnBlock(v, r, c, battlefield::BlockTag(kind))) {
                PlaceBlock(*block, 0, true, large);
                Blocks[i] = block;
            }
        }
}

void ManagerController::CreateTree(const std::vector<int>& data) {
    for (int r = 0; r < NumRow; r += 2)
        for (int c = 0; c < NumCol; c += 2) {
            size_t i = static_cast<size_t>(c) + static_cast<size_t>(r) * NumCol;
            if (i >= data.size() || !battlefield::Placed(data[i])) continue;
            if (auto* block = SpawnBlock(data[i], r, c, battlefield::tag::Tree)) {
                PlaceBlock(*block, 2, false, true);
                Blocks[i] = block;
            }
        }
}

void ManagerController::CreateStone(const std::vector<int>& data) {
    RocksProtect.clear();
    for (int r = 0; r < NumRow; r += 2)
        for (int c = 0; c < NumCol; c += 2) {
            size_t i = static_cast<size_t>(c) + static_cast<size_t>(r) * NumCol;
            if (i >= data.size() || !battlefield::Placed(data[i])) continue;
            if (auto* block = SpawnBlock(data[i], r, c, battlefield::tag::Stone)) {
                PlaceBlock(*block, 2, true, true);
                block->gameObject().SetActive(false);
                RocksProtect.push_back(block);
            }
        }
}

void ManagerController::SetPlayerPos() {
    PlayerPos = CornerPoint(battlefield::kPlayerStart.row, battlefield::kPlayerStart.col);
    if (auto* tank = Player1.Get()) tank->transform().SetPosition(PlayerPos);
}

platform::Vec3 ManagerController::GetGiftPos() {
    auto& rng = world().Rng();
    int col = rng.Range(battlefield::kGiftFirst, battlefield::kGiftLast + 1);
    int row = rng.Range(battlefield::kGiftFirst, battlefield::kGiftLast + 1);
    return CornerPoint(row, col);
}

void ManagerController::RecyleAll() {
    auto& pool = world().ObjectPool();
    for (int r = 0; r < NumRow; ++r)
        for (int c = 0; c < NumCol; ++c)
            if (auto* block = BlockAt(r, c)) pool.Despawn(&block->gameObject());
    // The ring goes back too, so that the next stage builds without making a single new block.
    for (auto& ring : RocksProtect)
        if (auto* block = ring.Get()) pool.Despawn(&block->gameObject());
    // The scene is left at the end of this frame, but a fortify blink still due in it would show
    // the ring and, through Block::Reset, the bricks under it: objects already waiting in the
    // pool, which survives the scene load, so they would stand as live walls in the next scene.
    // With the ring forgotten the blink has nothing to show.
    RocksProtect.clear();
}
