// The windowed loop's frame cap, on a manual clock whose "sleep" advances it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/FramePacer.h"
#include "platform/Time.h"

using namespace platform;

namespace {

struct Paced {
    ManualClock clock;
    std::vector<double> sleeps;
    // Sleeps a little longer than asked, as a real sleep does.
    FramePacer pacer{clock, [this](double s) {
                         sleeps.push_back(s);
                         clock.Advance(s + 0.0001);
                     }};
    // Runs frames of the given work time, returns the frames per second they came at.
    double Run(int frames, double work, int target) {
        double start = clock.Now();
        for (int i = 0; i < frames; ++i) {
            clock.Advance(work);
            pacer.Pace(target);
        }
        return frames / (clock.Now() - start);
    }
};

struct Case {
    const char* name;
    double work;  // seconds of work in a frame
    int target;
    double atMost;  // frames per second
    bool sleeps;
};

class FramePacerTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(FramePacerTest, FramesNeverComeFasterThanTheTarget) {
    const Case& c = GetParam();
    Paced p;
    p.pacer.Pace(c.target);  // the first frame starts the schedule
    double fps = p.Run(600, c.work, c.target);
    EXPECT_LE(fps, c.atMost + 1e-6);
    EXPECT_EQ(!p.sleeps.empty(), c.sleeps);
    for (double s : p.sleeps) EXPECT_GT(s, 0);
}

INSTANTIATE_TEST_SUITE_P(Loads, FramePacerTest,
                         ::testing::Values(Case{"LightFramesAt300", 0.001, 300, 300, true},
                                           Case{"LightFramesHidden", 0.001, 60, 60, true},
                                           // A display that waits for its refresh (vsync at 60) is slower than the
                                           // cap: no sleeping at all.
                                           Case{"VsyncAt60UnderA300Cap", 1.0 / 60, 300, 60, false},
                                           Case{"NoCap", 0.001, 0, 1000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FramePacer, ASlowFrameIsNotMadeUpForByABurst) {
    Paced p;
    p.pacer.Pace(100);
    p.clock.Advance(0.5);  // one frame took half a second
    p.pacer.Pace(100);
    double before = p.clock.Now();
    p.clock.Advance(0.001);
    p.pacer.Pace(100);
    EXPECT_GE(p.clock.Now() - before, 0.01 - 1e-9) << "the next frame still waits its full period";
}

TEST(FramePacer, TheTargetCanChangeFromFrameToFrame) {
    Paced p;
    p.pacer.Pace(300);
    EXPECT_LE(p.Run(60, 0.0005, 300), 300.0);
    EXPECT_LE(p.Run(60, 0.0005, 60), 60.0) << "window hidden";
    EXPECT_GT(p.Run(60, 0.0005, 300), 200.0) << "shown again";
}
