// Recorder: writes a run's real inputs — keys (the gamepad's too), pointer presses, drags and
// releases, taps on named controls, a script's stick deflections — as a script that replays it.
//
//   {"seed": 7, "stage": 1}                       the header: what to pass to --seed (and --stage)
//   {"t": 1.0166666666666666, "tap": "buttonStart"}
//   {"t": 4.05, "key": "Up", "down": true}
//
// Inputs are stamped with the real time of the frame that takes them (Stamp is called right
// before each frame with that frame's time), written with every digit, and flushed each frame,
// so a run that ends in a crash still leaves its file. Replayed headless with the same seed,
// stage and --quit-after, a headless run's recording gives a byte-identical trace. Pointer moves
// while nothing is pressed are not recorded: nothing in the game reacts to them. A pointer other
// than the first (a second finger) carries its "id"; the first pointer's lines have none.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace app {

class Recorder final : public platform::InputObserver {
public:
    ~Recorder() override;
    // Creates the file and writes the header; false when it cannot be written.
    bool Open(const std::filesystem::path& file, uint64_t seed, std::optional<int> stage);
    // Inputs queued since the last call are taken by the frame at real time rt.
    void Stamp(double rt);

    void OnKey(platform::Key key, bool down, platform::Device from) override;
    void OnPointer(const platform::PointerEvent& e) override;
    void OnTap(std::string_view name) override;
    void OnAxis(platform::Vec2 axis) override;
    void OnFocus(bool focused) override;

    // Keeps only the newest `keep` recordings ("run-*.jsonl", by name) in the folder.
    static void Prune(const std::filesystem::path& folder, int keep);
    // A new file name in the folder for a run starting now ("run-<number>-<YYYYMMDD-HHMMSS>.jsonl",
    // numbered one past the newest there).
    static std::filesystem::path NewRunFile(const std::filesystem::path& folder);

private:
    std::FILE* _file = nullptr;
    std::vector<std::string> _pending;                        // lines without their time
    std::array<bool, platform::kMaxPointers> _pointerDown{};  // by pointer id
};

}  // namespace app
