// The promotion in the real "State" scene against the maker's service on 127.0.0.1: a second
// start (the earlier run stored the catalogue, the chances at 1 and the list addresses) opens
// the large panel with a downloaded picture, the small panel shows and switches, taps open links
// through the OS bridge, the events reach the analytics, the lists fill, and a later start reads
// the cached pictures instead of downloading them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "frontend/ConfirmPopup.h"
#include "frontend/StartScreenController.h"
#include "makerservice/MakerArt.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/HttpRemoteConfig.h"
#include "platform/services/TestNotifications.h"
#include "platform/services/TestSocial.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "promotion/GetAppPromotion.h"
#include "promotion/MoreGame.h"
#include "promotion/MoreGame2.h"
#include "promotion/PromotionFixture.h"
#include "promotion/PromotionNotice.h"
#include "promotion/PromotionPanel.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

namespace {

using testing_support::PromotionFixture;

class StatePromotionTest : public PromotionFixture {
protected:
    StatePromotionTest() {
        world.SetService<platform::IRemoteConfig>(&remote);
        world.SetService<platform::ISocial>(&social);
        world.SetService<platform::INotifications>(&notifications);
        platform::EventSystem::Install(world);
    }
    ~StatePromotionTest() override { world.SetService<platform::IRemoteConfig>(nullptr); }

    // What a first run leaves in the store when the maker's service answered it.
    void AsAfterAnEarlierRun() {
        DataManager::SetIsFirstTimePlay(false);
        DataManager::SetPercentShowStart(1);
        DataManager::SetPercentShowCross(1);
        DataManager::SetAppPromotionData(maker.CatalogueJson());
        DataManager::SetMoreGameUrl(maker.XmlListUrl());
        DataManager::SetMoreGame2Url(maker.JsonListUrl());
    }
    // A new process opening "State": the start-up runs again.
    void StartAgain() {
        Context::IsInit = false;
        world.LoadSceneNow("State");
    }
    template <class T>
    T* Find(const char* name) {
        for (auto* o : world.FindAll(name))
            if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    bool Shown(PromotionPanel* p) { return p && p->icon && p->icon->picture && p->button && p->button->activeSelf(); }
    int PosterRequests() {
        int n = 0;
        for (auto& app : makerservice::MakerApps()) n += maker.Requests("/pictures/poster/" + app.id + ".png");
        return n;
    }

    platform::HttpRemoteConfig remote{maker.RemoteConfigUrl(), scratch.Path() / "remote-config.json"};
    platform::TestSocial social;
    platform::TestNotifications notifications;
};

TEST_F(StatePromotionTest, SecondStartShowsTheMakersAppsAndTheirLinksOpen) {
    AsAfterAnEarlierRun();
    DataManager::SetShowCross(1);
    platform::LogCapture log;
    world.LoadSceneNow("State");

    auto* large = Find<PanelPromotion>("panelPromotion");
    ASSERT_NE(large, nullptr);
    ASSERT_TRUE(Pump([&] { return Shown(large); })) << "the large panel shows a downloaded picture";
    EXPECT_EQ(maker.Requests("/pictures/poster/" + large->appData.id + ".png"), 1);
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "AppsPromotion" / (large->appData.id + ".png")));
    EXPECT_EQ(large->textName->text, large->appData.name);

    // The remote parameters arrived and were stored, the list addresses among them.
    EXPECT_TRUE(Pump([&] { return log.Contains("Completed Fetch Data"); }));
    EXPECT_EQ(DataManager::MoreGameUrl(), maker.XmlListUrl());
    EXPECT_EQ(DataManager::MoreGame2Url(), maker.JsonListUrl());

    // The large panel's tap: the event with underscores, the link through the OS bridge.
    const std::string largeName = large->appData.name;
    ASSERT_TRUE(platform::EventSystem::Install(world).TapObject("buttonPromotion"));
    Frames(1);
    EXPECT_EQ(analytics.Count(PromotionPanel::EventName("CLICK_", largeName)), 1);
    EXPECT_NE(PromotionPanel::EventName("CLICK_", largeName).find('_', 6), std::string::npos) << largeName;
    ASSERT_EQ(os.OpenedUrls().size(), 1u);
    EXPECT_EQ(os.OpenedUrls()[0], large->appData.link);
    ASSERT_TRUE(platform::EventSystem::Install(world).TapObject("buttonClosePromotion"));
    Frames(1);
    EXPECT_FALSE(large->gameObject().activeSelf());

    // The small panel comes on with the promotion timer, shows a record and switches 30 s later.
    ASSERT_TRUE(Tap("buttonStart"));
    auto* small = Find<AppPromotionController>("AppPromotion");
    ASSERT_NE(small, nullptr);
    ASSERT_TRUE(Pump([&] { return Shown(small); }, 600));
    EXPECT_EQ(small->textName->text, "<color=yellow>Install</color>\n" + small->appData.name);
    const std::string first = small->appData.id;
    Seconds(29);
    EXPECT_EQ(small->appData.id, first);
    Seconds(1.5);
    EXPECT_NE(small->appData.id, first);
    EXPECT_EQ(GetAppPromotion::Instance(world).listAppData.back().id, first);
    ASSERT_TRUE(Pump([&] { return Shown(small); }));
    ASSERT_TRUE(platform::EventSystem::Install(world).TapObject("buttonAppPromotion"));
    Frames(1);
    EXPECT_EQ(os.OpenedUrls().back(), small->appData.link);
    for (auto& e : analytics.Events()) EXPECT_TRUE(e.rfind("SHOW_", 0) == 0 || e.rfind("CLICK_", 0) == 0) << e;
    EXPECT_GE(analytics.Count(PromotionPanel::EventName("SHOW_", largeName)), 1);

    // The two-item list filled and its items open their links.
    auto* list = MoreGame::Instance.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Pump([&] {
        return std::all_of(list->Moregames.begin(), list->Moregames.end(), [](auto& item) {
            return item->gameObject().template GetComponent<platform::Image>()->picture != nullptr;
        });
    }));
    Seconds(0.4);
    ASSERT_TRUE(platform::EventSystem::Install(world).TapObject("MoreGameItem2"));
    Frames(1);
    EXPECT_EQ(os.OpenedUrls().back(), maker.BaseUrl() + "/apps/cloud-kite");

    // "More games" opens the three-picture panel, which fills, and a picture opens its game.
    ASSERT_TRUE(platform::EventSystem::Install(world).TapObject("buttonMoreGames"));
    auto* panel = Find<MoreGame2>("panelMoreGames");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Pump([&] {
        return std::all_of(panel->MoreGameItemsUi.begin(), panel->MoreGameItemsUi.end(),
                           [](auto& p) { return p->picture != nullptr; });
    }));
    Seconds(0.4);
    ASSERT_TRUE(platform::EventSystem::Install(world).TapObject("MoreGamePicture3"));
    Frames(1);
    EXPECT_EQ(os.OpenedUrls().back(), maker.BaseUrl() + "/apps/brass-beetle");
    ASSERT_TRUE(platform::EventSystem::Install(world).TapObject("buttonCloseMoreGames"));
    Frames(1);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

// The large panel by keys alone: the focus starts on its close, the back key or Enter closes it,
// and the focus goes back to START, so the next Enter starts and never asks to quit.
TEST_F(StatePromotionTest, ClosedByKeysTheLargePanelGivesTheFocusBackToStart) {
    AsAfterAnEarlierRun();
    world.LoadSceneNow("State");
    auto* large = Find<PanelPromotion>("panelPromotion");
    ASSERT_NE(large, nullptr);
    ASSERT_TRUE(Pump([&] { return Shown(large); }));
    auto& events = platform::EventSystem::Install(world);
    auto focused = [&] { return events.Focused() ? events.Focused()->gameObject().name : ""; };
    auto press = [&](platform::Key key) {
        world.InputState().QueueKey(key, true);
        Frames(1);
        world.InputState().QueueKey(key, false);
        Frames(1);
    };
    EXPECT_EQ(focused(), "buttonClosePromotion");
    press(platform::Key::Enter);
    EXPECT_FALSE(large->gameObject().activeSelf());
    EXPECT_EQ(focused(), "buttonStart");
    press(platform::Key::Enter);
    EXPECT_EQ(ConfirmPopup::CurrentPopup(), nullptr) << "no question to quit";
    EXPECT_FALSE(Find<StartScreenController>("StartScreen")->IsOverlayShown()) << "START was pressed";
    EXPECT_EQ(os.OpenedUrls().size(), 0u);
}

TEST_F(StatePromotionTest, ALaterStartReadsCachedPicturesWithoutDownloadingThem) {
    AsAfterAnEarlierRun();
    world.LoadSceneNow("State");
    auto* large = Find<PanelPromotion>("panelPromotion");
    ASSERT_TRUE(Pump([&] { return Shown(large); }));
    // Let the large panel go round every app, so each picture is in the folder.
    const size_t apps = GetAppPromotion::Instance(world).listAppData.size();
    for (size_t i = 0; i < apps * 2; ++i) {
        Seconds(30.5);
        ASSERT_TRUE(Pump([&] { return Shown(large); }));
    }
    for (auto& app : makerservice::MakerApps())
        ASSERT_TRUE(std::filesystem::exists(scratch.Path() / "AppsPromotion" / (app.id + ".png"))) << app.id;
    const int posters = PosterRequests();
    EXPECT_EQ(posters, static_cast<int>(apps));

    platform::LogCapture log;
    StartAgain();
    large = Find<PanelPromotion>("panelPromotion");
    ASSERT_TRUE(Pump([&] { return Shown(large); }));
    Settle();
    EXPECT_EQ(PosterRequests(), posters);
    EXPECT_TRUE(log.Contains("file:///" + scratch.Path().string() + "/AppsPromotion/" + large->appData.id + ".png"));
}

TEST_F(StatePromotionTest, WithoutListAddressesTheListsShowNothing) {
    // No service set up: no remote configuration brings the addresses either.
    world.SetService<platform::IRemoteConfig>(nullptr);
    DataManager::SetIsFirstTimePlay(false);
    platform::LogCapture log;
    world.LoadSceneNow("State");
    Settle();
    EXPECT_TRUE(log.Contains("Load moregame failed"));
    ASSERT_TRUE(Tap("buttonStart"));
    // "More games" is not offered: its panel could only stay empty.
    auto* moreGames = world.FindAll("buttonMoreGames").front();
    EXPECT_FALSE(moreGames->activeSelf());
    EXPECT_FALSE(platform::EventSystem::Install(world).TapObject("buttonMoreGames"));
    EXPECT_EQ(maker.Requests("/service/mobile/getlistimageitem"), 0);
    // An address arriving while the picker is up (the remote configuration) brings it on.
    DataManager::SetMoreGame2Url(maker.JsonListUrl());
    Frames(1);
    EXPECT_TRUE(moreGames->activeSelf());
}

TEST_F(StatePromotionTest, AFailedListSaysNotAvailableNowAndShowsNoEmptyTiles) {
    world.SetService<platform::IRemoteConfig>(nullptr);
    DataManager::SetIsFirstTimePlay(false);
    server.Serve("/list", "gone", "text/plain", 500);
    DataManager::SetMoreGame2Url(server.Url("/list"));
    world.LoadSceneNow("State");
    Settle();
    ASSERT_TRUE(Tap("buttonStart"));
    ASSERT_TRUE(platform::EventSystem::Install(world).TapObject("buttonMoreGames"));
    Settle();
    auto* panel = Find<MoreGame2>("panelMoreGames");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->textStatus->text, "Not available now");
    for (auto& tile : panel->tiles) EXPECT_FALSE(tile->activeSelf());
    // The list back (at the maker's address): the next opening fetches, and the tiles show
    // with their pictures.
    ASSERT_TRUE(platform::EventSystem::Install(world).TapObject("buttonCloseMoreGames"));
    Frames(1);
    panel->_moregamelink = maker.JsonListUrl();
    ASSERT_TRUE(platform::EventSystem::Install(world).TapObject("buttonMoreGames"));
    ASSERT_TRUE(Pump([&] {
        return std::all_of(panel->tiles.begin(), panel->tiles.end(), [](auto& t) { return t->activeSelf(); });
    }));
    EXPECT_EQ(panel->textStatus->text, "");
}

TEST_F(StatePromotionTest, TheLargePanelCoversNothingUntilItsPictureShows) {
    AsAfterAnEarlierRun();
    // The catalogue's large pictures cannot be had: every poster answers 404.
    std::string catalogue = maker.CatalogueJson();
    for (size_t at; (at = catalogue.find("/pictures/poster/")) != std::string::npos;)
        catalogue.replace(at, 17, "/pictures/nothing/");
    DataManager::SetAppPromotionData(catalogue);
    server.Serve("/config", R"({"PercentShowStart": 1, "PercentShowCross": 1})");
    platform::HttpRemoteConfig chances{server.Url("/config"), scratch.Path() / "chances.json"};
    world.SetService<platform::IRemoteConfig>(&chances);
    analytics.Clear();
    world.LoadSceneNow("State");
    Seconds(0.4);
    Settle();
    auto* large = Find<PanelPromotion>("panelPromotion");
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(large->gameObject().activeSelf()) << "the roll and the record's set-up stay as they were";
    EXPECT_EQ(analytics.Count(PromotionPanel::EventName("SHOW_", large->appData.name)), 1);
    EXPECT_FALSE(large->content->activeInHierarchy()) << "no white box over the start screen";
    EXPECT_FALSE(world.FindAll("buttonClosePromotion").front()->activeInHierarchy());
    ASSERT_TRUE(Tap("buttonStart")) << "the start screen beneath takes the taps";
}

TEST_F(StatePromotionTest, ALinkThatCannotBeOpenedSaysSoAndStillCountsTheClick) {
    AsAfterAnEarlierRun();
    os.script.openUrlSucceeds = false;  // no opener installed
    world.LoadSceneNow("State");
    auto* large = Find<PanelPromotion>("panelPromotion");
    ASSERT_TRUE(Pump([&] { return Shown(large); }));
    const std::string name = large->appData.name;
    ASSERT_TRUE(platform::EventSystem::Install(world).TapObject("buttonPromotion"));
    Frames(1);
    EXPECT_EQ(analytics.Count(PromotionPanel::EventName("CLICK_", name)), 1);
    auto* popup = world.FindObjectOfType<ConfirmPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->textMessage->text, PromotionNotice::kLinkNotOpened);
    EXPECT_EQ(popup->ShownCaptions(), (std::vector<std::string>{"OK"}));
}

}  // namespace
