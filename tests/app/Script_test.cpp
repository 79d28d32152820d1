// Script lines: what parses, and the one-line reasons for what does not.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Script.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "support/ScratchDir.h"

using app::Script;
using app::ScriptLine;

// The lines stand in the text at times 3, 1.5, 2, 2 and 4 and come out at 1.5, 2, 2, 3 and 4, so
// Parse sorts them by time. The sort has to be stable, because the key and axis lines share t 2.
// The blank line is skipped and yields no entry: six lines of text give five.
TEST(ScriptParse, ReadsEveryKindOfLineInTimeOrder) {
    std::string error;
    auto s = Script::Parse(R"({"t": 3, "pointer": [640, 360], "down": true}
{"t": 1.5, "tap": "buttonStart"}

{"t": 2, "key": "Space", "down": true}
{"t": 2, "axis": [0, 1]}
{"t": 4, "screenshot": "a.png"})",
                           error);
    // Parse returns an empty optional on failure, so the test must stop here before s is
    // dereferenced.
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
    // After the sort the last entry is the screenshot at t 4; the line written first, at t 3,
    // comes just before it.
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
         "script line 1: expected one of tap, key, pad, stick, axis, pointer, screenshot, hit, focus"},
        {"{\"t\": 1, \"hit\": \"castle\"}", "script line 1: \"hit\" names what is hit: \"player\""},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A line's nesting is read before any of its values is built, and refused past
// kMaxScriptNesting: 5 MB of "[" end at the ninth bracket (the depth message says the parser
// stopped there; building the arrays would fail with "not a JSON object" instead).
TEST(ScriptParse, NestingPastTheLimitIsRefusedBeforeTheLineIsBuilt) {
    // The limit is spelled out as 8 rather than built from the constant, so a change of the limit
    // means changing this text and the bracket counts below.
    const std::string tooDeep = "script line 1: nests arrays or objects deeper than 8 levels";
    // Objects count as levels along with arrays. The "seed" case has one object and eight arrays,
    // nine levels, and is refused; the "axis" case has one object and seven arrays, eight levels,
    // and gets as far as the check of its value. Brackets inside a quoted string add no level, so
    // the last case parses.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {std::string(5 * 1024 * 1024, '['), tooDeep},
        {R"({"seed": [[[[[[[[1]]]]]]]]})", tooDeep},
        {"{\"t\": 1, \"tap\": \"x\"}\n{\"t\": 1, \"tap\": {\"a\": [[[[[[[[]]]]]]]]}}",
         "script line 2: nests arrays or objects deeper than 8 levels"},
        // Eight levels are within the limit: the line is read, and refused for what it says.
        {R"({"t": 1, "axis": [[[[[[[0]]]]]]]})", "script line 1: \"axis\" is [x, y]"},
        {R"({"t": 1, "tap": "[[[[[[[[[[[[[[[[[[[["})", ""},
    };
    for (auto& c : cases) {
        std::string error;
        const auto script = Script::Parse(c.text, error);
        // An empty expected error marks the case that must parse, so one comparison covers both
        // outcomes. The text is cut to 60 characters to keep a failure from printing the 5 MB
        // case.
        EXPECT_EQ(script.has_value(), c.error.empty()) << c.text.substr(0, 60);
        EXPECT_EQ(error, c.error) << c.text.substr(0, 60);
    }
}

TEST(ScriptParse, WrongTypesInAnyFieldAreALineNumberedError) {
    // Some of these values are valid JSON numbers and still refused: 1e300 is too large for a
    // time, and 1e39 fits a double but exceeds the largest float, about 3.4e38. Numbers do not
    // stand in for booleans, so "down" refuses both 1 and 0. The pointer ids -1 and 16 lie just
    // outside the accepted range.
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
        {R"({"t":1,"pointer":[1,2],"down":true,"id":"1"})", "\"id\" is a pointer number from 0 to 15"},
        {R"({"t":1,"pointer":[1,2],"down":true,"id":1.5})", "\"id\" is a pointer number from 0 to 15"},
        {R"({"t":1,"pointer":[1,2],"down":true,"id":-1})", "\"id\" is a pointer number from 0 to 15"},
        {R"({"t":1,"pointer":[1,2],"down":true,"id":16})", "\"id\" is a pointer number from 0 to 15"},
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
    // Opening a fifo for reading normally blocks until something opens it for writing, and nothing
    // here does. Load has to settle the file type without such an open, or this test would hang
    // instead of failing.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    {
        // The inner block closes the stream, which flushes the last bytes to disk before Load
        // looks at the file's size.
        std::ofstream big(dir / "big.jsonl", std::ios::binary);
        const std::string line = "{\"t\": 1, \"tap\": \"buttonStart\"}\n";
        // The loop stops once the total passes the limit. A line is 31 bytes, so the file ends
        // between 1 and 31 bytes over it. Its lines are valid script, which leaves the size as the
        // reason for the refusal.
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

// A path that does not exist gets its own message, distinct from the one for a folder or a fifo,
// and the path is quoted as it was given.
TEST(ScriptLoad, AMissingFileIsReported) {
    std::string error;
    EXPECT_FALSE(Script::Load("/nonexistent/script.jsonl", error));
    EXPECT_EQ(error, "cannot read script /nonexistent/script.jsonl");
}

TEST(ScriptApply, ATapOnAHugeNameWarnsWithoutCopyingItWhole) {
    platform::ManualClock clock;
    platform::World world(clock);
    std::string error;
    // The raw string ends just after the quote that opens the name; the closing quote and brace
    // are added behind the 15 MB of letters. Parse accepts a name of this length, so the limit
    // under test is the one on the log line.
    auto s = Script::Parse(R"({"t": 0, "tap": ")" + std::string(15 * 1024 * 1024, 'n') + "\"}", error);
    ASSERT_TRUE(s) << error;
    // The capture starts after parsing, so the single line expected below comes from Apply.
    platform::LogCapture log;
    std::vector<std::string> shots;
    s->Apply(world, 0, shots);
    ASSERT_EQ(log.Lines().size(), 1u);
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    EXPECT_EQ(log.Lines()[0].text.rfind("script: nothing to tap named nnn", 0), 0u);
    EXPECT_LE(log.Lines()[0].text.size(), platform::kMaxLogLineBytes);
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
    // At 0.5 the three pointer lines at t 0 are due and run in file order within one call, while
    // the key line at t 1 stays pending. The second "down" finds the pointer already held and so
    // becomes a Move.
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
    // A line is due when the time given equals its own, not just when it has passed: t 1 runs at
    // 1.0. That was the last pending line, so the script is now finished.
    s->Apply(world, 1.0, shots);
    world.InputState().BeginFrame();
    EXPECT_TRUE(world.InputState().GetKey(platform::Key::Space));
    EXPECT_TRUE(s->Finished());
}

// Whether a pointer is held is tracked per id. The first press of id 1 is a Down although id 0 is
// already held, and the second line for id 0 is a Move although id 1 was pressed in between. The
// last line has no id and lifts pointer 0. Pointer 15 is left held, and no Up is made up for it
// when the script runs out.
TEST(ScriptApply, PointersOfEachIdPressAndDragOnTheirOwnAndNoIdIsTheFirst) {
    platform::ManualClock clock;
    platform::World world(clock);
    std::string error;
    auto s = Script::Parse(R"({"t": 0, "pointer": [100, 100], "down": true}
{"t": 0, "pointer": [900, 500], "down": true, "id": 1}
{"t": 0, "pointer": [120, 100], "down": true, "id": 0}
{"t": 0, "pointer": [900, 500], "down": true, "id": 15}
{"t": 0, "pointer": [910, 500], "down": true, "id": 1}
{"t": 0, "pointer": [910, 500], "down": false, "id": 1}
{"t": 0, "pointer": [120, 100], "down": false})",
                           error);
    ASSERT_TRUE(s) << error;
    std::vector<std::string> shots;
    s->Apply(world, 0, shots);
    world.InputState().BeginFrame();
    auto events = world.InputState().TakePointerEvents();
    using Type = platform::PointerEvent::Type;
    struct Expected {
        Type type;
        int id;
        platform::Vec2 at;
    } expected[] = {
        {Type::Down, 0, {100, 100}},  {Type::Down, 1, {900, 500}}, {Type::Move, 0, {120, 100}},
        {Type::Down, 15, {900, 500}}, {Type::Move, 1, {910, 500}}, {Type::Up, 1, {910, 500}},
        {Type::Up, 0, {120, 100}},
    };
    // The sizes must match before the loop, which runs over the events and would read past the end
    // of the expected array if there were more of them.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, expected[i].type) << "event " << i;
        EXPECT_EQ(events[i].id, expected[i].id) << "event " << i;
        EXPECT_EQ(events[i].position, expected[i].at) << "event " << i;
    }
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
    // 0.8 has no exact binary form, so the expected value is written as a float to match what the
    // vector holds; a double would differ in the last digits.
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
        // The error string is shared with the parse above and between the cases, so Parse has to
        // replace its text; appending would break the second comparison.
        EXPECT_FALSE(Script::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ScriptApply, PadButtonsAndTheStickArriveAsTheGamepadsKeys) {
    platform::ManualClock clock;
    platform::World world(clock);
    std::string error;
    // Back arrives as Escape. The stick at [0.9, -0.7] is far enough out on both axes to hold two
    // arrows at once: positive x is Right and negative y is Down.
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
    // The input is read through keyboard keys, yet the device is still reported as the gamepad
    // that caused them.
    EXPECT_EQ(input.LastDevice(), platform::Device::Gamepad);
    // The first frame is closed before the stick's return to [0, 0] is applied, so the press and
    // the release fall in separate frames.
    input.EndFrame();
    s->Apply(world, 1, shots);
    input.BeginFrame();
    EXPECT_FALSE(input.GetKey(platform::Key::Right)) << "the stick back at rest lets the arrows go";
    EXPECT_FALSE(input.GetKey(platform::Key::Down));
}
