// The per-layer link check (cmake/LayerLinks.cmake): a scratch project of two layers, "low" and
// "high" above it, built with the check the game's build uses. A call from low up into high fails
// the build at low's program, even when nothing calls the function that makes it; calls downwards
// link. The game's own layers pass it in every build of the suite (their programs are built with
// the tests and run as the CTest tests LayerLinks.*).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScratchDir.h"
#include "support/Shell.h"

namespace {

using testing_support::Shell;
using testing_support::ShellRun;

void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// Configures and builds the scratch project; `planted` is added to low's source.
ShellRun BuildLayers(const std::filesystem::path& dir, const std::string& planted) {
    Write(dir / "CMakeLists.txt",
          "cmake_minimum_required(VERSION 3.25)\n"
          "project(layers LANGUAGES CXX)\n"
          "include(\"" IRONMOOR_SOURCE_DIR
          "/cmake/LayerLinks.cmake\")\n"
          "add_library(low STATIC low.cpp)\n"
          "add_library(high STATIC high.cpp)\n"
          "target_link_libraries(high PUBLIC low)\n"
          "ironmoor_layer_links(low)\n"
          "ironmoor_layer_links(high)\n");
    Write(dir / "low.cpp", "int Low() { return 1; }\n" + planted);
    Write(dir / "high.cpp", "int Low();\nint High() { return Low() + 1; }\n");
    const std::string build = (dir / "build").string();
    ShellRun configure = Shell("cmake -G Ninja -S '" + dir.string() + "' -B '" + build + "'");
    if (configure.code != 0) return configure;
    return Shell("cmake --build '" + build + "'");
}

TEST(LayerLinks, CallsDownwardsLink) {
    testing_support::ScratchDir dir("ironmoor-layerlinks-");
    ShellRun run = BuildLayers(dir.Path(), "");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "build/layer-links/low_links")) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "build/layer-links/high_links")) << run.out;
}

TEST(LayerLinks, APlantedCallUpwardsFailsTheBuild) {
    testing_support::ScratchDir dir("ironmoor-layerlinks-");
    // Nothing calls LowCallsUp: an ordinary link of low would never pull it in.
    ShellRun run = BuildLayers(dir.Path(), "int High();\nint LowCallsUp() { return High(); }\n");
    EXPECT_NE(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("low_links"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("High()"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "build/layer-links/low_links")) << run.out;
}

}  // namespace
