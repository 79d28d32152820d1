// EnemyManager: the wave of one battle — parse, pick the row, mark the carriers, feed the map.
//
// Pace: a spawn starts on the first frame with a free slot (three or fewer alive) and no spawn
// under way; its enemy is placed 1.5 s of game time later, so with free slots the wave arrives
// at one enemy per 1.5 s and never more than four are alive. The win is checked only when an
// enemy leaves (its death, or the destroy-all gift), never at a placement.
#include "combat/EnemyManager.h"

#include <string>

#include "battle/Battlefield.h"
#include "battle/CustomStage.h"
#include "battle/ManagerController.h"
#include "combat/Enemy.h"
#include "combat/MapConfig.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"

namespace {

constexpr int kGiftCarriers = 5;
constexpr float kSpawnDelay = 1.5f;

std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

void SetText(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (auto* t = label.Get()) t->text = text;
}

// "x<n>", built by appending (g++ 12 warns falsely on "x" + std::to_string(n)).
std::string CounterText(int n) {
    std::string text = "x";
    text += std::to_string(n);
    return text;
}

}  // namespace

EnemyManager::EnemyManager() { Instance = this; }

EnemyManager::~EnemyManager() {
    if (Instance.Get() == this) Instance = nullptr;
}

std::string_view EnemyManager::MapConfig() { return ::MapConfig::Text(); }

std::vector<std::vector<TankInfor>> EnemyManager::ParseTable(std::string_view text) {
    std::vector<std::vector<TankInfor>> rows;
    for (auto row : Split(text, ';')) {
        std::vector<TankInfor> entries;
        for (auto entry : Split(row, ',')) {
            auto parts = Split(entry, '-');
            TankInfor info;
            info.Tank = std::string(parts[0]);
            if (parts.size() > 1) info.Level = std::string(parts[1]);
            entries.push_back(std::move(info));
        }
        rows.push_back(std::move(entries));
    }
    return rows;
}

void EnemyManager::Start() {
    State = CustomStage::Current ? CustomStage::Current->waveRow : DataManager::GetInt("State", 0);
    LevelsState = ParseTable(MapConfig());
    // A stored row outside the table (a damaged or foreign store) plays the first wave.
    if (State < 0 || State >= static_cast<int>(LevelsState.size())) State = 0;

    auto* battle = ManagerController::Instance.Get();
    float bs = battle ? battle->BlockSize : battlefield::kCellSize;
    platform::Vec2 margin = battle ? battle->Margin : battlefield::kMargin;
    // The corner point of (kEnemySpawnRow, col).
    auto point = [&](int col) {
        return platform::Vec2{(col + 0.5f) * bs - margin.x, -(battlefield::kEnemySpawnRow + 0.5f) * bs - margin.y};
    };
    LeftPos = point(battlefield::kEnemySpawnLeftCol);
    RightPos = point(battlefield::kEnemySpawnRightCol);
    CenterPos = point(battlefield::kEnemySpawnCentreCol);
    Pos = {LeftPos, RightPos, CenterPos};

    MarkGiftCarriers();
    // The scene normally hands the label over; a scene that only names it is served too.
    if (!TextNumberEnemy)
        if (auto* label = world().Find("TextNumberEnemy")) TextNumberEnemy = label->GetComponent<platform::Text>();
    SetText(TextNumberEnemy, CounterText(_max));
}

void EnemyManager::MarkGiftCarriers() {
    auto& row = LevelsState[State];
    int marked = 0;
    while (marked < kGiftCarriers) {
        int index = world().Rng().Range(0, 20);
        if (index >= static_cast<int>(row.size()) || row[index].IsSpecial) continue;
        row[index].IsSpecial = true;
        ++marked;
    }
}

void EnemyManager::Update() {
    if (Enemys.size() <= 3 && _canSpawn && Count < _max) {
        _canSpawn = false;
        Spawn();
    }
}

void EnemyManager::Spawn() {
    pos = Pos[world().Rng().Range(0, static_cast<int>(Pos.size()))];
    if (auto* battle = ManagerController::Instance.Get())
        world().ObjectPool().Spawn(battle->InitTankPrefab, platform::Vec3(pos));
    Invoke("Init", kSpawnDelay, [this] { Init(); });
}

void EnemyManager::Init() {
    SetText(TextNumberEnemy, CounterText(_max - Count));
    const auto& row = LevelsState[State];
    Enemy* tank = nullptr;
    if (Count < static_cast<int>(row.size())) {
        const TankInfor& entry = row[Count];
        int kind = entry.TankIndex();
        if (kind >= 0 && kind < static_cast<int>(EnemysPrefab.size()))
            if (auto* object = world().ObjectPool().Spawn(EnemysPrefab[kind], platform::Vec3(pos)))
                tank = object->GetComponent<Enemy>();
        if (tank) tank->InitEnemy(entry.LevelValue(), entry.IsSpecial);
    }
    Count += 1;
    if (tank) Enemys.emplace_back(tank);
    _canSpawn = true;
}

void EnemyManager::CheckLevelComplete() {
    if (Enemys.empty() && Count >= _max)
        if (auto* battle = ManagerController::Instance.Get()) battle->LevelComplete();
}
