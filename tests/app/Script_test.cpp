// Script lines: what parses, and the one-line reasons for what does not.
#include <gtest/gtest.h>

#include "app/Script.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/World.h"

using app::Script;
using app::ScriptLine;

TEST(ScriptParse, ReadsEveryKindOfLineInTimeOrder) {
    std::string error;
    auto s = Script::Parse(R"({"t": 3, "pointer": [640, 360], "down": true}
{"t": 1.5, "tap": "buttonStart"}

{"t": 2, "key": "Space", "down": true}
{"t": 2, "axis": [0, 1]}
{"t": 4, "screenshot": "a.png"})",
                           error);
    ASSERT_TRUE(s) << error;
    auto& l = s->Lines();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].kind, ScriptLine::Kind::Tap);
    EXPECT_EQ(l[0].text, "buttonStart");
    EXPECT_EQ(l[1].kind, ScriptLine::Kind::Key) << "equal times keep their file order";
    EXPECT_TRUE(l[1].down);
    EXPECT_EQ(l[2].kind, ScriptLine::Kind::Axis);
    EXPECT_EQ(l[2].vec, (platform::Vec2{0, 1}));
    EXPECT_EQ(l[3].vec, (platform::Vec2{640, 360}));
    EXPECT_EQ(l[4].text, "a.png");
    EXPECT_EQ(s->LastTime(), 4);
}

TEST(ScriptParse, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"not json", "script line 1: not a JSON object"},
        {"{\"tap\": \"x\"}", "script line 1: needs a time \"t\" of zero or more seconds"},
        {"{\"t\": -1, \"tap\": \"x\"}", "script line 1: needs a time \"t\" of zero or more seconds"},
        {"{\"t\": 1, \"tap\": \"x\"}\n{\"t\": 1, \"key\": \"Nope\", \"down\": true}", "script line 2: unknown key"},
        {"{\"t\": 1, \"key\": \"Space\"}", "script line 1: a key line needs \"down\": true or false"},
        {"{\"t\": 1, \"axis\": [1]}", "script line 1: \"axis\" is [x, y]"},
        {"{\"t\": 1, \"jump\": true}",
         "script line 1: expected one of tap, key, pad, stick, axis, pointer, screenshot, hit"},
        {"{\"t\": 1, \"hit\": \"castle\"}", "script line 1: \"hit\" names what is hit: \"player\""},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ScriptLoad, AMissingFileIsReported) {
    std::string error;
    EXPECT_FALSE(Script::Load("/nonexistent/script.jsonl", error));
    EXPECT_EQ(error, "cannot read script /nonexistent/script.jsonl");
}

TEST(ScriptApply, APointerSaidDownTwiceDragsAndKeysWaitForTheirTime) {
    platform::ManualClock clock;
    platform::World world(clock);
    std::string error;
    auto s = Script::Parse(R"({"t": 0, "pointer": [100, 100], "down": true}
{"t": 0, "pointer": [300, 100], "down": true}
{"t": 0, "pointer": [300, 100], "down": false}
{"t": 1, "key": "Space", "down": true})",
                           error);
    ASSERT_TRUE(s) << error;
    std::vector<std::string> shots;
    s->Apply(world, 0.5, shots);
    world.InputState().BeginFrame();
    auto events = world.InputState().TakePointerEvents();
    ASSERT_EQ(events.size(), 3u);
    using Type = platform::PointerEvent::Type;
    EXPECT_EQ(events[0].type, Type::Down);
    EXPECT_EQ(events[1].type, Type::Move);
    EXPECT_EQ(events[2].type, Type::Up);
    EXPECT_FALSE(world.InputState().GetKey(platform::Key::Space)) << "its time has not come";
    EXPECT_FALSE(s->Finished());
    s->Apply(world, 1.0, shots);
    world.InputState().BeginFrame();
    EXPECT_TRUE(world.InputState().GetKey(platform::Key::Space));
    EXPECT_TRUE(s->Finished());
}

TEST(ScriptParse, PadAndStickLinesAndTheirErrors) {
    std::string error;
    auto s = Script::Parse(R"({"t": 1, "pad": "B", "down": true}
{"t": 2, "stick": [0.8, -1]})",
                           error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->Lines().size(), 2u);
    EXPECT_EQ(s->Lines()[0].kind, ScriptLine::Kind::Pad);
    EXPECT_EQ(s->Lines()[0].pad, platform::PadButton::B);
    EXPECT_EQ(s->Lines()[1].kind, ScriptLine::Kind::Stick);
    EXPECT_EQ(s->Lines()[1].vec, (platform::Vec2{0.8f, -1}));
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"t\": 1, \"pad\": \"Z\", \"down\": true}", "script line 1: unknown gamepad button"},
        {"{\"t\": 1, \"pad\": \"A\"}", "script line 1: a pad line needs \"down\": true or false"},
        {"{\"t\": 1, \"stick\": \"up\"}", "script line 1: \"stick\" is [x, y]"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(Script::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ScriptApply, PadButtonsAndTheStickArriveAsTheGamepadsKeys) {
    platform::ManualClock clock;
    platform::World world(clock);
    std::string error;
    auto s = Script::Parse(R"({"t": 0, "pad": "Back", "down": true}
{"t": 0, "stick": [0.9, -0.7]}
{"t": 1, "stick": [0, 0]})",
                           error);
    ASSERT_TRUE(s) << error;
    std::vector<std::string> shots;
    s->Apply(world, 0, shots);
    auto& input = world.InputState();
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(platform::Key::Escape));
    EXPECT_TRUE(input.GetKey(platform::Key::Right));
    EXPECT_TRUE(input.GetKey(platform::Key::Down));
    EXPECT_EQ(input.LastDevice(), platform::Device::Gamepad);
    input.EndFrame();
    s->Apply(world, 1, shots);
    input.BeginFrame();
    EXPECT_FALSE(input.GetKey(platform::Key::Right)) << "the stick back at rest lets the arrows go";
    EXPECT_FALSE(input.GetKey(platform::Key::Down));
}
