// What the desktop game loads: a headless run that shows no picture starts without SDL and
// libcurl; the SDL back end (ironmoor-sdl.so beside the executable) comes with the first picture;
// a back end gone missing is named, and only what needs it fails. The loader's own log
// (LD_DEBUG=files) lists every library a run opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScratchDir.h"
#include "support/Shell.h"

namespace {

using testing_support::ScratchDir;
using testing_support::Shell;

std::string Game(const std::filesystem::path& exe, const std::filesystem::path& data, const std::string& args) {
    return "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + exe.string() + " --data-dir " + data.string() + " " +
           args;
}

// The loader's line for a library it maps ("file=NAME [0];  generating link map"); a look-up that
// only asks whether a library is there (the clipboard's) maps nothing and leaves no such line.
bool Mapped(const std::string& log, const std::string& name) {
    for (size_t at = log.find(name); at != std::string::npos; at = log.find(name, at + 1)) {
        const size_t end = log.find('\n', at);
        if (log.compare(at, end - at, name + " [0];  generating link map") == 0) return true;
    }
    return false;
}

}  // namespace

TEST(StartUpLibraries, OnlyARunThatShowsAPictureLoadsSdlAndOneThatFetchesNothingNeverLoadsCurl) {
    ScratchDir dir("ironmoor-libraries-");
    // The start screen's button leads to the picker, whose more-games list is asked for with no
    // address set: refused at once, with nothing to fetch.
    std::ofstream(dir / "picker.jsonl") << "{\"t\": 0.5, \"tap\": \"buttonStart\"}\n";
    struct Case {
        std::string args;
        bool sdl;
    } cases[] = {
        {"--headless --stage 1 --quit-after 0.5", false},
        {"--headless --demo --quit-after 2", false},
        {"--headless --quit-after 1.5 --script " + (dir / "picker.jsonl").string(), false},
        {"--headless --stage 1 --quit-after 0.5 --screenshot " + (dir / "shot.png").string() + " --at 0.2", true},
        {"--headless --gallery --quit-after 0.2", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir / "data");
        const auto run = Shell("env LD_DEBUG=files " + Game(IRONMOOR_EXE, dir / "data", c.args));
        ASSERT_EQ(run.code, 0) << c.args << "\n" << run.out.substr(0, 2000);
        EXPECT_EQ(Mapped(run.out, "libSDL2-2.0.so.0"), c.sdl) << c.args;
        EXPECT_EQ(Mapped(run.out, "libSDL2_image-2.0.so.0"), c.sdl) << c.args;
        EXPECT_EQ(Mapped(run.out, (std::filesystem::path(IRONMOOR_EXE).parent_path() / "ironmoor-sdl.so").string()),
                  c.sdl)
            << c.args;
        EXPECT_FALSE(Mapped(run.out, "libcurl.so.4")) << c.args;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

// The executable alone, linked into a folder of its own (a link, not a copy: /proc/self/exe then
// names that folder, where no module lies).
TEST(StartUpLibraries, WithoutTheBackEndAHeadlessBattlePlaysAndAWindowOrAPictureSaysWhatIsMissing) {
    ScratchDir dir("ironmoor-nomodule-");
    const auto exe = std::filesystem::path(IRONMOOR_BINARY_DIR) / ("nomodule-" + dir.Path().filename().string());
    std::filesystem::create_directories(exe);
    std::error_code linked;
    std::filesystem::create_hard_link(IRONMOOR_EXE, exe / "ironmoor", linked);
    if (linked) std::filesystem::copy_file(IRONMOOR_EXE, exe / "ironmoor");
    const std::string missing = "The SDL back end (window, pictures, sound) is missing: ";
    struct Case {
        std::string args;
        int code;
        bool saysMissing;
    } cases[] = {
        {"--headless --stage 1 --quit-after 1", 0, false},
        {"--headless --stage 1 --quit-after 0.5 --screenshot " + (dir / "shot.png").string() + " --at 0.2", 0, true},
        {"--headless --gallery --quit-after 0.2", 1, true},
        {"--stage 1 --quit-after 0.2", 1, true},
    };
    for (const auto& c : cases) {
        const auto run = Shell(Game(exe / "ironmoor", dir / "data", c.args));
        EXPECT_EQ(run.code, c.code) << c.args << "\n" << run.out;
        EXPECT_EQ(run.out.find(missing) != std::string::npos, c.saysMissing) << c.args << "\n" << run.out;
        if (c.saysMissing) {
            EXPECT_NE(run.out.find("ironmoor-sdl.so"), std::string::npos) << run.out;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
    std::filesystem::remove_all(exe);
}
