// The promotion catalogue's installed check and the icon downloads into the data folder (against a
// server the test starts on 127.0.0.1), with hostile ids and addresses that must not reach the file
// system or the network. Reading the document: CatalogueParse_test.
#include <gtest/gtest.h>

#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "platform/DataFolder.h"
#include "platform/Picture.h"
#include "platform/services/TestOsBridge.h"
#include "promotion/GetAppPromotion.h"
#include "promotion/PromotionCatalogue.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"
#include "support/PictureBomb.h"

namespace testing_support {
namespace {

using namespace std::chrono_literals;

// Builds the JSON by plain concatenation with no escaping, so the arguments must not hold quotes
// or backslashes. The score goes in unquoted and has to be a JSON value by itself. The default
// image address is neither http nor https, so an entry made without one starts no download.
std::string Entry(const std::string& id, const std::string& package, const std::string& image = "ftp://none",
                  const std::string& score = "1") {
    return R"({"id":")" + id + R"(","name":"N )" + id + R"(","link":"https://x/)" + id + R"(","image":")" + image +
           R"(","package":")" + package + R"(","score":)" + score + "}";
}

// A JSON array of the entries.
std::string List(std::initializer_list<std::string> entries) {
    std::string out = "[";
    for (const std::string& e : entries) {
        // A size of 1 means only the opening bracket is there, so no comma goes before the first
        // entry; an empty list gives "[]".
        if (out.size() > 1) out += ',';
        out += e;
    }
    out += ']';
    return out;
}

// Each test gets its own scratch folder, named from the process id and the test name, and its own
// HTTP server on a background thread. The tests feed a document to the catalogue, wait for the
// downloads, then check the list, the files on disk and the captured log.
class CatalogueTest : public GameFixture {
protected:
    CatalogueTest() {
        root =
            std::filesystem::temp_directory_path() / ("ironmoor-catalogue-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same process id would otherwise show up in
        // Files().
        std::filesystem::remove_all(root);
        folder.emplace(root / "data");
        // Files() walks the root and would throw if it did not exist, which matters to the tests
        // that expect nothing to be written.
        std::filesystem::create_directories(root / "data");
        world.SetService<platform::DataFolder>(&*folder);
        world.SetService<platform::IOsBridge>(&os);

        platform::Picture icon;
        icon.width = 2;
        icon.height = 1;
        // Two opaque pixels of four bytes each, red then blue: 2 x 1 x 4 = 8 bytes.
        icon.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
        auto png = platform::EncodePng(icon);
        // The bytes are captured by value because the handler runs on the server's thread after
        // this constructor's locals are gone.
        server.Get("/icon.png", [png](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        server.Get("/bomb.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PictureBomb(), "image/png");
        });
        server.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such picture", "text/plain");
        });
        // One request a connection: no idle connection keeps the server's stop waiting.
        server.set_keep_alive_max_count(1);
        // The system picks a free port, so tests running side by side do not collide. Binding
        // comes before the thread starts, so that Url() has the real port.
        port = server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, hence the thread. The wait after
        // it lets no test body, and no stop() in the destructor, run before the server is up.
        listener = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~CatalogueTest() override {
        // Stopping makes the listening call return; joining first would wait forever, and a thread
        // still joinable when its member is destroyed ends the process.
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
        // Directory iteration has no set order, so sorting lets a test compare against a fixed
        // list.
        std::sort(files.begin(), files.end());
        return files;
    }

    std::filesystem::path root;
    // Optional because it can only be built once the constructor has worked out the root.
    std::optional<platform::DataFolder> folder;
    platform::TestOsBridge os;
    httplib::Server server;
    int port = 0;
    std::thread listener;
    platform::LogCapture log;
};

TEST_F(CatalogueTest, InstalledAppsAreLeftOutButTheirIconsAreCachedAsPng) {
    // Set before the conversion, which is where installed packages are left out of the list.
    os.script.installedApps = {"com.installed"};
    std::string doc =
        List({Entry("one", "com.one", Url("/icon.png")), Entry("two", "com.installed", Url("/icon.png"))});
    Catalogue().ConvertDataToAppData(doc);
    ASSERT_EQ(Catalogue().listAppData.size(), 1u);
    EXPECT_EQ(Catalogue().listAppData[0].id, "one");
    ASSERT_TRUE(Catalogue().WaitForDownloads(10s));
    // Both icons are there, so the download does not depend on the entry being listed.
    EXPECT_EQ(Files(), (std::vector<std::string>{"data/Apps/one.png", "data/Apps/two.png"}));
    auto picture = platform::LoadPictureFile(root / "data/Apps/one.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2);
    EXPECT_TRUE(log.Contains("Download done: one"));
    EXPECT_EQ(log.Count(" ********LaunchOtherApp "), 2);
}

// The icon download of a 65 kB PNG of 4096 x 4096 pixels: refused from its header with one
// warning (the decoder never sees it), nothing kept, the record still listed.
TEST_F(CatalogueTest, AnIconClaimingFourThousandPixelsSquareIsRefusedBeforeDecoding) {
    Catalogue().ConvertDataToAppData(List({Entry("bomb", "com.bomb", Url("/bomb.png"))}));
    ASSERT_TRUE(Catalogue().WaitForDownloads(10s));
    EXPECT_EQ(Catalogue().listAppData.size(), 1u);
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(log.Contains("Download done: bomb"));
    EXPECT_EQ(log.Count("Icon of bomb not kept: Picture refused before decoding: " + std::string(kPictureBombRefusal) +
                        " (" + Url("/bomb.png") + ")"),
              1);
    // Together with the count of 1 above, this shows that the refusal is the only line logged
    // above Info level.
    int warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.level != platform::LogLevel::Info;
    EXPECT_EQ(warnings, 1);
}

TEST_F(CatalogueTest, HostileIdsKeepTheirRecordsAndWriteNothingOutsideThePictures) {
    // Joined to data/Apps, "../../x" would land in the scratch root itself, where Files() would
    // see it. An absolute id would replace the whole path, so that one needs its own check outside
    // the root.
    std::string doc = List({Entry("../../x", "p1", Url("/icon.png")), Entry("/etc/x", "p2", Url("/icon.png")),
                            Entry("a/b", "p3", Url("/icon.png")), Entry("", "p4", Url("/icon.png"))});
    Catalogue().ConvertDataToAppData(doc);
    EXPECT_EQ(Catalogue().listAppData.size(), 4u);
    // Checked before the wait, since afterwards finished downloads could also leave zero pending.
    EXPECT_EQ(Catalogue().PendingDownloads(), 0u) << "nothing was fetched for them";
    ASSERT_TRUE(Catalogue().WaitForDownloads(10s));
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(std::filesystem::exists("/etc/x.png"));
    EXPECT_EQ(log.Count("Download skipped, the id cannot name a file: \"../../x\""), 1);
    EXPECT_EQ(log.Count("Download skipped, the id cannot name a file: \"/etc/x\""), 1);
    EXPECT_EQ(log.Count("Download skipped, the id cannot name a file: \"a/b\""), 1);
}

TEST_F(CatalogueTest, OnlyWebAddressesAreFetchedAndFailuresWriteNothing) {
    // The first two are refused by their scheme. The third is really requested and answered with a
    // 404 that has a body, which must not be saved as an icon.
    std::string doc = List({Entry("f", "p1", "file:///etc/passwd"), Entry("j", "p2", "javascript:alert(1)"),
                            Entry("m", "p3", Url("/missing.png"))});
    Catalogue().ConvertDataToAppData(doc);
    ASSERT_TRUE(Catalogue().WaitForDownloads(10s));
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(log.Count("Download refused, not an http or https address: file:///etc/passwd"), 1);
    EXPECT_EQ(log.Count("Download refused, not an http or https address: javascript:alert(1)"), 1);
    EXPECT_FALSE(log.Contains("Download done: m"));
}

TEST_F(CatalogueTest, ConvertingTwiceGivesTheSameListAndEmptyDataChangesNothing) {
    std::string doc = List({Entry("a", "pa"), Entry("b", "pb")});
    Catalogue().ConvertDataToAppData(doc);
    // The second conversion replaces the list: appending would give 4 entries.
    Catalogue().ConvertDataToAppData(doc);
    EXPECT_EQ(Catalogue().listAppData.size(), 2u);
    // Empty data leaves the list as it was, while text that fails to parse clears it.
    Catalogue().ConvertDataToAppData("");
    EXPECT_EQ(Catalogue().listAppData.size(), 2u);
    Catalogue().ConvertDataToAppData("not json");
    EXPECT_TRUE(Catalogue().listAppData.empty()) << "a broken document leaves an empty catalogue";
}

TEST_F(CatalogueTest, TheCachedDocumentFillsTheListAtStartUp) {
    // Stores the document first, as GetAppDataFromCache takes no argument and reads what was
    // saved.
    DataManager::SetAppPromotionData(List({Entry("c", "pc")}));
    Catalogue().GetAppDataFromCache();
    ASSERT_EQ(Catalogue().listAppData.size(), 1u);
    EXPECT_EQ(Catalogue().listAppData[0].id, "c");
}

TEST_F(CatalogueTest, TheListSurvivesASceneLoad) {
    Catalogue().ConvertDataToAppData(List({Entry("c", "pc")}));
    world.LoadSceneNow("State");
    EXPECT_EQ(Catalogue().listAppData.size(), 1u);
    // Catalogue() has been asked for again after the load, so a count of 1 also shows that no
    // second instance was made.
    EXPECT_EQ(world.FindObjectsOfType<GetAppPromotion>(true).size(), 1u);
}

}  // namespace
}  // namespace testing_support
