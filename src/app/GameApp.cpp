#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <thread>
#include <utility>

#include "app/Presenter.h"
#include "app/Recorder.h"
#include "app/RunResult.h"
#include "app/Script.h"
#include "app/Seed.h"
#include "app/Trace.h"
#include "app/TracedAnalytics.h"
#include "battle/StageDocument.h"
#include "battle/StageEditorScreen.h"
#include "battle/StageLibrary.h"
#include "bot/Autopilot.h"
#include "frontend/ConfirmPopup.h"
#include "platform/Compat.h"
#include "platform/DataFolder.h"
#include "platform/FramePacer.h"
#include "platform/Http.h"
#include "platform/InputFile.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/ScreenSize.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/desktop/DesktopAdNetwork.h"
#include "platform/sdl/GalleryScene.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/DesktopOsBridge.h"
#include "platform/services/DesktopSocial.h"
#include "platform/services/FileNotifications.h"
#include "platform/services/HttpRemoteConfig.h"
#include "platform/ui/EventSystem.h"
#include "scenes/GameContent.h"
#include "settings/DataManager.h"

namespace app {
namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

void Fail(const std::string& line) { std::fprintf(stderr, "ironmoor: %s\n", line.c_str()); }

// The desktop ad network of one vendor, as the command line sets it up.
platform::DesktopAdNetwork::Config AdConfig(const AppOptions& o, const char* name, const char* key, int order,
                                            platform::Color accent) {
    platform::DesktopAdNetwork::Config c;
    c.name = name;
    const bool follows = o.adsNetworks == "both" || o.adsNetworks == key;
    c.mode = follows ? platform::DesktopAdNetwork::ParseMode(o.ads).value_or(platform::DesktopAdNetwork::Mode::Fill)
                     : platform::DesktopAdNetwork::Mode::None;
    c.loadSeconds = o.adsLoadSeconds;
    c.videoSeconds = o.adsVideoSeconds;
    c.failMessage = std::string("Simulated load failure (") + name + ", --ads fail)";
    c.sortingOrder = order;
    c.artSprite = "player_l4_0";
    c.accent = accent;
    return c;
}

bool NeedsPicture(const AppOptions& o, const std::optional<Script>& script) {
    if (!o.headless || o.screenshotFile) return true;
    if (script)
        for (auto& l : script->Lines())
            if (l.kind == ScriptLine::Kind::Screenshot) return true;
    return false;
}

// --remote-config, else the environment variable, else the stored setting; "" when none is set.
std::string RemoteConfigAddress(const AppOptions& o, platform::Prefs& prefs) {
    if (o.remoteConfig) return *o.remoteConfig;
    if (const char* env = std::getenv(kRemoteConfigEnv); env && *env) return env;
    return prefs.GetString(kRemoteConfigSetting, "");
}

// One run of the game as a coroutine: its state lives in the coroutine's frame, not on a stack,
// so it outlives the call that started it where the host drives the frames (a browser page,
// whose main() returns before the first animation frame). It runs up to the end of its first
// frame at once, then one frame per resume.
class RunTask {
public:
    struct promise_type {
        int exitCode = 0;
        std::exception_ptr error;
        RunTask get_return_object() { return RunTask(Handle::from_promise(*this)); }
        platform::compat::suspend_never initial_suspend() noexcept { return {}; }
        platform::compat::suspend_always final_suspend() noexcept { return {}; }
        void return_value(int code) { exitCode = code; }
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = platform::compat::coroutine_handle<promise_type>;

    explicit RunTask(Handle h) : _handle(h) {}
    RunTask(RunTask&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    RunTask& operator=(RunTask&&) = delete;
    ~RunTask() {
        if (_handle) _handle.destroy();
    }

    bool Done() const { return _handle.done(); }
    // Runs the next frame; rethrows what the run threw.
    void Resume() {
        if (!_handle.done()) _handle.resume();
        Rethrow();
    }
    void Rethrow() const {
        if (_handle.promise().error) std::rethrow_exception(_handle.promise().error);
    }
    int ExitCode() const { return _handle.promise().exitCode; }

private:
    Handle _handle;
};

// Suspends the run between two frames.
struct FrameDone {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RunTask::Handle) const noexcept {}
    void await_resume() const noexcept {}
};

// The stage of --edit: a file the map format reads opens (its layout problems are the editor's to
// show); its name is the file's when that is a stage name.
std::shared_ptr<EditSession> OpenStageFile(const std::string& file) {
    std::string text;
    constexpr size_t kMaxStageFile = 256 * 1024;
    if (auto status = platform::ReadInputFile(file, kMaxStageFile, text); status != platform::InputFileStatus::Ok) {
        Fail("the stage file " + file + " " + platform::DescribeInputFileStatus(status, kMaxStageFile));
        return nullptr;
    }
    stagerules::StageMap map;
    if (auto faults = stagerules::StageDocument::Read(text, map); !faults.empty()) {
        Fail("the stage file " + file + " is not a stage map: " + faults.front().Text);
        return nullptr;
    }
    auto session = std::make_shared<EditSession>();
    session->editor.Load(map);
    const std::string name = StageLibrary::NameOfStem(std::filesystem::path(file).stem().string());
    if (StageLibrary::ValidName(name) && StageLibrary::FileStem(name) == std::filesystem::path(file).stem().string())
        session->name = name;
    return session;
}

// Takes the options by value: the frame keeps its own copy.
RunTask Run(const AppOptions o) {
    auto folder = platform::DataFolder::Open(o.dataDir ? std::filesystem::path(*o.dataDir) : std::filesystem::path{});
    if (!folder) {
        Fail("cannot use the data folder " + (o.dataDir ? *o.dataDir : platform::DataFolder::DefaultPath().string()));
        co_return 2;
    }
    std::optional<Script> script;
    if (o.scriptFile || o.demo) {
        std::string error;
        script = o.demo ? Script::Parse(DemoScript(), error) : Script::Load(*o.scriptFile, error);
        if (!script) {
            Fail(error);
            co_return 2;
        }
    }
    std::shared_ptr<EditSession> edit;
    if (o.editFile) {
        edit = OpenStageFile(*o.editFile);
        if (!edit) co_return 2;
    }
    const uint64_t seed = ChooseSeed(o, &EntropySeed);
    Trace trace;
    if (o.traceFile && !trace.Open(*o.traceFile)) {
        Fail("cannot write the trace file " + *o.traceFile);
        co_return 2;
    }
    // First, so that a trace names what replays it.
    trace.Write({{"kind", "start"}, {"seed", seed}});
    auto prefs = platform::Prefs::Open(folder->Root() / "prefs.db");
    if (!prefs) {
        Fail("cannot open the preference store in " + folder->Root().string());
        co_return 2;
    }

    DataManager::SetStore(prefs.get());
    if (o.keepRecordings) DataManager::SetKeepRecordings(*o.keepRecordings);
    Recorder recorder;
    std::optional<std::filesystem::path> recording;
    if (o.recordFile) {
        recording = *o.recordFile;
    } else if (int keep = DataManager::KeepRecordings(); keep > 0) {
        auto runs = folder->Root() / "recordings";
        Recorder::Prune(runs, keep - 1);
        recording = Recorder::NewRunFile(runs);
    }
    if (recording && !recorder.Open(*recording, seed, o.stage)) {
        Fail("cannot write the recording " + recording->string());
        co_return 2;
    }

    platform::ManualClock manual;
    platform::SystemClock system;
    const platform::Clock& clock = o.headless ? static_cast<const platform::Clock&>(manual) : system;
    // Before the world, so that components cancelling their fetches on destruction still find it.
    platform::HttpClient web;
    platform::World world(clock);
    world.Rng().Seed(seed);
    if (o.assetsDir) world.Assets().SetRoot(*o.assetsDir);
    world.SetService<platform::Prefs>(prefs.get());
    world.SetService<platform::DataFolder>(&*folder);
    TracedAnalytics analytics(folder->Root() / "analytics.jsonl", o.traceFile ? &trace : nullptr);
    world.SetService<platform::IAnalytics>(&analytics);
    world.SetService<platform::HttpClient>(&web);
    world.AddFrameStartHook([&web] { web.Poll(); });
    platform::ScreenSize screen{o.width, o.height};
    world.SetService<platform::ScreenSize>(&screen);
    platform::DesktopOsBridge os(kPackageIdentifier);
    // Headless runs are replays: the machine's own network must not change them.
    if (o.offline || o.headless) os.SetReachable(!o.offline);
    world.SetService<platform::IOsBridge>(&os);
    platform::DesktopSocial social;
    world.SetService<platform::ISocial>(&social);
    platform::FileNotifications notifications(folder->Root() / "notifications.json");
    world.SetService<platform::INotifications>(&notifications);
    // Its completion runs on the web worker; the game only logs and activates there.
    platform::HttpRemoteConfig remoteConfig(RemoteConfigAddress(o, *prefs), folder->Root() / "remote-config.json");
    world.SetService<platform::IRemoteConfig>(&remoteConfig);
    platform::DesktopAdNetwork admob(world, AdConfig(o, "AdMob", "admob", 1000, {0.26f, 0.56f, 0.78f, 1}));
    platform::DesktopAdNetwork unity(world, AdConfig(o, "Unity Ads", "unity", 1001, {0.45f, 0.36f, 0.72f, 1}));
    platform::AdNetworks networks{&admob, &unity};
    world.SetService<platform::AdNetworks>(&networks);
    trace.adState = [&] {
        for (const char* kind : {"video", "interstitial", "banner"})
            if (std::string_view(admob.Showing()) == kind || std::string_view(unity.Showing()) == kind)
                return std::string(kind);
        return std::string("none");
    };
    if (recording) world.InputState().SetObserver(&recorder);

    if (o.traceFile) trace.Attach(world);
    platform::LogInfo("Seed " + std::to_string(seed));
    if (o.traceFile) {
        world.onSceneLoaded = [&](const std::string& name) { trace.Write({{"kind", "scene"}, {"name", name}}); };
        ConfirmPopup::onShown = [&](const std::string& title, const std::string& message,
                                    const std::vector<std::string>& buttons) {
            trace.Write({{"kind", "popup"}, {"title", title}, {"message", message}, {"buttons", buttons}});
        };
    }
    std::unique_ptr<Presenter> presenter;
    if (NeedsPicture(o, script)) {
        PresenterOptions shown{o.headless, !o.headless, o.width, o.height, o.renderer};
        // Headless pictures and traces never depend on how the last window was left; --size
        // wins over the stored window.
        if (!o.headless) {
            shown.mappingsDir = folder->Root();
            shown.integerScale = DataManager::IntegerScale();
            if (!o.sizeGiven) {
                shown.fullscreen = DataManager::Fullscreen();
                if (auto w = DataManager::Window()) shown.place = platform::WindowRect{w->x, w->y, w->width, w->height};
            }
        }
        presenter = MakeSdlPresenter(world, shown);
        if (!presenter && !o.headless) {
            Fail("cannot open a window (no display?); try --headless");
            co_return 1;
        }
    }
    if (!presenter) presenter = MakeNullPresenter(world);
    world.SetService<platform::AudioDevice>(presenter->Audio());
    world.onRender = [&](platform::World&) { presenter->Render(); };
    presenter->SetFocusHandler([&](bool focused) { scenes::OnFocusChanged(world, focused); });

    // Before any scene, so that it runs ahead of every game component in a frame.
    platform::EventSystem::Install(world);
    scenes::RegisterGameContent(world);
    if (o.gallery) {
        if (!RegisterGallery(world)) {
            Fail("cannot show the gallery without the SDL back end");
            co_return 1;
        }
        world.LoadSceneNow(platform::kGallerySceneName);
    } else if (edit) {
        EditSession::Current = edit;
        scenes::OpenEditor(world);
    } else {
        scenes::OpenFirstScene(world, o.stage);
    }

    std::optional<bot::Autopilot> autopilot;
    if (o.autoplay) autopilot.emplace(bot::PlayerNamed(o.autoplayPlayer).value_or(bot::Player::Expert));
    // The outcome is followed only where a run asks for it: reading the battle's state after every
    // frame is a tenth of a headless battle's time.
    const bool followOutcome = o.resultFile || o.quitOnOutcome;
    RunResult result;
    std::optional<double> decidedAt;

    // A window runs at the frame rate the game asks for (the start screen's, through the OS
    // bridge), 60 while it cannot be seen; headless runs go as fast as they can.
    platform::FramePacer pacer(system, [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); });
    auto targetFps = [&] {
        if (presenter->IsHidden()) return platform::FramePacer::kHiddenTarget;
        if (os.TargetFrameRate() > 0) return os.TargetFrameRate();
        return platform::FramePacer::kDefaultTarget;
    };

    double start = clock.Now();
    double quitAfter = o.quitAfter ? *o.quitAfter : (o.headless ? kDefaultHeadlessSeconds : -1);
    bool screenshotTaken = false;
    std::vector<std::string> shots;
    auto frame = [&]() -> bool {
        if (o.headless) {
            // The manual clock runs as fast as the machine allows; the network does not. Web
            // requests in flight end before the next frame, so a headless run (and its trace)
            // is the same whatever the network's speed.
            platform::HttpClient::WaitForAllTransfers(std::chrono::seconds(30));
            manual.Advance(kHeadlessFrame);
        }
        if (!presenter->PumpEvents()) return false;
        double rt = clock.Now() - start;
        if (script) script->Apply(world, rt, shots);
        if (autopilot) autopilot->Frame(world);
        recorder.Stamp(rt);
        world.RunFrame();
        if (o.traceFile) trace.AfterFrame(world, o.snapshotEvery);
        if (followOutcome) {
            result.AfterFrame(world);
            if (result.Decided() && !decidedAt) decidedAt = rt;
        }
        if (o.screenshotFile && !screenshotTaken && rt + 1e-9 >= o.screenshotAt) {
            screenshotTaken = true;
            if (!presenter->SaveScreenshot(*o.screenshotFile))
                platform::LogError("Cannot write screenshot " + *o.screenshotFile);
        }
        for (auto& shot : shots)
            if (!presenter->SaveScreenshot(shot)) platform::LogError("Cannot write screenshot " + shot);
        shots.clear();
        presenter->Present();
        if (quitAfter >= 0 && rt + 1e-9 >= quitAfter) return false;
        // A moment after the outcome, so the trace shows it.
        if (o.quitOnOutcome && decidedAt && rt + 1e-9 >= *decidedAt + 0.5) return false;
        // The game asked to leave (the quit confirmation): the frame is done, end cleanly.
        if (os.QuitRequested()) return false;
        // Where the host calls the frames (a browser's animation frames), it paces them too.
        if (!o.headless && !platform::MainLoopPacedByHost()) pacer.Pace(targetFps());
        return true;
    };
    while (frame()) co_await FrameDone{};
    world.InputState().SetObserver(nullptr);
    if (auto place = presenter->Placement()) {
        DataManager::SetWindow({place->x, place->y, place->w, place->h});
        DataManager::SetFullscreen(presenter->IsFullscreen());
    }
    if (o.resultFile) {
        std::ofstream out(*o.resultFile, std::ios::binary);
        auto j = result.ToJson();
        j["seed"] = seed;
        out << j.dump() << "\n";
        if (!out) platform::LogError("Cannot write the result file " + *o.resultFile);
    }
    ConfirmPopup::onShown = nullptr;
    trace.Detach();
    prefs->Flush();
    co_return 0;
}

}  // namespace

const char* DemoScript() {
    return R"({"t": 1.0, "tap": "buttonStart"}
{"t": 4.0, "key": "Space", "down": true}
{"t": 4.0, "axis": [0, 1]}
{"t": 5.0, "axis": [1, 0]}
{"t": 6.0, "axis": [0, 1]}
{"t": 7.5, "axis": [-1, 0]}
{"t": 9.0, "axis": [0, 1]}
{"t": 11.0, "axis": [0, 0]}
)";
}

int RunApp(const AppOptions& options) {
    auto internalError = [](const std::exception& e) {
        Fail(std::string("internal error: ") + e.what());
        return 1;
    };
    try {
        auto run = std::make_shared<RunTask>(Run(options));
        run->Rethrow();
        if (run->Done()) return run->ExitCode();
        // On the desktop this returns when the run is over; in a browser it returns at once and
        // the page's frames resume the run (an internal error then ends them, logged).
        auto exitCode = std::make_shared<int>(0);
        platform::RunMainLoop(
            [run, exitCode, internalError] {
                try {
                    run->Resume();
                } catch (const std::exception& e) {
                    *exitCode = internalError(e);
                    return false;
                }
                return !run->Done();
            },
            [run, exitCode] {
                if (*exitCode == 0) *exitCode = run->ExitCode();
            });
        return *exitCode;
    } catch (const std::exception& e) {
        return internalError(e);
    }
}

struct AppRun::Task {
    RunTask run;
};

AppRun::AppRun(const AppOptions& options) : _task(std::make_unique<Task>(Task{Run(options)})) { _task->run.Rethrow(); }

AppRun::~AppRun() = default;

bool AppRun::Frame() {
    if (_task->run.Done()) return false;
    _task->run.Resume();
    return !_task->run.Done();
}

bool AppRun::Done() const { return _task->run.Done(); }

int AppRun::ExitCode() const { return _task->run.ExitCode(); }

}  // namespace app
