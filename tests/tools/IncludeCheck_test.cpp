// scripts/check-includes: the folders of src/ keep one direction. A scratch tree with one planted
// include (quoted from src/, quoted relative to its file, or in angle brackets) shows what the
// check accepts and what it refuses; the checkout itself must pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "support/ScratchDir.h"
#include "support/Shell.h"

namespace {

testing_support::ShellRun RunCheck(const std::filesystem::path& root) {
    return testing_support::Shell(std::string(IRONMOOR_SOURCE_DIR) + "/scripts/check-includes '" + root.string() + "'");
}

// Makes the parent folders first, which the extras/ case needs. The stream is a temporary, so the
// text is flushed and the file closed before the script reads it.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

struct Planted {
    const char* name;
    const char* file;     // below src/
    const char* include;  // the include planted in it, with its quotes or angle brackets
    bool refused;
    // Empty in the accepted rows, where it is not read.
    const char* says;  // part of the finding when refused
};

// Found by GoogleTest through the argument's type; a failure then shows the row's name instead of
// its raw bytes.
void PrintTo(const Planted& c, std::ostream* os) { *os << c.name; }

class IncludeDirection : public ::testing::TestWithParam<Planted> {};

TEST_P(IncludeDirection, AcceptsDownwardAndRefusesUpwardOrSideways) {
    const Planted& c = GetParam();
    testing_support::ScratchDir root("ironmoor-includes-");
    // Every folder of the table holds one header, so each planted include names a real file.
    for (const char* folder : {"platform", "platform/render", "platform/ui", "platform/audio", "settings", "ads",
                               "promotion", "social", "frontend", "battle", "combat", "scenes", "app"})
        Write(root / "src" / folder / "Here.h", "#pragma once\n");
    Write(root / "src" / c.file, std::string("#include <vector>\n\n#include ") + c.include + "\n");

    testing_support::ShellRun result = RunCheck(root.Path());
    if (c.refused) {
        EXPECT_EQ(result.code, 1) << result.out;
        EXPECT_NE(result.out.find(std::string("src/") + c.file), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(c.says), std::string::npos) << result.out;
    } else {
        EXPECT_EQ(result.code, 0) << result.out;
    }
}

constexpr Planted kPlanted[] = {
    {"CombatIncludesBattle", "combat/Tank.cpp", "\"battle/Here.h\"", false, ""},
    {"ScenesIncludeEveryGameFolder", "scenes/Build.cpp", "\"combat/Here.h\"", false, ""},
    {"GameIncludesPlatform", "settings/Store.cpp", "\"platform/ui/Here.h\"", false, ""},
    {"RenderAndUiAreOneUnit", "platform/render/Draw.cpp", "\"platform/ui/Here.h\"", false, ""},
    {"LibraryHeaderIsNotChecked", "settings/Store.cpp", "\"nlohmann/json.hpp\"", false, ""},
    {"BattleIncludesCombat", "battle/Field.cpp", "\"combat/Here.h\"", true, "combat is above battle"},
    {"SettingsIncludesAds", "settings/Context.cpp", "\"ads/Here.h\"", true, "ads is above settings"},
    {"AdsIncludesFrontend", "ads/Facade.h", "\"frontend/Here.h\"", true, "frontend is above ads"},
    {"AdsIncludesPromotion", "ads/Facade.cpp", "\"promotion/Here.h\"", true, "promotion is a sibling of ads"},
    {"FrontendIncludesScenes", "frontend/Menu.cpp", "\"scenes/Here.h\"", true, "scenes is above frontend"},
    {"PlatformIncludesGame", "platform/World.cpp", "\"settings/Here.h\"", true, "settings is above platform"},
    {"UiIncludesAudio", "platform/ui/Button.cpp", "\"platform/audio/Here.h\"", true, "sibling"},
    // Written relative to the including file, or in angle brackets: read as the compiler finds them.
    {"RelativeDownward", "combat/Tank.cpp", "\"../battle/Here.h\"", false, ""},
    {"BareNameOfItsOwnFolder", "battle/Field.cpp", "\"Here.h\"", false, ""},
    {"AngleBracketsDownward", "scenes/Build.cpp", "<combat/Here.h>", false, ""},
    {"AngleBracketsLibrary", "settings/Store.cpp", "<nlohmann/json.hpp>", false, ""},
    {"RelativeUpward", "battle/Field.cpp", "\"../combat/Here.h\"", true,
     "../combat/Here.h (combat/Here.h), but combat is above battle"},
    {"RelativeOutOfTheEngine", "platform/render/Draw.cpp", "\"../../settings/Here.h\"", true,
     "settings is above platform/render"},
    {"RelativeThroughSrc", "ads/Facade.cpp", "\"./../../src/promotion/Here.h\"", true, "promotion is a sibling of ads"},
    {"AngleBracketsUpward", "battle/Field.cpp", "<combat/Here.h>", true, "combat is above battle"},
    {"AngleBracketsSideways", "ads/Facade.cpp", "<social/Here.h>", true, "social is a sibling of ads"},
    {"UnknownFolder", "extras/Thing.cpp", "\"platform/Here.h\"", true, "no place in the layer table"},
};

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Planted, IncludeDirection, ::testing::ValuesIn(kPlanted),
                         [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

TEST(IncludeDirection, TheCheckoutFollowsIt) {
    testing_support::ShellRun result = RunCheck(IRONMOOR_SOURCE_DIR);
    EXPECT_EQ(result.code, 0) << result.out;
}

}  // namespace
