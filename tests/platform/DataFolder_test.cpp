/*
 * Checks where the data folder lies, which names may be joined to it, and how files in it are
 * written and read back. The fixture gives each of its tests a scratch folder of its own under the
 * system's temporary directory, so real files are created there and cleared away afterwards.
 * Changes to the environment are held by a scope guard and undone when the scope ends. A table of
 * names goes through Join, which gives a path or nothing, and reading and writing are then tested
 * with names of both kinds.
 */
#include "platform/DataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Log.h"

namespace platform {
namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the guard, as a literal does.
    // A null value removes the variable for the scope.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string at once, because the pointer from getenv may
        // become invalid when the variable is changed.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    const char* _name;
    // Empty when the variable was not set before, which is different from set to an empty text.
    // The destructor then unsets it again.
    std::optional<std::string> _old;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs in parallel, and the tests of one run, out
        // of each other's folders.
        _dir =
            std::filesystem::temp_directory_path() / ("ironmoor-data-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name. The folder itself is not
        // created, so each test starts without it.
        std::filesystem::remove_all(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::filesystem::path _dir;
};

TEST_F(DataFolderTest, AnExplicitFolderIsCreatedAndUsed) {
    // Neither a nor b exists yet, so opening has to create the parents as well.
    const auto folder = DataFolder::Open(_dir / "a" / "b");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Root(), _dir / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(folder->Root()));
}

TEST_F(DataFolderTest, WithoutAnExplicitFolderTheXdgRulesApply) {
    // HOME is redirected for the whole test, so the cases that fall back to it stay inside the
    // scratch folder.
    ScopedEnv home("HOME", (_dir / "home").c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", (_dir / "xdg").c_str());
        EXPECT_EQ(DataFolder::DefaultPath(), _dir / "xdg" / "ironmoor");
        const auto folder = DataFolder::Open();
        ASSERT_TRUE(folder);
        EXPECT_TRUE(std::filesystem::is_directory(_dir / "xdg" / "ironmoor"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataFolder::DefaultPath(), _dir / "home" / ".local" / "share" / "ironmoor");
    }
    {
        // A relative XDG_DATA_HOME is invalid and ignored.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/path");
        EXPECT_EQ(DataFolder::DefaultPath(), _dir / "home" / ".local" / "share" / "ironmoor");
    }
}

TEST_F(DataFolderTest, AFolderThatCannotBeCreatedIsReported) {
    // An empty span writes an empty regular file. It then stands where a folder would be needed,
    // so "file/sub" cannot be created.
    ASSERT_TRUE(DataFolder::WriteFileAtomically(_dir / "file", std::span<const uint8_t>()));
    // The capture begins after the file is written, so the one line counted below comes from Open.
    LogCapture log;
    EXPECT_FALSE(DataFolder::Open(_dir / "file" / "sub"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
}

struct NameCase {
    const char* name;
    bool safe;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class DataFolderNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DataFolderNames, OnlyPlainRelativeNamesAreJoined) {
    const DataFolder folder("/data/ironmoor");
    const NameCase& c = GetParam();
    const auto joined = folder.Join(c.name);
    EXPECT_EQ(joined.has_value(), c.safe) << c.name;
    if (joined) {
        EXPECT_EQ(*joined, std::filesystem::path("/data/ironmoor") / c.name);
    }
}

// Names are judged piece by piece between the slashes. "..hidden" passes because the piece is not
// exactly "..", while "Apps/.." is refused although it would not leave the folder. "Apps//x" and
// "Apps/" fail for an empty piece.
INSTANTIATE_TEST_SUITE_P(Table, DataFolderNames,
                         ::testing::Values(NameCase{"Apps/17.png", true}, NameCase{"prefs.db", true},
                                           NameCase{"AppsPromotion/com.maker.game.png", true},
                                           NameCase{"..hidden", true}, NameCase{"", false},
                                           NameCase{"/etc/passwd", false}, NameCase{"../escape", false},
                                           NameCase{"Apps/../../escape", false}, NameCase{"Apps/..", false},
                                           NameCase{"./Apps", false}, NameCase{"Apps//x", false},
                                           NameCase{"Apps/", false}));

// The length of 3 is given explicitly, since a view made from the literal alone would end at the
// NUL and hold only "a".
TEST(DataFolder, ANulByteIsRefused) { EXPECT_FALSE(DataFolder::IsSafeRelativeName(std::string_view("a\0b", 3))); }

TEST_F(DataFolderTest, WholeFilesAreWrittenAtomicallyAndReadBack) {
    const DataFolder folder(_dir);
    ASSERT_TRUE(folder.WriteFile("Apps/17.png", std::string_view("first")));
    // Writing to an existing name must replace the whole content and not append to it.
    ASSERT_TRUE(folder.WriteFile("Apps/17.png", std::string_view("second, longer")));
    const auto bytes = folder.ReadFile("Apps/17.png");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second, longer");

    // No temporary file is left beside the target.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(_dir / "Apps")) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(DataFolderTest, RefusedOrMissingFilesReadAsNothing) {
    const DataFolder folder(_dir);
    EXPECT_FALSE(folder.ReadFile("missing.json"));
    EXPECT_FALSE(folder.ReadFile("../outside"));
    EXPECT_FALSE(folder.WriteFile("../outside", std::string_view("x")));
    // The refusal must also leave no trace on disk, so the place that "../outside" would have
    // reached is checked.
    EXPECT_FALSE(std::filesystem::exists(_dir.parent_path() / "outside"));
    ASSERT_TRUE(folder.WriteFile("Apps/x", std::string_view("")));
    EXPECT_FALSE(folder.ReadFile("Apps"));  // a folder is not a file
    // An empty file is a successful read of zero bytes. The optional holds an empty buffer, which
    // keeps it apart from a missing or refused file.
    const auto empty = folder.ReadFile("Apps/x");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace platform
