// EnemyFixture: a battle scene on a small fixture map for the enemy, wave and gift tests, with a
// recording sound device and helpers to place, read back and kill enemy tanks.
//
// The default map walls the top half off with a steel line on rows 44-45 (columns 2..53), so
// enemy shells never reach the castle or the player's tank and a long wave can run to its end.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "battle/ManagerController.h"
#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/Player.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UI.h"
#include "scenes/EnemyTemplates.h"
#include "support/GameFixture.h"

namespace enemy_tests {

using testing_support::FixtureMap;
using testing_support::GameFixture;

// Opens as a device and remembers every clip it is asked to play.
class SoundLog : public platform::AudioDevice {
public:
    std::vector<std::string> played;
    int Play(const std::string& clip, bool, float) override {
        played.push_back(clip);
        return static_cast<int>(played.size());
    }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return false; }
    float ClipLength(const std::string&) const override { return 0; }
    bool IsOpen() const override { return true; }
    int Count(const std::string& clip) const {
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }
};

class EnemyFixture : public GameFixture {
protected:
    EnemyFixture() {
        world.SetService<platform::AudioDevice>(&audio);
        SetMap(1, WalledMap().Json());
    }
    // The world outlives this fixture's members: it must not reach the device while it dies.
    ~EnemyFixture() override { world.SetService<platform::AudioDevice>(nullptr); }

    static FixtureMap WalledMap() {
        FixtureMap map;
        for (int c = 2; c <= 52; c += 2) map.Group("Terrain", 44, c, 11);
        return map;
    }

    // Stores "State", builds stage 1 with the counter label on its canvas, and runs the level
    // start (map built, boost panel open, spawner off).
    void OpenBattle(int state) {
        prefs->SetInt("State", state);
        LoadStage(1);
        if (auto* canvas = world.Find("Canvas"))
            counter = scenes::BuildEnemyCounter(world, canvas->transform(), Battle()->EnemySpawner.Get());
        Frames(1);
    }
    void OpenAndPlay(int state) {
        OpenBattle(state);
        StartPlay();
    }

    EnemyManager* Spawner() const { return EnemyManager::Instance.Get(); }
    int Alive() const { return static_cast<int>(Spawner()->Enemys.size()); }
    std::string Counter() const { return counter ? counter->text : ""; }

    // A tank of this template at the corner point of cell (r, c), initialised as the spawner does.
    Enemy* PlaceEnemy(const std::string& name, int r, int c, int level = 1, bool special = false) {
        auto* o = world.ObjectPool().Spawn(name, Battle()->CornerPoint(r, c));
        auto* e = o->GetComponent<Enemy>();
        e->InitEnemy(level, special);
        return e;
    }

    // Hits every alive enemy until it dies (the list shrinks as they go).
    void KillAllAlive() {
        while (!Spawner()->Enemys.empty()) {
            auto* e = Spawner()->Enemys.front().Get();
            ASSERT_NE(e, nullptr);
            e->Kill();
        }
    }
    void KillOne() {
        auto* e = Spawner()->Enemys.front().Get();
        while (e && e->gameObject().activeSelf()) e->Kill();
    }

    double Now() const { return world.time().time; }

    SoundLog audio;
    platform::Text* counter = nullptr;
};

}  // namespace enemy_tests
