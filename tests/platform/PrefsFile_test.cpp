// The desktop store's database file: where it goes, and what becomes of it when the process is
// killed, the file is damaged, read-only, unopenable or already open. (The browser's store keeps no
// file: Prefs_test holds what both promise.)
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ostream>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "support/ChildProcess.h"

namespace platform {
namespace {

// Gives each test a database path of its own under the temporary folder, built from process id and
// test name. Tests that open the file twice must let go of the first store before the second Open,
// since a file still held gives a memory store instead.
class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        // Parameterised tests have a slash in their name, as in IsMovedAsideByteForByte/0, which
        // would otherwise become a subfolder.
        std::replace(name.begin(), name.end(), '/', '_');
        _dir = std::filesystem::temp_directory_path() / ("ironmoor-prefs-" + std::to_string(::getpid()) + "-" + name);
        // A process id can come round again, so leftovers of an earlier run under the same name
        // are cleared first.
        std::filesystem::remove_all(_dir);
        // The nested folder is left uncreated on purpose: Open has to make it, or fail on what a
        // test puts in its place.
        _file = _dir / "nested" / "prefs.db";
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before the caller goes on.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::filesystem::path _dir;
    std::filesystem::path _file;
};

TEST_F(PrefsFile, ValuesSurviveReopeningAndTheFoldersAreCreated) {
    {
        // The inner scope closes this store before the file is opened again; otherwise the second
        // Open would find it locked.
        auto prefs = Prefs::Open(_file);
        EXPECT_EQ(prefs->File(), _file);
        prefs->SetInt("MAX_LEVEL", 12);
        prefs->SetFloat("DELAY_FULLBANNER", 7.5f);
        prefs->SetString("APP_PROMOTION_DATA", "[]");
    }
    EXPECT_TRUE(std::filesystem::exists(_file));
    auto prefs = Prefs::Open(_file);
    EXPECT_EQ(prefs->GetInt("MAX_LEVEL"), 12);
    EXPECT_EQ(prefs->GetFloat("DELAY_FULLBANNER"), 7.5f);
    EXPECT_EQ(prefs->GetString("APP_PROMOTION_DATA"), "[]");
}

// The parameter says whether the child calls Flush before it dies; the values must be there either
// way.
class PrefsKill : public PrefsFile, public ::testing::WithParamInterface<bool> {};

TEST_P(PrefsKill, AValueSetRightBeforeSigkillIsThereAfterwards) {
    const bool flush = GetParam();
    { Prefs::Open(_file)->SetInt("MAX_LEVEL", 1); }
    // The store opened above is already closed here, so the child inherits no open database and
    // opens its own. SQLite connections must not be carried across a fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto prefs = Prefs::Open(_file);
        prefs->SetInt("MAX_LEVEL", 42);
        prefs->SetString("APP_PROMOTION_DATA", "[{\"id\":\"1\"}]");
        if (flush) prefs->Flush();
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure that the child died by the signal. Had it left through _exit, or an ordinary end
    // with destructors, the test would say nothing about a sudden kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    // The lock went with the killed process, so the file opens normally. Reading 42 and not the 1
    // from before the fork shows that the child's write arrived.
    auto prefs = Prefs::Open(_file);
    EXPECT_EQ(prefs->GetInt("MAX_LEVEL"), 42);
    EXPECT_EQ(prefs->GetString("APP_PROMOTION_DATA"), "[{\"id\":\"1\"}]");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutFlush, PrefsKill, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterFlush" : "AfterSet"; });

enum class Damage { Garbage, Truncated, ForeignTable };
// GoogleTest finds this overload by the enum's namespace and prints the word in its messages
// instead of raw bytes.
void PrintTo(Damage d, std::ostream* os) {
    *os << (d == Damage::Garbage ? "Garbage" : d == Damage::Truncated ? "Truncated" : "ForeignTable");
}

class PrefsDamage : public PrefsFile, public ::testing::WithParamInterface<Damage> {
protected:
    // Leaves a damaged file at _file with nothing holding it open. It returns void because the
    // ASSERT macros in it need that.
    void Inflict(Damage how) {
        switch (how) {
            case Damage::Garbage: WriteBytes(_file, std::string(5000, '\x5a')); break;
            case Damage::Truncated: {
                {
                    auto prefs = Prefs::Open(_file);
                    // 300 values of 500 bytes are 150,000 bytes, spread over many pages. Cutting
                    // the file to a third keeps its beginning and loses later pages.
                    for (int i = 0; i < 300; ++i) prefs->SetString("key" + std::to_string(i), std::string(500, 'v'));
                    prefs->Flush();
                }
                // The store is closed by now, so the size measured is final and no open connection
                // writes to the file after the cut.
                std::filesystem::resize_file(_file, std::filesystem::file_size(_file) / 3);
                break;
            }
            case Damage::ForeignTable: {
                // SQLite creates the file but not the folders above it.
                std::filesystem::create_directories(_file.parent_path());
                sqlite3* db = nullptr;
                ASSERT_EQ(sqlite3_open(_file.c_str(), &db), SQLITE_OK);
                // A sound SQLite file whose prefs table has columns a and b. Nothing is corrupt,
                // yet the store has to treat it like damage because the table is not its own.
                ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);", nullptr,
                                       nullptr, nullptr),
                          SQLITE_OK);
                sqlite3_close(db);
                break;
            }
        }
    }
};

TEST_P(PrefsDamage, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    Inflict(GetParam());
    // Starts after the damage is done and before Open, so that it catches the line Open writes.
    LogCapture log;
    auto prefs = Prefs::Open(_file);

    const std::filesystem::path aside = _file.string() + ".damaged";
    EXPECT_TRUE(log.Contains("Preference store damaged, moved aside to " + aside.string() + "; starting fresh"));
    EXPECT_TRUE(std::filesystem::exists(aside));
    // The truncated file once held key1; nothing of the old content may show through in the fresh
    // store.
    EXPECT_FALSE(prefs->HasKey("key1"));
    prefs->SetInt("MAX_LEVEL", 3);
    // Lets go of the file before it is opened again. Without this the next Open would get an empty
    // memory store and the check for 3 would fail.
    prefs.reset();
    EXPECT_EQ(Prefs::Open(_file)->GetInt("MAX_LEVEL"), 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsDamage,
                         ::testing::Values(Damage::Garbage, Damage::Truncated, Damage::ForeignTable),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Damage::Garbage: return "Garbage";
                                 case Damage::Truncated: return "Truncated";
                                 case Damage::ForeignTable: return "ForeignTable";
                             }
                             return "Unknown";
                         });

// The first copy gets the plain suffix and later ones a number: .damaged, .damaged.2, .damaged.3.
// Each round ends by closing its store, and the next overwrites that file with new damage.
TEST_F(PrefsFile, EveryDamagedStoreIsKeptUnderItsOwnNumber) {
    const std::filesystem::path first = _file.string() + ".damaged";
    for (int round = 1; round <= 3; ++round) {
        WriteBytes(_file, std::string(4096, static_cast<char>('a' + round)));
        LogCapture log;
        auto prefs = Prefs::Open(_file);
        // An empty File() would mean the store had fallen back to memory instead of starting a new
        // file.
        ASSERT_FALSE(prefs->File().empty()) << round;
        const std::filesystem::path aside =
            round == 1 ? first : std::filesystem::path(first.string() + "." + std::to_string(round));
        EXPECT_TRUE(log.Contains("Preference store damaged, moved aside to " + aside.string() + "; starting fresh"))
            << round;
    }
    // Read back after all three rounds, so a later move that overwrote an earlier copy would be
    // noticed. The copies hold 4096 times b, c and d.
    for (int round = 1; round <= 3; ++round) {
        const std::filesystem::path aside =
            round == 1 ? first : std::filesystem::path(first.string() + "." + std::to_string(round));
        std::ifstream in(aside, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, std::string(4096, static_cast<char>('a' + round))) << aside;
    }
}

// The store's file and its folder, not writable by the child.
std::string InReadOnlyChild(const std::filesystem::path& file, const std::function<std::string()>& body) {
    return testing_support::InReadOnlyChild(file.parent_path(), file, body);
}

TEST_F(PrefsFile, AReadOnlyStoreIsReadAndItsWritesFailWithOneErrorLine) {
    {
        auto prefs = Prefs::Open(_file);
        prefs->SetInt("MAX_LEVEL", 17);
        prefs->SetString("name", "kept");
    }
    // Taken once the store is closed, to compare with the file after the child has tried to write.
    const std::string bytesBefore = [&] {
        std::ifstream in(_file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    // The child hands its findings back as text and the checks run here, since a failed
    // expectation in a forked process does not reach the parent's results.
    const std::string said = InReadOnlyChild(_file, [&] {
        LogCapture log;
        auto prefs = Prefs::Open(_file);
        std::string lines;
        // to_string turns the bool into 1 or 0, hence the "read-only 1" looked for below.
        lines += "read-only " + std::to_string(prefs->ReadOnly()) + "\n";
        lines += "MAX_LEVEL " + std::to_string(prefs->GetInt("MAX_LEVEL", -1)) + "\n";
        lines += "name " + prefs->GetString("name") + "\n";
        // Opening and reading a read-only store is no error, so nothing may be logged until the
        // first write.
        lines += "log before writes " + std::to_string(log.Lines().size()) + "\n";
        // Two sets, a delete and a flush that cannot reach the file: together they may log one
        // line, not one each.
        prefs->SetInt("MAX_LEVEL", 18);
        prefs->SetInt("other", 1);
        prefs->DeleteKey("name");
        prefs->Flush();
        lines += "MAX_LEVEL now " + std::to_string(prefs->GetInt("MAX_LEVEL", -1)) + "\n";
        lines += "log lines " + std::to_string(log.Lines().size()) + "\n";
        for (const auto& line : log.Lines())
            lines += std::string(line.level == LogLevel::Error ? "error: " : "other: ") + line.text + "\n";
        return lines;
    });
    EXPECT_NE(said.find("read-only 1\n"), std::string::npos) << said;
    EXPECT_NE(said.find("MAX_LEVEL 17\n"), std::string::npos) << said;
    EXPECT_NE(said.find("name kept\n"), std::string::npos) << said;
    EXPECT_NE(said.find("log before writes 0\n"), std::string::npos) << said;
    EXPECT_NE(said.find("MAX_LEVEL now 18\n"), std::string::npos) << "the run plays on with its changes: " << said;
    // One search across the line break checks the count, the level and the start of the message
    // together.
    EXPECT_NE(said.find("log lines 1\nerror: Preference store at " + _file.string() + " is read-only"),
              std::string::npos)
        << said;
    std::ifstream in(_file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), bytesBefore);
    // The value 18 lived in the child's memory alone; the file still says 17.
    EXPECT_EQ(Prefs::Open(_file)->GetInt("MAX_LEVEL"), 17);
}

TEST_F(PrefsFile, AnUnopenablePathFallsBackToMemoryWithAnError) {
    // A plain file where the store's folder should be.
    WriteBytes(_dir / "nested", "not a folder");
    LogCapture log;
    auto prefs = Prefs::Open(_file);
    ASSERT_NE(prefs, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    // rfind with position 0 looks at the start of the text and nowhere else, so this is a "starts
    // with" check.
    EXPECT_EQ(log.Lines()[0].text.rfind("Preference store unavailable at " + _file.string(), 0), 0u);
    prefs->SetInt("MAX_LEVEL", 2);
    EXPECT_EQ(prefs->GetInt("MAX_LEVEL"), 2);
    // An empty path is how a caller can tell a memory store from one with a file.
    EXPECT_TRUE(prefs->File().empty());
}

// Both stores are opened in the same process, so the lock has to hold between two handles and not
// just between two processes.
TEST_F(PrefsFile, ASecondOpenOfALockedFileGetsAMemoryStore) {
    auto first = Prefs::Open(_file);
    first->SetInt("MAX_LEVEL", 9);
    LogCapture log;
    auto second = Prefs::Open(_file);
    EXPECT_TRUE(second->File().empty());
    // The default of -1 comes back, so the second store neither shares the first one's values nor
    // reads them from the file.
    EXPECT_EQ(second->GetInt("MAX_LEVEL", -1), -1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(first->GetInt("MAX_LEVEL"), 9);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A file-size limit (ulimit -f) that the store's next writes pass: they fail instead of killing
// the process; the run reads its values back from memory; the failures log one error line a
// minute; and once writes go through again, the values held in memory are saved.
TEST_F(PrefsFile, WritesPastTheFileSizeLimitKeepTheirValuesInMemoryWithOneErrorLineAMinute) {
    {
        auto prefs = Prefs::Open(_file);
        prefs->SetInt("MAX_LEVEL", 3);
        prefs->Flush();
    }
    // The limit is 65,536 bytes and the loop below writes 40 x 4000 = 160,000, so the first values
    // may still fit and later ones cannot.
    const std::string said = testing_support::InFileSizeLimitedChild(64 * 1024, [&] {
        LogCapture log;
        // A hand-moved clock: the store asks it through the lambda below, so a minute passes
        // without waiting. It is declared before the store and so outlives it.
        auto now = std::chrono::steady_clock::time_point{};
        auto prefs = Prefs::Open(_file);
        prefs->SetLogClock([&] { return now; });
        // A different letter for neighbouring keys, so a value returned under the wrong key is
        // noticed: i = 1 gives b, and i = 39 gives n, as 39 % 26 = 13.
        auto value = [](int i) { return std::string(4000, static_cast<char>('a' + i % 26)); };
        std::string lines;
        for (int i = 0; i < 40; ++i) prefs->SetString(std::string("k").append(std::to_string(i)), value(i));
        // Written with the limit already passed, over a 3 that is in the file. Reading 9 shows
        // that memory goes before the stale value on disk.
        prefs->SetInt("MAX_LEVEL", 9);
        bool allRead = prefs->GetInt("MAX_LEVEL") == 9;
        for (int i = 0; i < 40; ++i)
            allRead = allRead && prefs->GetString(std::string("k").append(std::to_string(i))) == value(i);
        lines += "read back " + std::to_string(allRead) + "\n";
        lines += "unsaved " + std::to_string(prefs->UnsavedChanges() > 0) + "\n";
        lines += "lines " + std::to_string(log.Lines().size()) + "\n";

        // One second past the minute, so the next failed write may log again.
        now += std::chrono::seconds(61);
        prefs->SetString("late", value(1));
        lines += "lines a minute on " + std::to_string(log.Lines().size()) + "\n";
        for (const auto& line : log.Lines())
            lines += (line.level == LogLevel::Error ? "error: " : "other: ") + line.text + "\n";

        // The limit lifted, the next write saves everything held in memory.
        rlimit unlimited{};
        ::getrlimit(RLIMIT_FSIZE, &unlimited);
        // A process may raise its soft limit as far as the hard one without special rights.
        unlimited.rlim_cur = unlimited.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        // A small write of its own, but it has to carry everything still waiting; the count of
        // unsaved changes falls to 0.
        prefs->SetInt("after", 1);
        lines += "unsaved after " + std::to_string(prefs->UnsavedChanges()) + "\n";
        return lines;
    });
    EXPECT_EQ(said.find("child failed"), std::string::npos) << said;
    EXPECT_NE(said.find("read back 1\n"), std::string::npos) << said;
    EXPECT_NE(said.find("unsaved 1\n"), std::string::npos) << said;
    EXPECT_NE(said.find("lines 1\n"), std::string::npos) << said;
    EXPECT_NE(said.find("lines a minute on 2\n"), std::string::npos) << said;
    EXPECT_NE(said.find("error: Preference store: write failed: "), std::string::npos) << said;
    // The second line also tells how many failures went unlogged in between, so the quiet minute
    // hides nothing.
    EXPECT_NE(said.find("more like it since the last such line were not logged)\n"), std::string::npos) << said;
    EXPECT_NE(said.find("unsaved after 0\n"), std::string::npos) << said;

    // Opened afresh in the parent, so these values come from the file: one from the limited time,
    // one from the last key of the loop and one written after the clock moved.
    auto prefs = Prefs::Open(_file);
    EXPECT_EQ(prefs->GetInt("MAX_LEVEL"), 9);
    EXPECT_EQ(prefs->GetString("k39"), std::string(4000, 'n'));
    EXPECT_EQ(prefs->GetString("late"), std::string(4000, 'b'));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Store files found damaged by fuzzing: a sound header over a damaged page, and rows out of key
// order (which a quick check misses, and where a write went through but was never read back).
// Each is judged before anything is written to it, so the copy moved aside is the file exactly as
// it was, and the fresh store reads back what it is given.
class DamagedStore : public PrefsFile, public ::testing::WithParamInterface<const char*> {};

// Works on a copy in the test's own folder, so the sample under tests/data is not the file that
// gets moved.
TEST_P(DamagedStore, IsMovedAsideByteForByte) {
    const auto damaged =
        DataFolder::ReadWholeFile(std::filesystem::path(IRONMOOR_SOURCE_DIR) / "tests/data/prefs" / GetParam());
    ASSERT_TRUE(damaged);
    WriteBytes(_file, std::string(damaged->begin(), damaged->end()));
    LogCapture log;
    auto prefs = Prefs::Open(_file);
    const std::filesystem::path aside = _file.string() + ".damaged";
    EXPECT_TRUE(log.Contains("Preference store damaged, moved aside to " + aside.string() + "; starting fresh"));
    const auto kept = DataFolder::ReadWholeFile(aside);
    ASSERT_TRUE(kept);
    // Compares the whole content: a single byte written to the file before it was judged would
    // show here.
    EXPECT_EQ(*kept, *damaged);
    // Read back through the same open store, because a write can go through and still not be found
    // again when rows are out of order.
    prefs->SetInt("MAX_LEVEL", 4);
    EXPECT_EQ(prefs->GetInt("MAX_LEVEL"), 4);
}

INSTANTIATE_TEST_SUITE_P(Fuzzed, DamagedStore, ::testing::Values("damaged-page.db", "rows-out-of-order.db"));

}  // namespace
}  // namespace platform
