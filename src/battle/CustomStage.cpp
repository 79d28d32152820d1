/*
 * Swaps the campaign's battle for the stage held in Current and back again. Start sets the
 * campaign's score aside and Leave restores it; in between, Document feeds the map to the battle
 * and the best score lives under the stage's own key.
 */
#include "battle/CustomStage.h"

#include <utility>

#include "battle/ManagerController.h"
#include "battle/MapDocument.h"
#include "battle/StageCode.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "settings/DataManager.h"

void CustomStage::Start(platform::World& world, std::shared_ptr<CustomStage> stage) {
    // Only a start from the campaign fills the stash: with 500 carried and 120 made on a stage, a
    // second Start still keeps 500.
    if (!Current) _carriedScore = ManagerController::Score();
    Current = std::move(stage);
    ManagerController::SetScore(0);
    // The trace names the very map played: its code is the map, cell by cell.
    platform::LogInfo("Custom stage \"" + Current->name + "\", wave row " + std::to_string(Current->waveRow) + ": " +
                      stagerules::StageCode::Write(Current->map).value_or("(has problems)"));
    world.LoadScene("GameScene");
}

bool CustomStage::Leave(platform::World& world) {
    if (!Current) return false;
    // Copied first, since dropping Current may destroy the stage that owns the string.
    std::string scene = Current->backScene;
    Current = nullptr;
    ManagerController::SetScore(_carriedScore);
    _carriedScore = 0;
    world.LoadScene(scene);
    return true;
}

MapDocument CustomStage::Document() {
    MapDocument document;
    document.width = stagerules::MapSize;
    document.height = stagerules::MapSize;
    if (!Current) return document;
    for (stagerules::StageLayer layer : stagerules::AllLayers) {
        const auto& data = Current->map.Layer(layer);
        document.layers.push_back({stagerules::LayerName(layer), std::vector<int>(data.begin(), data.end())});
    }
    return document;
}

int CustomStage::Best() {
    if (!Current || Current->bestKey.empty()) return 0;
    return DataManager::GetInt(Current->bestKey, 0);
}

void CustomStage::KeepBest(int score) {
    if (!Current || Current->bestKey.empty()) return;
    // A missing record reads as 0, so a score of 0 is not stored, nor is a tie.
    if (score > Best()) DataManager::SetInt(Current->bestKey, score);
}
