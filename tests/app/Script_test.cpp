// Script lines: what parses, and the one-line reasons for what does not.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/Script.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "support/ScratchDir.h"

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
        {"{\"t\": 1, \"jump\": true}", "script line 1: expected one of tap, key, axis, pointer, screenshot, hit"},
        {"{\"t\": 1, \"hit\": \"castle\"}", "script line 1: \"hit\" names what is hit: \"player\""},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ScriptParse, WrongTypesInAnyFieldAreALineNumberedError) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {R"({"t":0.5,"pointer":[1,2],"down":1})", "\"down\" is true or false"},
        {R"({"t":0.5,"pointer":[1,2],"down":"yes"})", "\"down\" is true or false"},
        {R"({"t":0.5,"pointer":[1,2],"down":null})", "\"down\" is true or false"},
        {R"({"t":0.5,"key":"Space","down":0})", "a key line needs \"down\": true or false"},
        {R"({"t":0.5,"key":7,"down":true})", "unknown key"},
        {R"({"t":"1","tap":"x"})", "needs a time \"t\" of zero or more seconds"},
        {R"({"t":1e300,"tap":"x"})", "needs a time \"t\" of zero or more seconds"},
        {R"({"t":[1],"tap":"x"})", "needs a time \"t\" of zero or more seconds"},
        {R"({"t":1,"tap":["x"]})", "\"tap\" names a UI object"},
        {R"({"t":1,"axis":["a",1]})", "\"axis\" is [x, y]"},
        {R"({"t":1,"axis":[1e39,0]})", "\"axis\" is [x, y]"},
        {R"({"t":1,"pointer":{"x":1,"y":2}})", "\"pointer\" is [x, y]"},
        {R"({"t":1,"screenshot":false})", "\"screenshot\" names a file"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(std::string("{\"t\": 0, \"tap\": \"x\"}\n") + c.line, error)) << c.line;
        EXPECT_EQ(error, std::string("script line 2: ") + c.error) << c.line;
    }
}

TEST(ScriptLoad, OnlyARegularFileOfBoundedSizeIsRead) {
    testing_support::ScratchDir dir("ironmoor-script-");
    std::filesystem::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    {
        std::ofstream big(dir / "big.jsonl", std::ios::binary);
        const std::string line = "{\"t\": 1, \"tap\": \"buttonStart\"}\n";
        for (size_t written = 0; written <= app::kMaxScriptBytes; written += line.size()) big << line;
    }
    struct Case {
        std::string file;
        std::string error;
    } cases[] = {
        {"folder", " is not a regular file"},
        {"fifo", " is not a regular file"},
        {"big.jsonl", " is larger than " + std::to_string(app::kMaxScriptBytes) + " bytes"},
    };
    for (auto& c : cases) {
        std::string error;
        const std::string path = (dir / c.file).string();
        EXPECT_FALSE(Script::Load(path, error)) << c.file;
        EXPECT_EQ(error, "script " + path + c.error);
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
