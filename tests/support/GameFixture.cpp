/*
 * Builds stage maps as JSON text and drives a whole game world frame by frame for tests. A
 * FixtureMap collects its layers cell by cell, and SetMap puts the finished text in place of a
 * stage's map, which has to happen before LoadStage builds the scene. StartPlay then taps through
 * the boost panel and steps frames until the battle is playing. The constructor and destructor
 * also set and undo state that is shared beyond one fixture: the log switch and the DataManager
 * store.
 */
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

#include "battle/ManagerController.h"
#include "combat/Player.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/ui/UI.h"
#include "scenes/GameContent.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

namespace testing_support {

// Layers stay in the order of first use, which is also their order in the JSON. The returned
// reference holds only until another layer is added, since growing the list may move its entries.
std::vector<int>& FixtureMap::Data(std::string_view layer) {
    for (auto& [name, data] : _layers)
        if (name == layer) return data;
    _layers.emplace_back(std::string(layer), std::vector<int>(kSize * kSize, 0));
    return _layers.back().second;
}

FixtureMap& FixtureMap::Set(std::string_view layer, int row, int col, int value) {
    // Cells are stored row by row, so row 1, column 2 is index 58. Only the combined index is
    // checked by at(), so col itself must stay below 56.
    Data(layer).at(col + row * kSize) = value;
    return *this;
}

// The lower pair is 14 higher because the tile sheet has 14 values a row: v = 11 writes 11, 12
// above 25, 26. The anchor's row and column can be at most 54.
FixtureMap& FixtureMap::Group(std::string_view layer, int row, int col, int v) {
    Set(layer, row, col, v).Set(layer, row, col + 1, v + 1);
    return Set(layer, row + 1, col, v + 14).Set(layer, row + 1, col + 1, v + 15);
}

FixtureMap& FixtureMap::Layer(std::string_view layer) {
    Data(layer);
    return *this;
}

// Only the written width and height change; every layer keeps its 3136 cells, so the document can
// contradict itself.
FixtureMap& FixtureMap::Size(int width, int height) {
    _width = width;
    _height = height;
    return *this;
}

std::string FixtureMap::Json() const {
    nlohmann::json doc;
    doc["width"] = _width;
    doc["height"] = _height;
    doc["layers"] = nlohmann::json::array();
    for (auto& [name, data] : _layers) doc["layers"].push_back({{"name", name}, {"type", "tilelayer"}, {"data", data}});
    return doc.dump();
}

GameFixture::GameFixture() {
    platform::SetLogToStderr(false);
    scenes::ResetGameStatics();
    prefs = platform::Prefs::OpenInMemory();
    world.SetService<platform::Prefs>(prefs.get());
    world.SetService<platform::AudioDevice>(&audio);
    DataManager::SetStore(prefs.get());
    scenes::RegisterGameContent(world);
}

GameFixture::~GameFixture() {
    // The store belongs to `prefs`, which is destroyed after this body, so DataManager has to let
    // go of it first.
    DataManager::SetStore(nullptr);
    platform::SetLogToStderr(true);
}

void GameFixture::Frames(int n, double frame) {
    for (int i = 0; i < n; ++i) {
        clock.Advance(frame);
        world.RunFrame();
    }
}

// Adding 0.5 before the cast rounds to the nearest frame, so half a second is 30 frames even if
// the division lands just under 30.
void GameFixture::Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

void GameFixture::SetMap(int n, std::string json) {
    world.Assets().Override("Maps/Map" + std::to_string(n), std::move(json));
}

void GameFixture::LoadStage(int n) {
    Context::currentLevel = n;
    world.LoadSceneNow("GameScene");
}

bool GameFixture::Tap(std::string_view objectName) {
    // Objects of this name without a button, or with one that is not interactable, are passed
    // over; the first usable button takes the only click.
    for (auto* o : world.FindAll(objectName, false))
        if (auto* b = o->GetComponent<platform::Button>(); b && b->interactable) {
            b->Click();
            return true;
        }
    return false;
}

void GameFixture::StartPlay() {
    Frames(1);
    // A failed ASSERT leaves this function only, so the calling test goes on unless it checks for
    // a fatal failure itself.
    ASSERT_TRUE(Tap("buttonStart")) << "no boost panel start button";
    ASSERT_TRUE(RunUntil([&] { return Battle() && Battle()->GameState == BattleState::Playing; }, 5))
        << "play did not begin";
}

ManagerController* GameFixture::Battle() const { return ManagerController::Instance.Get(); }

Player* GameFixture::Tank() const {
    auto* battle = Battle();
    return battle ? AsPlayer(battle->Player1.Get()) : nullptr;
}

}  // namespace testing_support
