// ironmoor_report as a soak test: a run whose game prints a sanitizer report, crashes or exits
// with an error fails the whole report (exit code 1), names the run and keeps its standard error;
// a clean run does not. The game is a stand-in script here (--game), which writes the result the
// report asks for and then misbehaves as each case says.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ScratchDir.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct SoakCase {
    const char* name;
    const char* misbehaviour;  // shell lines the stand-in runs after writing its result
    int exitCode;              // of the report
    const char* says;          // in the report's standard error ("" when clean)
    const char* kept;          // in the failed run's standard error, which the report keeps
};

class ReportSoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(ReportSoak, FailsOnASanitizerReportOrACrash) {
#ifndef IRONMOOR_REPORT_EXE
    GTEST_SKIP() << "this build has no ironmoor_report";
#else
    const auto& c = GetParam();
    testing_support::ScratchDir dir("report-soak");
    auto game = dir / "game.sh";
    std::ofstream(game) << "#!/bin/sh\n"
                           "result=''; stage=1; seed=1\n"
                           "while [ $# -gt 0 ]; do\n"
                           "  case \"$1\" in\n"
                           "    --result) result=\"$2\"; shift;;\n"
                           "    --stage) stage=\"$2\"; shift;;\n"
                           "    --seed) seed=\"$2\"; shift;;\n"
                           "  esac\n"
                           "  shift\n"
                           "done\n"
                           "printf '{\"cause\":null,\"enemiesDestroyed\":20,\"livesLost\":0,\"outcome\":\"won\","
                           "\"score\":100,\"seed\":%s,\"stage\":%s,\"time\":30}' \"$seed\" \"$stage\" > \"$result\"\n"
                        << c.misbehaviour << "\n";
    ASSERT_EQ(::chmod(game.c_str(), 0755), 0);
    auto out = dir / "report";
    auto err = dir / "stderr.txt";
    std::string cmd = std::string(IRONMOOR_REPORT_EXE) + " --stages 3 --seeds 2 --jobs 1 --out " + out.string() +
                      " --game " + game.string() + " --assets-dir " + IRONMOOR_SOURCE_DIR + "/assets 2>" +
                      err.string() + " >/dev/null";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::string said = ReadAll(err);
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << said;
    EXPECT_TRUE(std::filesystem::exists(out / "summary.md")) << "the report is written either way";
    if (*c.says) {
        EXPECT_NE(said.find("stage 3 seed 1: " + std::string(c.says)), std::string::npos) << said;
        EXPECT_NE(said.find("stage 3 seed 2: " + std::string(c.says)), std::string::npos) << said;
    }
    auto kept = out / "scratch" / "stderr-expert-3-1.txt";
    if (c.exitCode == 0) {
        EXPECT_FALSE(std::filesystem::exists(out / "scratch")) << "a clean report leaves no scratch behind";
    } else {
        ASSERT_TRUE(std::filesystem::exists(kept)) << "a failed run's standard error is kept: " << said;
        EXPECT_NE(ReadAll(kept).find(c.kept), std::string::npos);
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportSoak,
    ::testing::Values(SoakCase{"Clean", "exit 0", 0, "", ""},
                      SoakCase{
                          "AddressSanitizer",
                          "echo '==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010' >&2",
                          1, "sanitizer report (exit code 0)", "heap-use-after-free"},
                      // Undefined behaviour is reported and the run goes on to a clean exit unless told to halt.
                      SoakCase{"UndefinedBehaviour", "echo 'src/x.cpp:3:5: runtime error: signed integer overflow' >&2",
                               1, "sanitizer report (exit code 0)", "signed integer overflow"},
                      SoakCase{"LeakAtExit", "echo '==4242==ERROR: LeakSanitizer: detected memory leaks' >&2; exit 23",
                               1, "sanitizer report (exit code 23)", "detected memory leaks"},
                      SoakCase{"Crash", "echo 'about to fall over' >&2; kill -SEGV $$", 1,
                               "the game failed (exit code 139)", "about to fall over"},
                      SoakCase{"ErrorExit", "exit 1", 1, "the game failed (exit code 1)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
