// ironmoor_docshots [OUT_DIR]: the pictures of docs/, taken from the real scenes headless —
// the start screen and its quit confirmation, the stage picker, stages in play, each popup of
// the battle (the win and the first revive offer are opened directly: a scripted run cannot be
// relied on to win), the ads of the desktop ad networks: a boost draw, an interstitial, a
// rewarded video, and the revive offer reached by losing the last life with a video ready; and
// the promotion against the maker's service, started here on 127.0.0.1 (the start screen with
// the large panel, "State" with the small panel and the lists).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "battle/GamePopup.h"
#include "battle/ManagerController.h"
#include "combat/Player.h"
#include "frontend/ConfirmPopup.h"
#include "makerservice/MakerService.h"
#include "platform/DataFolder.h"
#include "platform/Http.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/desktop/DesktopAdNetwork.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/HttpRemoteConfig.h"
#include "platform/ui/EventSystem.h"
#include "scenes/GameContent.h"
#include "settings/DataManager.h"

namespace {

using platform::World;

struct Shot {
    platform::ManualClock clock;
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::OpenInMemory();
    World world{clock};
    std::unique_ptr<platform::SdlPlatform> sdl;
    std::optional<platform::DesktopAdNetwork> admob, unity;
    platform::AdNetworks networks;

    Shot() {
        scenes::ResetGameStatics();
        world.Rng().Seed(5);
        world.SetService<platform::Prefs>(prefs.get());
        sdl = platform::SdlPlatform::Create(world, {.headless = true});
        world.onRender = [this](World&) { sdl->Render(); };
        platform::EventSystem::Install(world);
        scenes::RegisterGameContent(world);
    }
    ~Shot() {
        admob.reset();
        unity.reset();
        sdl.reset();
    }
    // Both desktop ad networks, filling after a second (as `ironmoor` runs by default).
    void WithAds() {
        platform::DesktopAdNetwork::Config c;
        c.artSprite = "player_l4_0";
        c.name = "AdMob";
        admob.emplace(world, c);
        c.name = "Unity Ads";
        c.sortingOrder = 1001;
        c.accent = {0.45f, 0.36f, 0.72f, 1};
        unity.emplace(world, c);
        networks = {&*admob, &*unity};
        world.SetService<platform::AdNetworks>(&networks);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            clock.Advance(1.0 / 60);
            world.RunFrame();
        }
    }
    void Tap(const char* name) {
        platform::EventSystem::Install(world).TapObject(name);
        Seconds(0.1);
    }
    bool Save(const std::filesystem::path& file) {
        bool ok = sdl && sdl->SaveScreenshot(file.string());
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.string().c_str());
        return ok;
    }
    // Stage n from its start button to a few seconds of play with the fire held.
    void Play(int n, double seconds) {
        scenes::OpenFirstScene(world, n);
        Seconds(0.5);
        Tap("buttonStart");
        Seconds(3.0);
        world.InputState().QueueKey(platform::Key::Space, true);
        Seconds(seconds);
    }
};

// A second start against the maker's service: the earlier run left the catalogue, the chances at 1
// and the list addresses in the store; pictures are downloaded into a data folder of its own.
struct PromotionShot : Shot {
    makerservice::MakerService maker;
    std::filesystem::path dataDir;
    std::optional<platform::DataFolder> folder;
    platform::HttpClient web;
    std::unique_ptr<platform::HttpRemoteConfig> remote;

    PromotionShot() {
        dataDir = std::filesystem::temp_directory_path() / ("ironmoor_docshots_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        folder = platform::DataFolder::Open(dataDir);
        world.SetService<platform::DataFolder>(&*folder);
        world.SetService<platform::HttpClient>(&web);
        world.AddFrameStartHook([this] { web.Poll(); });
        maker.Start();
        remote = std::make_unique<platform::HttpRemoteConfig>(maker.RemoteConfigUrl(), dataDir / "remote-config.json");
        world.SetService<platform::IRemoteConfig>(remote.get());
        DataManager::SetIsFirstTimePlay(false);
        DataManager::SetPercentShowStart(1);
        DataManager::SetPercentShowCross(1);
        DataManager::SetShowCross(1);
        DataManager::SetAppPromotionData(maker.CatalogueJson());
        DataManager::SetMoreGameUrl(maker.XmlListUrl());
        DataManager::SetMoreGame2Url(maker.JsonListUrl());
    }
    ~PromotionShot() {
        world.SetService<platform::HttpClient>(nullptr);
        world.SetService<platform::IRemoteConfig>(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    // Frames with the network let in between, as a headless run has them.
    void Run(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            platform::HttpClient::WaitForAllTransfers(std::chrono::seconds(5));
            clock.Advance(1.0 / 60);
            world.RunFrame();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    platform::SetLogToStderr(false);
    std::filesystem::path out = argc > 1 ? argv[1] : std::filesystem::path(IRONMOOR_ASSETS_DIR) / ".." / "docs";
    std::filesystem::create_directories(out);
    bool ok = true;
    {
        Shot s;
        scenes::OpenFirstScene(s.world, std::nullopt);
        s.Seconds(1);
        ok &= s.Save(out / "start-screen.png");
        // The back key asks to leave.
        s.world.InputState().QueueKey(platform::Key::Escape, true);
        s.Seconds(1);
        ok &= s.Save(out / "popup-quit.png");
    }
    {
        Shot s;
        scenes::OpenFirstScene(s.world, std::nullopt);
        s.Seconds(0.5);
        s.Tap("buttonStart");
        s.Seconds(1);
        ok &= s.Save(out / "picker.png");
    }
    for (int n : {1, 25, 50, 100}) {
        Shot s;
        s.Play(n, 6);
        ok &= s.Save(out / ("stage" + std::to_string(n) + ".png"));
    }
    using Open = std::function<void(GamePopup&)>;
    struct Popup {
        const char* file;
        Open open;
    } popups[] = {
        {"popup-pause.png", [](GamePopup& p) { p.ShowPause(); }},
        {"popup-gameover.png", [](GamePopup& p) { p.ShowGameover(); }},
        {"popup-win.png", [](GamePopup& p) { p.ShowWin(); }},
        {"popup-revive.png", [](GamePopup& p) { p.ShowVideo(); }},
    };
    for (auto& popup : popups) {
        Shot s;
        s.Play(1, 2);
        ManagerController* battle = ManagerController::Instance.Get();
        GamePopup* p = battle ? battle->GamePopup.Get() : nullptr;
        if (!p) {
            std::printf("FAILED no popup in the battle scene\n");
            return 1;
        }
        popup.open(*p);
        s.Seconds(1);
        ok &= s.Save(out / popup.file);
    }
    {
        // Mid-way through the second boost draw: one item won, the arrow on its run, (0/2).
        Shot s;
        s.WithAds();
        scenes::OpenFirstScene(s.world, 1);
        s.Seconds(1.5);
        s.Tap("buttonRandom");
        s.Seconds(7.5);
        s.Tap("buttonRandom");
        s.Seconds(5.6);
        ok &= s.Save(out / "ads-boost-draw.png");
    }
    {
        // The pause popup asks for an interstitial; its close control is up after a second.
        Shot s;
        s.WithAds();
        s.Play(1, 3);
        s.Tap("ButtonPause");
        s.Seconds(1.3);
        ok &= s.Save(out / "ads-interstitial.png");
    }
    {
        // A boost draw's rewarded video, two seconds in.
        Shot s;
        s.WithAds();
        scenes::OpenFirstScene(s.world, 1);
        s.Seconds(1.5);
        s.Tap("buttonRandom");
        s.Seconds(2.1);
        ok &= s.Save(out / "ads-video.png");
    }
    {
        // The last life lost with a rewarded video ready: the revive offer, the game stopped.
        Shot s;
        s.WithAds();
        s.Play(1, 3);
        ManagerController* battle = ManagerController::Instance.Get();
        Player* tank = battle ? AsPlayer(battle->Player1.Get()) : nullptr;
        if (!tank) {
            std::printf("FAILED no player tank in the battle scene\n");
            return 1;
        }
        tank->Life = 1;
        tank->DisableProtect();
        tank->StartCoroutine(tank->KillPlayer());
        s.Seconds(1);
        ok &= s.Save(out / "ads-revive.png");
    }
    {
        PromotionShot s;
        s.world.LoadSceneNow("State");
        s.Run(1.5);
        ok &= s.Save(out / "start-promotion.png");
        s.Tap("buttonClosePromotion");
        s.Tap("buttonStart");
        s.Run(2);
        ok &= s.Save(out / "state-promotion.png");
        s.Tap("buttonMoreGames");
        s.Run(1);
        ok &= s.Save(out / "state-moregames.png");
    }
    {
        // The three-picture list's service does not answer: the panel says so.
        PromotionShot s;
        s.world.SetService<platform::IRemoteConfig>(nullptr);
        DataManager::SetMoreGame2Url("http://127.0.0.1:1/service/mobile/getlistimageitem");
        DataManager::SetPercentShowStart(0);
        s.world.LoadSceneNow("State");
        s.Run(0.5);
        s.Tap("buttonStart");
        s.Run(0.5);
        s.Tap("buttonMoreGames");
        s.Run(1);
        ok &= s.Save(out / "state-moregames-unavailable.png");
    }
    {
        // A notice with one button and no caption given: the popup's own "Yes", in the middle.
        Shot s;
        scenes::OpenFirstScene(s.world, std::nullopt);
        s.Seconds(0.5);
        ConfirmPopup::Notice(s.world, "Notice", "Video not available now. Wait a second and Try again!", "", nullptr);
        s.Seconds(1);
        ok &= s.Save(out / "popup-notice.png");
    }
    return ok ? 0 : 1;
}
