/*
 * Runs the promotion panels against a catalogue filled by hand and checks which record is drawn
 * first, when a panel moves on, how pictures are fetched, cached or refused, and what a click
 * reports and opens. A panel builds its draw list at creation, so most tests fill Catalogue()
 * first, then call Make and let time pass with Frames, Seconds, Pump or Settle. Results are read
 * from the panel's fields, the recorded analytics events and links, the captured log and the
 * scratch folder. The panels reorder the shared catalogue as they switch, so after a switch a
 * record is found by its id or through currentDataIndex, not by the place it was given.
 */
#include "promotion/PromotionPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "promotion/GetAppPromotion.h"
#include "promotion/LoadAppController.h"
#include "promotion/PromotionFixture.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

namespace {

using testing_support::PromotionFixture;

// The picture addresses follow from base and id: App("a", "A", 1, server.Url("")) asks the test
// server for /icon/a.png and /full/a.png. With no base they have no host, which is enough where
// the picture does not matter.
AppPromotionData App(const std::string& id, const std::string& name, int score, const std::string& base = "") {
    return AppPromotionData(id, name, "com.maker." + id, base + "/icon/" + id + ".png", base + "/full/" + id + ".png",
                            "https://maker.test/apps/" + id, score, "true");
}

// Each test gets a new fixture object, so the recorded events and the scratch folder start empty
// and exact counts can be expected.
class PanelTest : public PromotionFixture {
protected:
    // Returns a reference to the list the panels themselves read, so an assignment here is seen by
    // panels that already exist.
    std::vector<AppPromotionData>& Catalogue() { return GetAppPromotion::Instance(world).listAppData; }

    // A panel as the scenes build one: picture, caption and a button object, switched off until
    // asked for (its creation builds the draw list from the catalogue of that moment).
    template <class Panel>
    Panel* Make(bool active = true) {
        auto* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        auto* root = world.CreateObject("Panel", &canvas->transform());
        root->AddComponent<platform::RectTransform>();
        // The root goes off before the panel component is added, so icon, textName and button are
        // wired by the time it is first switched on.
        root->SetActive(false);
        auto* panel = root->AddComponent<Panel>();
        auto* icon = world.CreateObject("Icon", &root->transform());
        icon->AddComponent<platform::RectTransform>();
        panel->icon = icon->AddComponent<platform::Image>();
        auto* text = world.CreateObject("Text", &root->transform());
        text->AddComponent<platform::RectTransform>();
        panel->textName = text->AddComponent<platform::Text>();
        auto* button = world.CreateObject("Button", &root->transform());
        button->AddComponent<platform::RectTransform>();
        // The listener goes through a Ref and does nothing when it no longer yields a panel.
        platform::Ref<Panel> self(panel);
        button->AddComponent<platform::Button>()->AddListener([self] {
            if (auto* p = self.Get()) p->OnClick();
        });
        // The button starts off, so finding it on later shows that the panel switched it on.
        button->SetActive(false);
        panel->button = button;
        // With active false the caller can set more fields first, or do the switching on itself
        // and count the picks.
        if (active) root->SetActive(true);
        return panel;
    }
    bool ButtonOn(PromotionPanel* p) { return p->button && p->button->activeSelf(); }
    bool PictureShown(PromotionPanel* p) { return p->icon && p->icon->picture && !p->icon->picture->Empty(); }
    // Counts SHOW_ events by what follows the prefix: "SHOW_A" adds one to "A". Searching with
    // rfind from position 0 matches at the start of the string only, and 5 is the length of the
    // prefix.
    std::map<std::string, int> Shows() {
        std::map<std::string, int> counts;
        for (auto& e : analytics.Events())
            if (e.rfind("SHOW_", 0) == 0) ++counts[e.substr(5)];
        return counts;
    }
};

// Scores 3, 0, 1 and -5 leave just indices 0 and 2 to draw from, with 3 of 4 parts for A and 1 for
// B.
TEST_F(PanelTest, FirstPicksFollowTheScoresAndScoreZeroIsNeverDrawnFirst) {
    // A fixed seed repeats the same picks on each run, so the share cannot drift out of its
    // tolerance by chance.
    world.Rng().Seed(20261224);
    Catalogue() = {App("a", "A", 3), App("z", "Z", 0), App("b", "B", 1), App("n", "N", -5)};
    auto* panel = Make<PanelPromotion>(false);
    constexpr int kPicks = 8000;
    for (int i = 0; i < kPicks; ++i) {
        // Switching on makes a first pick and sends one SHOW event. No frame runs in between, so
        // the timed switch plays no part.
        panel->gameObject().SetActive(true);
        panel->gameObject().SetActive(false);
    }
    auto shows = Shows();
    // Looking up a missing name with [] would insert it, so the names expected to be absent are
    // tested with count().
    EXPECT_EQ(shows["A"] + shows["B"], kPicks);
    EXPECT_EQ(shows.count("Z"), 0u);
    EXPECT_EQ(shows.count("N"), 0u);
    // 3 : 1 means A in 75 % of the picks; the binomial spread over 8000 picks is about 0.5 %.
    const double shareOfA = static_cast<double>(shows["A"]) / kPicks;
    // The tolerance of 0.02 is about four times that spread.
    EXPECT_NEAR(shareOfA, 0.75, 0.02);
    // listAppID holds catalogue indices and listAppWeight the running total of their scores: 3 for
    // A, then 3 + 1 = 4 for B. Z and N add no entry, so the two lists stay in step.
    EXPECT_EQ(panel->listAppID, (std::vector<int>{0, 2}));
    EXPECT_EQ(panel->listAppWeight, (std::vector<int64_t>{3, 4}));
}

TEST_F(PanelTest, HugeScoresCostOneDrawEntryEach) {
    Catalogue() = {App("a", "A", 2'000'000'000), App("b", "B", 2'000'000'000), App("c", "C", 1)};
    auto* panel = Make<PanelPromotion>(false);
    // A and B each have nearly half the weight, so about 200 of the 400 picks. The spread is about
    // 10, which keeps the bound of 100 far away even without a seed.
    for (int i = 0; i < 400; ++i) {
        panel->gameObject().SetActive(true);
        panel->gameObject().SetActive(false);
    }
    EXPECT_EQ(panel->listAppID.size(), 3u);
    // 2,000,000,000 twice plus 1 is beyond a 32-bit int (2,147,483,647), so the running total has
    // to be 64 bits wide. The list still has three entries, one for each record and not one for
    // each point of score.
    EXPECT_EQ(panel->listAppWeight.back(), 4'000'000'001LL);
    auto shows = Shows();
    EXPECT_EQ(shows["A"] + shows["B"] + shows["C"], 400);
    EXPECT_GT(shows["A"], 100);
    EXPECT_GT(shows["B"], 100);
}

TEST_F(PanelTest, OneRecordIsShownAndNeverSwitches) {
    Catalogue() = {App("a", "Only One", 1)};
    auto* panel = Make<PanelPromotion>();
    // 95 s covers three switch intervals of 30 s. A switch would send another SHOW event, so a
    // count of 1 shows that the panel stayed on its record.
    Seconds(95);
    EXPECT_EQ(analytics.Count("SHOW_Only_One"), 1);
    EXPECT_EQ(panel->appData.id, "a");
    EXPECT_EQ(Catalogue().size(), 1u);
}

TEST_F(PanelTest, SwitchesEveryThirtySecondsOfGameTimeToAnotherRecordAndMovesTheShownOneLast) {
    world.Rng().Seed(7);
    Catalogue() = {App("a", "A", 1), App("b", "B", 1), App("c", "C", 1), App("d", "D", 1)};
    auto* panel = Make<PanelPromotion>();
    const std::string first = panel->appData.id;
    // Half a second short of the interval, so the first record must still be there.
    Seconds(29.5);
    EXPECT_EQ(panel->appData.id, first);
    // Paused game time holds the panel on its record.
    world.SetTimeScale(0);
    Seconds(10);
    EXPECT_EQ(panel->appData.id, first);
    world.SetTimeScale(1);
    // Only the last half second of the interval is left, so the second SHOW event comes soon after
    // time runs again. Had the pause counted, the switch would have come during it.
    ASSERT_TRUE(RunUntil([&] { return analytics.Events().size() == 2; }, 1));
    const std::string second = panel->appData.id;
    EXPECT_NE(second, first);
    EXPECT_EQ(Catalogue().back().id, first);
    // The record just left has moved to the back, which can shift the others. currentDataIndex
    // must name the new record's place after that move, not before it.
    EXPECT_EQ(Catalogue()[static_cast<size_t>(panel->currentDataIndex)].id, second);
    // Frame by frame: every change comes 30 s (and a frame) after the last, to another record.
    std::string shown = second;
    double last = world.time().time;
    int switches = 0;
    while (switches < 20) {
        Frames(1);
        // Two events were there before the loop, so a total of 2 + switches means that this frame
        // brought no switch.
        if (analytics.Events().size() == static_cast<size_t>(2 + switches)) continue;
        ASSERT_NE(panel->appData.id, shown);
        // The 0.05 s leaves room for the frame in which the countdown runs out.
        EXPECT_NEAR(world.time().time - last, 30.0, 0.05);
        EXPECT_EQ(Catalogue().back().id, shown);
        EXPECT_EQ(Catalogue().size(), 4u);
        shown = panel->appData.id;
        last = world.time().time;
        ++switches;
    }
}

TEST_F(PanelTest, CatalogueArrivingAfterCreationIsShownUniformlyOnceItHoldsTwoRecords) {
    auto* panel = Make<PanelPromotion>();
    // The draw list comes from the catalogue at creation, which was empty, so the first pick
    // cannot come from it.
    EXPECT_TRUE(panel->listAppID.empty());
    Frames(3);
    EXPECT_TRUE(analytics.Events().empty());
    // One record arriving late is not shown, unlike one that is already there when the panel is
    // created.
    Catalogue() = {App("a", "A", 5)};
    Frames(3);
    EXPECT_TRUE(analytics.Events().empty());
    // The second record brings the first show in the very next frame, without a wait of 30 s.
    Catalogue() = {App("a", "A", 5), App("b", "B", 0)};
    Frames(1);
    EXPECT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(Catalogue().size(), 2u);
}

TEST_F(PanelTest, TwoPanelsReorderingOneCatalogueNeitherLoseNorDoubleARecord) {
    world.Rng().Seed(3);
    Catalogue() = {App("a", "A", 1), App("b", "B", 2), App("c", "C", 3), App("d", "D", 4), App("e", "E", 5)};
    auto* small = Make<AppPromotionController>();
    // The head start of 11 s sets the two panels' countdowns apart, so one reorders the catalogue
    // while the other is in the middle of showing a record.
    Seconds(11);
    auto* large = Make<PanelPromotion>();
    // 40 steps of 7 s make 280 s, time for nine switches of the large panel.
    for (int i = 0; i < 40; ++i) {
        Seconds(7);
        std::vector<std::string> ids;
        for (auto& r : Catalogue()) ids.push_back(r.id);
        // The order changes rightly with each switch, so the ids are sorted first; a difference
        // can then only mean a lost or doubled record.
        std::sort(ids.begin(), ids.end());
        ASSERT_EQ(ids, (std::vector<std::string>{"a", "b", "c", "d", "e"})) << "after " << i;
    }
    EXPECT_NE(small->appData.id, "");
    EXPECT_NE(large->appData.id, "");
}

TEST_F(PanelTest, CaptionsOfTheSmallAndTheLargePanel) {
    Catalogue() = {App("a", "Pebble Garden", 1)};
    auto* small = Make<AppPromotionController>();
    auto* large = Make<PanelPromotion>();
    // The small panel puts its coloured call to install on a line above the name. The name keeps
    // its space in both captions; only event names replace it.
    EXPECT_EQ(small->textName->text, "<color=yellow>Install</color>\nPebble Garden");
    EXPECT_EQ(large->textName->text, "Pebble Garden");
}

struct EventCase {
    const char* name;
    const char* event;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in messages; without it
// the struct would appear as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class EventNames : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventNames, EverySpaceBecomesAnUnderscoreAndNothingElseChanges) {
    EXPECT_EQ(PromotionPanel::EventName("SHOW_", GetParam().name), std::string("SHOW_") + GetParam().event);
    EXPECT_EQ(PromotionPanel::EventName("CLICK_", GetParam().name), std::string("CLICK_") + GetParam().event);
}

// Spaces are neither trimmed nor merged: "  two  spaces " becomes "__two__spaces_". A tab is not a
// space and stays, and an empty name leaves the bare prefix.
INSTANTIATE_TEST_SUITE_P(Table, EventNames,
                         ::testing::Values(EventCase{"Pebble Garden", "Pebble_Garden"},
                                           EventCase{"  two  spaces ", "__two__spaces_"},
                                           EventCase{"x_y-z.Q!", "x_y-z.Q!"}, EventCase{"", ""},
                                           EventCase{"tab\there", "tab\there"}));

TEST_F(PanelTest, ShowAndClickEventsAndTheLinkOpenedThroughTheOsBridge) {
    Catalogue() = {App("a", "Cloud Kite", 1, maker.BaseUrl() + "/pictures")};
    // Replaces the address built by App, /pictures/full/a.png, with that of a poster at the
    // maker's service.
    Catalogue()[0].fullImage = maker.BaseUrl() + "/pictures/poster/cloud-kite.png";
    auto* panel = Make<PanelPromotion>();
    // The large panel's button comes on with its picture, so a click has to wait for the download.
    ASSERT_TRUE(Pump([&] { return ButtonOn(panel); }));
    panel->button->GetComponent<platform::Button>()->Click();
    // Comparing the whole list also checks the order and that neither event was sent twice.
    EXPECT_EQ(analytics.Events(), (std::vector<std::string>{"SHOW_Cloud_Kite", "CLICK_Cloud_Kite"}));
    EXPECT_EQ(os.OpenedUrls(), std::vector<std::string>{"https://maker.test/apps/a"});
}

TEST_F(PanelTest, LinksThatAreNotWebAddressesAreNotOpened) {
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x", ""}) {
        auto record = App("a", "A", 1);
        record.link = link;
        Catalogue() = {record};
        auto* panel = Make<PanelPromotion>();
        // Called directly, since there is no picture here to bring the button on.
        panel->OnClick();
    }
    EXPECT_TRUE(os.OpenedUrls().empty());
    // The click is counted for each of the four links, although none of them is opened.
    EXPECT_EQ(analytics.Count("CLICK_A"), 4);
}

TEST_F(PanelTest, MissingPictureIsDownloadedWrittenAsReceivedThenReadFromTheFolder) {
    const auto png = PngText(Solid(8, 5, 200, 10, 10));
    server.Serve("/full/a.png", png, "image/png");
    Catalogue() = {App("a", "A", 1, server.Url(""))};
    // The capture starts before Make because the path is logged during set-up.
    platform::LogCapture log;
    auto* panel = Make<PanelPromotion>();
    const std::string expected = (scratch.Path() / "AppsPromotion" / "a.png").string();
    EXPECT_TRUE(log.Contains("file Path :" + scratch.Path().string() + "/AppsPromotion/a.png"));
    ASSERT_TRUE(Pump([&] { return ButtonOn(panel); }));
    EXPECT_EQ(panel->icon->picture->width, 8);
    EXPECT_EQ(panel->filePath, expected);
    EXPECT_TRUE(log.Contains(expected));
    const auto written = platform::DataFolder::ReadWholeFile(expected);
    ASSERT_TRUE(written);
    // The file holds the received bytes themselves, not a picture decoded and encoded again.
    EXPECT_EQ(std::string(written->begin(), written->end()), png);
    EXPECT_EQ(server.Requests("/full/a.png"), 1);

    // The next set-up (a later start, say) reads the file and fetches nothing.
    log.Clear();
    panel->gameObject().SetActive(false);
    panel->gameObject().SetActive(true);
    EXPECT_TRUE(log.Contains("file:///" + scratch.Path().string() + "/AppsPromotion/a.png"));
    // Decoded off the main loop like a download, so it shows at a later frame.
    EXPECT_TRUE(Pump([&] { return ButtonOn(panel); }));
    Settle();
    EXPECT_EQ(server.Requests("/full/a.png"), 1);
}

TEST_F(PanelTest, SmallPanelUsesTheIconFolderAndItsButtonWaitsForShowCross) {
    // The small panel reads from Apps, the large one from AppsPromotion. With the file in place
    // beforehand no request for /icon/a.png is needed, as the last check confirms.
    ASSERT_TRUE(folder.WriteFile("Apps/a.png", platform::EncodePng(Solid(4, 4, 1, 2, 3))));
    Catalogue() = {App("a", "A", 1, server.Url(""))};
    auto* small = Make<AppPromotionController>();
    EXPECT_TRUE(Pump([&] { return PictureShown(small); }));
    EXPECT_FALSE(ButtonOn(small));
    Frames(5);
    EXPECT_FALSE(ButtonOn(small));

    // The flag is set first and the panel then goes through a new set-up, after which picture and
    // button are both expected.
    DataManager::SetShowCross(1);
    small->gameObject().SetActive(false);
    small->gameObject().SetActive(true);
    EXPECT_TRUE(Pump([&] { return ButtonOn(small); }));
    EXPECT_TRUE(PictureShown(small));
    EXPECT_EQ(server.Requests("/icon/a.png"), 0);
}

struct BadPicture {
    const char* name;
    std::string body;
    int status;
};
void PrintTo(const BadPicture& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds GetParam to the existing fixture. TestWithParam would bring in a second
// ::testing::Test base beside the one PanelTest already has.
class PanelBadPictures : public PanelTest, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(PanelBadPictures, LeaveTheButtonOffWriteNothingAndLogOneLine) {
    server.Serve("/full/a.png", GetParam().body, "image/png", GetParam().status);
    Catalogue() = {App("a", "A", 1, server.Url(""))};
    auto* panel = Make<PanelPromotion>();
    // Started after Make, so lines logged by the set-up stay out of the count and the one line
    // left is the refusal.
    platform::LogCapture log;
    Settle();
    EXPECT_FALSE(ButtonOn(panel));
    EXPECT_FALSE(PictureShown(panel));
    // A bad body left in the folder would be taken for the cached picture at the next set-up.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "AppsPromotion" / "a.png"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The bodies fail at different points: by status, by content that is no PNG, by junk after a
// genuine PNG signature, by being empty and by size. The last argument names the tests, and
// GoogleTest accepts only letters, digits and underscores there, with no name used twice.
INSTANTIATE_TEST_SUITE_P(Table, PanelBadPictures,
                         ::testing::Values(BadPicture{"NotFound", "missing", 404},
                                           BadPicture{"NotAPicture", "<html>hello</html>", 200},
                                           BadPicture{"DamagedPng", std::string("\x89PNG\r\n\x1a\n", 8) + "junk", 200},
                                           BadPicture{"Empty", "", 200},
                                           BadPicture{"ClaimsFourThousandSquare", testing_support::PictureBomb(), 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 65 kB PNG of 4096 x 4096 pixels (64 MB decoded) is refused from its header, downloaded or
// found in the folder, with one warning; it never reaches the decoder.
TEST_F(PanelTest, APictureBombIsRefusedBeforeDecodingWithOneWarning) {
    server.Serve("/full/a.png", testing_support::PictureBomb(), "image/png");
    Catalogue() = {App("a", "A", 1, server.Url(""))};
    platform::LogCapture log;
    auto* panel = Make<PanelPromotion>();
    Settle();
    EXPECT_FALSE(PictureShown(panel));
    EXPECT_EQ(log.Count("Promotion picture not downloaded: " + server.Url("/full/a.png") +
                        " (Picture refused before decoding: " + testing_support::kPictureBombRefusal + ")"),
              1);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "AppsPromotion" / "a.png"));

    const auto bomb = testing_support::PictureBomb();
    // The refused download left no file, so the bomb is put in the folder by hand to take the
    // other way in, reading from disk.
    ASSERT_TRUE(folder.WriteFile("AppsPromotion/a.png", bomb));
    log.Clear();
    panel->gameObject().SetActive(false);
    panel->gameObject().SetActive(true);
    Settle();
    EXPECT_FALSE(PictureShown(panel));
    const std::string file = (scratch.Path() / "AppsPromotion" / "a.png").string();
    EXPECT_EQ(log.Count("Cannot read the picture " + file +
                        " (Picture refused before decoding: " + testing_support::kPictureBombRefusal + ")"),
              1);
    // The count stays at the one request of the first half: a refused file in the folder does not
    // lead to a new download.
    EXPECT_EQ(server.Requests("/full/a.png"), 1);
}

TEST_F(PanelTest, HostileIdsNameNoFileAndFetchNothing) {
    server.Serve("/full/x.png", PngText(Solid(2, 2, 9, 9, 9)), "image/png");
    for (const char* id : {"../../escape", "/tmp/escape", "a/b", "..", ""}) {
        auto record = App("x", "X", 1, server.Url(""));
        // Only the id is replaced; the address still leads to a good picture. No request at the
        // end therefore shows that the id is checked before the fetch.
        record.id = id;
        Catalogue() = {record};
        platform::LogCapture log;
        auto* panel = Make<PanelPromotion>();
        Settle();
        EXPECT_FALSE(ButtonOn(panel)) << id;
        EXPECT_TRUE(log.Contains("Promotion picture skipped, the id cannot name a file: \"" + std::string(id) + "\""));
    }
    EXPECT_EQ(server.Requests("/full/x.png"), 0);
    // From the picture folder, "../../escape" climbs past AppsPromotion and the scratch folder and
    // would land beside the latter.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path().parent_path() / "escape.png"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/escape.png"));
}

TEST_F(PanelTest, APictureArrivingForARecordNoLongerShownIsCachedButNotShown) {
    server.Serve("/full/a.png", PngText(Solid(3, 3, 255, 0, 0)), "image/png");
    // The second record's picture fails on purpose, so a picture on the panel could only be the
    // late one of the first record.
    server.Serve("/full/b.png", "nope", "text/plain", 404);
    // Score 0 keeps b out of the first pick, so the panel starts on a. The later switch does not
    // leave such records out, and b is the only other one.
    Catalogue() = {App("a", "A", 1, server.Url("")), App("b", "B", 0, server.Url(""))};
    auto* panel = Make<PanelPromotion>();
    ASSERT_EQ(panel->appData.id, "a");
    // Switch before the first picture had a chance to arrive.
    panel->timeOutApp = 0;
    Frames(1);
    ASSERT_EQ(panel->appData.id, "b");
    Settle();
    EXPECT_FALSE(PictureShown(panel));
    EXPECT_FALSE(ButtonOn(panel));
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "AppsPromotion" / "a.png"));
}

TEST_F(PanelTest, ItsContentComesOnWithTheFirstRecordOnly) {
    // Made switched off, so that content can be assigned before the first set-up.
    auto* panel = Make<AppPromotionController>(false);
    auto* content = world.CreateObject("Content", &panel->transform());
    content->SetActive(false);
    panel->content = content;
    panel->gameObject().SetActive(true);
    Frames(5);
    EXPECT_FALSE(content->activeSelf());
    // Two records, because a single one arriving late is not shown.
    Catalogue() = {App("a", "A", 1), App("b", "B", 1)};
    Frames(1);
    EXPECT_TRUE(content->activeSelf());
}

TEST_F(PanelTest, CloseSwitchesTheLargePanelOff) {
    Catalogue() = {App("a", "A", 1)};
    auto* panel = Make<PanelPromotion>();
    panel->Close();
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(PanelTest, PromotionTimerSwitchesItsObjectOnOnceAndNeverOff) {
    // The timer adds its own delay to this start time: 2 + 3 = 5 s, so the object is off at 4.9 s
    // and on at 5.1 s.
    Context::timeStartGame = 2;
    auto* target = world.CreateObject("Promotion");
    target->SetActive(false);
    auto* timer = world.CreateObject("Timer")->AddComponent<LoadAppController>();
    timer->timeToShowAppPromotion = 3;
    timer->app = target;
    Seconds(4.9);
    EXPECT_FALSE(target->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(timer->isLoadApp);
    // Switched off by hand after the timer has done its work. It must stay off, or the player
    // could not close the promotion for good.
    target->SetActive(false);
    Seconds(2);
    EXPECT_FALSE(target->activeSelf());
}

}  // namespace
