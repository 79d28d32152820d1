// Shared set-up of the popup and button tests: a battle on a small map (four bricks), with a
// recording audio device so that clicks and effects can be counted.
#pragma once

#include <string>
#include <vector>

#include "battle/GamePopup.h"
#include "battle/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UI.h"
#include "support/GameFixture.h"

namespace testing_support {

// Plays nothing; remembers every clip asked for, and lets each play last two seconds.
class RecordingAudio : public platform::AudioDevice {
public:
    std::vector<std::string> played;
    int Play(const std::string& clip, bool, float) override {
        played.push_back(clip);
        return -1;
    }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return false; }
    float ClipLength(const std::string&) const override { return 2; }
    bool IsOpen() const override { return true; }
    int Count(const std::string& clip) const {
        int n = 0;
        for (auto& c : played) n += c == clip;
        return n;
    }
};

class PopupFixture : public GameFixture {
protected:
    PopupFixture() {
        world.SetService<platform::AudioDevice>(&audio);
        for (int n : {1, 2, 5, 6, 7, 100}) SetMap(n, FixtureMap{}.Group("Terrain", 10, 10, 9).Json());
    }

    GamePopup* Popups() const { return Battle() ? Battle()->GamePopup.Get() : nullptr; }
    bool LayerShown() const { return Popups() && Popups()->gameObject().activeSelf(); }
    float ContainerY() const { return Popups()->ContainPopup->anchoredPosition.y; }
    bool Shown(const platform::Ref<platform::GameObject>& popup) const { return popup && popup->activeSelf(); }

    // Plays stage n until the doors are open.
    void Play(int n) {
        LoadStage(n);
        StartPlay();
    }
    // Wins the stage and waits for the win popup.
    void Win() {
        Battle()->LevelComplete();
        ASSERT_TRUE(RunUntil([&] { return Shown(Popups()->WinPopup); }, 4)) << "no win popup";
    }
    void Lose() {
        Battle()->GameOver();
        ASSERT_TRUE(RunUntil([&] { return Shown(Popups()->GameoverPopup); }, 4)) << "no game-over popup";
    }

    RecordingAudio audio;
};

}  // namespace testing_support
