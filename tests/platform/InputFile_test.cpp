// Whole-file reads of outside input: only regular files, never more than the limit, and never a
// wait on a pipe; and the stage maps read through them.
#include "platform/InputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/Resources.h"
#include "support/ScratchDir.h"

namespace platform {
namespace {

// Goes through a table of files and limits, checking both the status and what is left in the
// output string.
TEST(InputFile, ReadsARegularFileWithinItsLimitAndRefusesTheRest) {
    testing_support::ScratchDir dir("ironmoor-input-");
    std::ofstream(dir / "ten", std::ios::binary) << "0123456789";
    std::ofstream(dir / "empty", std::ios::binary);
    std::filesystem::create_directories(dir / "folder");
    // Nothing ever opens this pipe for writing, so a plain blocking open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The limit is inclusive: ten bytes pass at 10 and fail at 9, and an empty file passes at 0.
    struct Case {
        const char* name;
        size_t limit;
        InputFileStatus status;
        const char* text;
    } cases[] = {
        {"ten", 10, InputFileStatus::Ok, "0123456789"},
        {"ten", 9, InputFileStatus::TooLarge, ""},
        {"empty", 0, InputFileStatus::Ok, ""},
        {"folder", 100, InputFileStatus::NotRegular, ""},
        {"fifo", 100, InputFileStatus::NotRegular, ""},
        {"absent", 100, InputFileStatus::Unreadable, ""},
        {"/dev/zero", 100, InputFileStatus::NotRegular, ""},
    };
    for (const auto& c : cases) {
        // Starts filled, to show that a refused read clears the string instead of leaving old text
        // in it.
        std::string text = "left over";
        const std::filesystem::path file = c.name[0] == '/' ? std::filesystem::path(c.name) : dir / c.name;
        EXPECT_EQ(ReadInputFile(file, c.limit, text), c.status) << c.name << " limit " << c.limit;
        EXPECT_EQ(text, c.text) << c.name;
    }
    EXPECT_EQ(DescribeInputFileStatus(InputFileStatus::TooLarge, 9), "is larger than 9 bytes");
    EXPECT_EQ(DescribeInputFileStatus(InputFileStatus::NotRegular, 9), "is not a regular file");
}

TEST(InputFile, AStageMapLargerThanTheLimitIsNotReadAndSaysSo) {
    testing_support::ScratchDir dir("ironmoor-input-");
    std::filesystem::create_directories(dir / "Maps");
    {
        // The inner block closes the stream, so the whole file is on disk before it is read.
        std::ofstream big(dir / "Maps" / "Map7.json", std::ios::binary);
        const std::string chunk(1 << 20, ' ');
        // The test is "not above the limit", so writing stops only once the file is at least one
        // byte too large.
        for (size_t written = 0; written <= kMaxResourceBytes; written += chunk.size()) big << chunk;
    }
    std::ofstream(dir / "Maps" / "Map8.json", std::ios::binary) << "{}";
    Resources assets(dir.Path());
    std::string error;
    // Names are given without ".json", which LoadText adds itself.
    EXPECT_FALSE(assets.LoadText("Maps/Map7", &error));
    EXPECT_EQ(error, "is larger than " + std::to_string(kMaxResourceBytes) + " bytes");
    EXPECT_FALSE(assets.LoadText("Maps/Map9", &error));
    EXPECT_EQ(error, "is missing");
    EXPECT_EQ(assets.LoadText("Maps/Map8", &error), "{}");
}

}  // namespace
}  // namespace platform
