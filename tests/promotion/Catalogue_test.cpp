// The promotion catalogue: reading the document, the installed check, and the icon downloads
// into the data folder (against a server the test starts on 127.0.0.1), with hostile ids and
// addresses that must not reach the file system or the network.
#include <gtest/gtest.h>

#include <httplib.h>
#include <unistd.h>
#include <cctype>
#include <ostream>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/DataFolder.h"
#include "platform/Picture.h"
#include "platform/services/TestOsBridge.h"
#include "promotion/GetAppPromotion.h"
#include "promotion/PromotionCatalogue.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

using namespace std::chrono_literals;
using promotion::ParseCatalogue;

std::string Entry(const std::string& id, const std::string& package, const std::string& image = "ftp://none",
                  const std::string& score = "1") {
    return R"({"id":")" + id + R"(","name":"N )" + id + R"(","link":"https://x/)" + id + R"(","image":")" + image +
           R"(","package":")" + package + R"(","score":)" + score + "}";
}

struct ParseCase {
    const char* name;
    const char* document;
    std::vector<std::string> ids;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CatalogueParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CatalogueParseTest, ReadsRecordsUntilTheFirstMalformedOne) {
    std::vector<std::string> ids;
    for (auto& r : ParseCatalogue(GetParam().document)) ids.push_back(r.id);
    EXPECT_EQ(ids, GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, CatalogueParseTest,
    ::testing::Values(
        ParseCase{"TwoRecords",
                  R"([{"id":"a","name":"A","link":"l","image":"i","package":"p","score":3},
                      {"id":"b","name":"B","link":"l","image":"i","package":"p","score":"4"}])",
                  {"a", "b"}},
        ParseCase{"MissingKeyEndsIt",
                  R"([{"id":"a","name":"A","link":"l","image":"i","package":"p","score":3},
                      {"id":"b","link":"l","image":"i","package":"p","score":3},
                      {"id":"c","name":"C","link":"l","image":"i","package":"p","score":3}])",
                  {"a"}},
        ParseCase{"NullKeyEndsIt", R"([{"id":null,"name":"A","link":"l","image":"i","package":"p","score":3}])", {}},
        ParseCase{
            "FractionalScoreEndsIt", R"([{"id":"a","name":"A","link":"l","image":"i","package":"p","score":1.5}])", {}},
        ParseCase{
            "TextScoreEndsIt", R"([{"id":"a","name":"A","link":"l","image":"i","package":"p","score":"3x"}])", {}},
        ParseCase{
            "NotAnObjectEndsIt", R"([{"id":"a","name":"A","link":"l","image":"i","package":"p","score":3}, 7])", {"a"}},
        ParseCase{"NumbersAsText", R"([{"id":42,"name":7,"link":"l","image":"i","package":"p","score":3}])", {"42"}},
        ParseCase{"TopLevelObject", R"({"id":"a"})", {}}, ParseCase{"NotJson", "[{", {}}, ParseCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueParse, FieldsTakeTheirValuesAndFullImageMayBeAbsent) {
    auto records = ParseCatalogue(
        R"([{"id":"a","name":"Alpha","link":"https://l","image":"https://i","full_image":"https://f",
             "package":"com.a","score":"3","active":"true"},
            {"id":"b","name":"Beta","link":"https://l","image":"https://i","package":"com.b","score":3}])");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], AppPromotionData("a", "Alpha", "com.a", "https://i", "https://f", "https://l", 3, "true"));
    EXPECT_EQ(records[1].fullImage, "");
    EXPECT_EQ(records[1].score, 3) << "the number 3 and the text \"3\" read the same";
}

struct IdCase {
    const char* id;
    bool safe;
};
// Test names carry the id with every character but letters, digits, '.', '_' and '-' as %XX.
void PrintTo(const IdCase& c, std::ostream* os) {
    static const char* hex = "0123456789ABCDEF";
    std::string shown;
    for (unsigned char ch : std::string(c.id)) {
        if (std::isalnum(ch) || ch == '.' || ch == '_' || ch == '-')
            shown += static_cast<char>(ch);
        else
            shown += {'%', hex[ch >> 4], hex[ch & 15]};
    }
    *os << (shown.empty() ? "(empty)" : shown) << (c.safe ? " names a file" : " is refused");
}

class PictureIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(PictureIdTest, OnlyPlainNamesNameFiles) {
    EXPECT_EQ(promotion::IsSafePictureId(GetParam().id), GetParam().safe);
}

INSTANTIATE_TEST_SUITE_P(Ids, PictureIdTest,
                         ::testing::Values(IdCase{"app_1-b.v2", true}, IdCase{"", false}, IdCase{"../../x", false},
                                           IdCase{"/etc/x", false}, IdCase{"a/b", false}, IdCase{"..", false},
                                           IdCase{".hidden", false}, IdCase{"a\\b", false}, IdCase{"a b", false},
                                           IdCase{"ä", false}));

class CatalogueTest : public GameFixture {
protected:
    CatalogueTest() {
        root =
            std::filesystem::temp_directory_path() / ("ironmoor-catalogue-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        folder.emplace(root / "data");
        std::filesystem::create_directories(root / "data");
        world.SetService<platform::DataFolder>(&*folder);
        world.SetService<platform::IOsBridge>(&os);

        platform::Picture icon;
        icon.width = 2;
        icon.height = 1;
        icon.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
        auto png = platform::EncodePng(icon);
        server.Get("/icon.png", [png](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        server.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such picture", "text/plain");
        });
        // One request a connection: no idle connection keeps the server's stop waiting.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~CatalogueTest() override {
        server.stop();
        listener.join();
        std::filesystem::remove_all(root);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    GetAppPromotion& Catalogue() { return GetAppPromotion::Instance(world); }
    // Every file under the scratch root, relative to it.
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file()) files.push_back(std::filesystem::relative(e.path(), root).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    std::filesystem::path root;
    std::optional<platform::DataFolder> folder;
    platform::TestOsBridge os;
    httplib::Server server;
    int port = 0;
    std::thread listener;
    platform::LogCapture log;
};

TEST_F(CatalogueTest, InstalledAppsAreLeftOutButTheirIconsAreCachedAsPng) {
    os.script.installedApps = {"com.installed"};
    std::string doc =
        "[" + Entry("one", "com.one", Url("/icon.png")) + "," + Entry("two", "com.installed", Url("/icon.png")) + "]";
    Catalogue().ConvertDataToAppData(doc);
    ASSERT_EQ(Catalogue().listAppData.size(), 1u);
    EXPECT_EQ(Catalogue().listAppData[0].id, "one");
    ASSERT_TRUE(Catalogue().WaitForDownloads(10s));
    EXPECT_EQ(Files(), (std::vector<std::string>{"data/Apps/one.png", "data/Apps/two.png"}));
    auto picture = platform::LoadPictureFile(root / "data/Apps/one.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2);
    EXPECT_TRUE(log.Contains("Download done: one"));
    EXPECT_EQ(log.Count(" ********LaunchOtherApp "), 2);
}

TEST_F(CatalogueTest, HostileIdsKeepTheirRecordsAndWriteNothingOutsideThePictures) {
    std::string doc = "[" + Entry("../../x", "p1", Url("/icon.png")) + "," + Entry("/etc/x", "p2", Url("/icon.png")) +
                      "," + Entry("a/b", "p3", Url("/icon.png")) + "," + Entry("", "p4", Url("/icon.png")) + "]";
    Catalogue().ConvertDataToAppData(doc);
    EXPECT_EQ(Catalogue().listAppData.size(), 4u);
    EXPECT_EQ(Catalogue().PendingDownloads(), 0u) << "nothing was fetched for them";
    ASSERT_TRUE(Catalogue().WaitForDownloads(10s));
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(std::filesystem::exists("/etc/x.png"));
    EXPECT_EQ(log.Count("Download skipped, the id cannot name a file: \"../../x\""), 1);
    EXPECT_EQ(log.Count("Download skipped, the id cannot name a file: \"/etc/x\""), 1);
    EXPECT_EQ(log.Count("Download skipped, the id cannot name a file: \"a/b\""), 1);
}

TEST_F(CatalogueTest, OnlyWebAddressesAreFetchedAndFailuresWriteNothing) {
    std::string doc = "[" + Entry("f", "p1", "file:///etc/passwd") + "," + Entry("j", "p2", "javascript:alert(1)") +
                      "," + Entry("m", "p3", Url("/missing.png")) + "]";
    Catalogue().ConvertDataToAppData(doc);
    ASSERT_TRUE(Catalogue().WaitForDownloads(10s));
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(log.Count("Download refused, not an http or https address: file:///etc/passwd"), 1);
    EXPECT_EQ(log.Count("Download refused, not an http or https address: javascript:alert(1)"), 1);
    EXPECT_FALSE(log.Contains("Download done: m"));
}

TEST_F(CatalogueTest, ConvertingTwiceGivesTheSameListAndEmptyDataChangesNothing) {
    std::string doc = "[" + Entry("a", "pa") + "," + Entry("b", "pb") + "]";
    Catalogue().ConvertDataToAppData(doc);
    Catalogue().ConvertDataToAppData(doc);
    EXPECT_EQ(Catalogue().listAppData.size(), 2u);
    Catalogue().ConvertDataToAppData("");
    EXPECT_EQ(Catalogue().listAppData.size(), 2u);
    Catalogue().ConvertDataToAppData("not json");
    EXPECT_TRUE(Catalogue().listAppData.empty()) << "a broken document leaves an empty catalogue";
}

TEST_F(CatalogueTest, TheCachedDocumentFillsTheListAtStartUp) {
    DataManager::SetAppPromotionData("[" + Entry("c", "pc") + "]");
    Catalogue().GetAppDataFromCache();
    ASSERT_EQ(Catalogue().listAppData.size(), 1u);
    EXPECT_EQ(Catalogue().listAppData[0].id, "c");
}

TEST_F(CatalogueTest, TheListSurvivesASceneLoad) {
    Catalogue().ConvertDataToAppData("[" + Entry("c", "pc") + "]");
    world.LoadSceneNow("State");
    EXPECT_EQ(Catalogue().listAppData.size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<GetAppPromotion>(true).size(), 1u);
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

// The README's example configuration stays a document the game reads whole.
TEST(CatalogueParse, TheExampleConfigurationsListReadsWhole) {
    std::ifstream in(std::filesystem::path(IRONMOOR_SOURCE_DIR) / "docs" / "remote-config.example.json");
    auto config = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(config.is_object());
    auto records = ParseCatalogue(config["AppPromotion"].dump());
    ASSERT_EQ(records.size(), config["AppPromotion"].size());
    for (auto& r : records) {
        EXPECT_TRUE(promotion::IsSafePictureId(r.id)) << r.id;
        EXPECT_TRUE(promotion::IsWebAddress(r.image)) << r.image;
    }
}

}  // namespace
}  // namespace testing_support
