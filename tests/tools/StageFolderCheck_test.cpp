// The map tools' folder check: every stage of a folder read, validated and compared, each fault on
// one line named by its file.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "mapgen/StageDocument.h"
#include "mapgen/StageFolderCheck.h"

namespace mapgen {
namespace {

std::string SoundDocument() { return StageDocument::Write(BareStage(), {7, "test"}); }

// A folder of stage files in the system's temporary folder, removed afterwards.
class StageFolder : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that overlap (several build folders) apart.
        _folder =
            std::filesystem::temp_directory_path() / ("ironmoor-mapcheck-" + std::to_string(getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(_folder / name, std::ios::binary) << text;
    }
    std::filesystem::path _folder;
};

TEST_F(StageFolder, ReportsEachFaultOnOneLineNamedByFile) {
    StageMap second = BareStage();
    second.SetBrick(30, 30);
    StageMap broken = BareStage();
    broken.SetBrick(1, 30);
    Put("Map1.json", SoundDocument());
    Put("Map2.json", StageDocument::Write(second, {2, ""}));
    Put("Map3.json", StageDocument::Write(BareStage(), {3, ""}));
    Put("Map5.json", StageDocument::Write(broken, {5, ""}));
    Put("notes.txt", "not a stage");

    const FolderCheckResult result = StageFolderCheck::Run(_folder, 5);
    EXPECT_EQ(result.StagesChecked, 4);
    ASSERT_EQ(result.Faults.size(), 3u);
    EXPECT_EQ(result.Faults[0], "Map3.json: [DuplicateStage] same layers as Map1.json");
    EXPECT_EQ(result.Faults[1].rfind("Map5.json: [FrameNotEmpty] ", 0), 0u) << result.Faults[1];
    EXPECT_EQ(result.Faults[2], "Map4.json: [MissingStage] missing (expected Map1.json to Map5.json)");
    for (const std::string& line : result.Faults) EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST_F(StageFolder, SoundFolderPasses) {
    StageMap second = BareStage();
    second.SetGroup(StageLayer::Tree, 20, 20, kTreeBase);
    Put("Map1.json", SoundDocument());
    Put("Map2.json", StageDocument::Write(second, {2, ""}));
    const FolderCheckResult result = StageFolderCheck::Run(_folder, 2);
    EXPECT_TRUE(result.Passed());
    EXPECT_EQ(result.StagesChecked, 2);
}

TEST_F(StageFolder, MissingFolderIsAFault) { EXPECT_FALSE(StageFolderCheck::Run(_folder / "nowhere", 0).Passed()); }

}  // namespace
}  // namespace mapgen
