// What a script does when it runs: the script drives the real game, headless on the manual clock,
// from the first scene for two seconds of play (taps, keys, sticks and pointers on whatever is on
// screen). Nothing may crash, throw or trip a sanitizer, whatever the script asks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Script.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/ui/EventSystem.h"
#include "scenes/GameContent.h"
#include "settings/DataManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 120;

// The lines of the input that parse on their own: one bad line would otherwise end the run
// before anything is played, and the parser has its own target.
std::string GoodLines(std::string_view text) {
    std::string kept, error;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (app::Script::Parse(line, error)) {
            kept.append(line);
            kept.push_back('\n');
        }
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = app::Script::Parse(GoodLines(std::string_view(reinterpret_cast<const char*>(data), size)), error);
    if (!script) __builtin_trap();  // every line kept parses

    platform::SetLogToStderr(false);
    scenes::ResetGameStatics();
    auto prefs = platform::Prefs::OpenInMemory();
    platform::ManualClock clock;
    platform::World world(clock);
    platform::SilentAudioDevice audio(std::string(IRONMOOR_ASSETS_DIR) + "/sounds");
    world.SetService<platform::Prefs>(prefs.get());
    world.SetService<platform::AudioDevice>(&audio);
    DataManager::SetStore(prefs.get());
    platform::EventSystem::Install(world);
    scenes::RegisterGameContent(world);
    scenes::OpenFirstScene(world, std::nullopt);

    std::vector<std::string> shots;
    // Times are squeezed into the run's two seconds, so every line gets its turn.
    const double scale = script->LastTime() > kFrames * kFrame ? (kFrames * kFrame) / script->LastTime() : 1.0;
    for (int frame = 0; frame < kFrames; ++frame) {
        clock.Advance(kFrame);
        script->Apply(world, (frame + 1) * kFrame / scale, shots);
        world.RunFrame();
        shots.clear();
    }
    DataManager::SetStore(nullptr);
    return 0;
}
