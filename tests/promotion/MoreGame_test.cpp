/*
 * Runs the two-item list (MoreGame, fed by XML) and the three-picture panel (MoreGame2, fed by
 * JSON) from the stored address to the opened link. MakeList and MakePanel store the address in
 * DataManager and then build the objects, and the fetch follows once the component is running.
 * Pump or Settle then alternates frames with waiting for the network, since a picture can be
 * requested only after its list has arrived. Results are read from the components, the captured
 * log, the servers' request counts and the addresses the recording OS bridge was asked to open.
 */
#include "promotion/MoreGame.h"

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "promotion/MoreGame2.h"
#include "promotion/PromotionFixture.h"
#include "settings/DataManager.h"

namespace {

using testing_support::PromotionFixture;

class MoreGameTest : public PromotionFixture {
protected:
    // Made at the first call and shared by everything the test builds afterwards.
    platform::Transform& Canvas() {
        if (!_canvas) {
            _canvas = world.CreateObject("Canvas");
            _canvas->AddComponent<platform::Canvas>();
        }
        return _canvas->transform();
    }
    // A stand-alone object with the picture and button an item works on; the test adds the
    // MoreGameItem itself, so no list is involved.
    platform::GameObject* Picture(const std::string& name) {
        auto* o = world.CreateObject(name, &Canvas());
        o->AddComponent<platform::RectTransform>()->Place({0, 0}, {10, 10}, {100, 50});
        o->AddComponent<platform::Image>();
        o->AddComponent<platform::Button>();
        return o;
    }
    // The two-item list with its two items; its start (the fetch) runs with the next frame.
    MoreGame* MakeList(const std::string& url) {
        // Stored before the list exists, so the address is in place whenever the component reads
        // it.
        DataManager::SetMoreGameUrl(url);
        auto* root = world.CreateObject("MoreGame", &Canvas());
        root->AddComponent<platform::RectTransform>();
        auto* list = root->AddComponent<MoreGame>();
        for (int i = 0; i < 2; ++i) {
            auto* o = world.CreateObject("Item", &root->transform());
            o->AddComponent<platform::RectTransform>()->Place({0, 0}, {10, 10}, {100, 50});
            o->AddComponent<platform::Image>();
            o->AddComponent<platform::Button>();
            auto* item = o->AddComponent<MoreGameItem>();
            // The largest size a picture may take; bigger ones are scaled down to fit.
            item->maxSize = {240, 96};
            list->Moregames.push_back(item);
        }
        return list;
    }
    MoreGame2* MakePanel(const std::string& url, bool active = true) {
        DataManager::SetMoreGame2Url(url);
        auto* root = world.CreateObject("Panel", &Canvas());
        root->AddComponent<platform::RectTransform>();
        // Switched off before the component is added, so the panel's first activation comes only
        // after all three pictures are in MoreGameItemsUi.
        root->SetActive(false);
        auto* panel = root->AddComponent<MoreGame2>();
        for (int k = 0; k < 3; ++k) {
            auto* o = world.CreateObject("Picture", &root->transform());
            o->AddComponent<platform::RectTransform>();
            panel->MoreGameItemsUi.push_back(o->AddComponent<platform::Image>());
            o->AddComponent<platform::Button>();
        }
        if (active) root->SetActive(true);
        return panel;
    }
    static platform::Image* ImageOf(const platform::Ref<MoreGameItem>& item) {
        return item->gameObject().GetComponent<platform::Image>();
    }
    static platform::Button* ButtonOf(platform::Component& c) {
        return c.gameObject().GetComponent<platform::Button>();
    }

    platform::GameObject* _canvas = nullptr;
};

TEST_F(MoreGameTest, TwoItemListFillsFromTheXmlListAndAppearsOnRealTime) {
    platform::LogCapture log;
    auto* list = MakeList(maker.XmlListUrl());
    EXPECT_EQ(MoreGame::Instance.Get(), list);
    // No frame has run yet: an item is transparent from its creation, so an empty picture is not
    // seen while the list loads.
    EXPECT_EQ(ImageOf(list->Moregames[0])->color, (platform::Color{0, 0, 0, 0}));
    ASSERT_TRUE(Pump([&] {
        return ImageOf(list->Moregames[0])->picture != nullptr && ImageOf(list->Moregames[1])->picture != nullptr;
    }));
    EXPECT_TRUE(log.Contains("Load moregame Successed"));
    EXPECT_TRUE(log.Contains("Moregame link: " + maker.BaseUrl() + "/pictures/banner/pebble-garden.png"));
    auto& first = *list->Moregames[0];
    EXPECT_EQ(first._gameName, "Pebble Garden");
    EXPECT_EQ(first._gameLink, maker.BaseUrl() + "/apps/pebble-garden");
    EXPECT_EQ(list->Moregames[1]->_gameName, "Cloud Kite");
    // The picture's own pixel size, pivot at the lower-left corner.
    auto* rect = first.gameObject().GetComponent<platform::RectTransform>();
    EXPECT_EQ(rect->sizeDelta, (platform::Vec2{240, 96}));
    EXPECT_EQ(rect->pivot, (platform::Vec2{0, 0}));

    // The appear effect runs on real time: a paused game does not hold it.
    world.SetTimeScale(0);
    // Time scale is 0, so an effect on game time would still stand at its start after these 0.35
    // s.
    Seconds(0.35);
    EXPECT_EQ(ImageOf(list->Moregames[0])->color, platform::Color::White());
    EXPECT_EQ(first.transform().LocalScale(), (platform::Vec3{1, 1, 1}));

    ButtonOf(first)->Click();
    EXPECT_EQ(os.OpenedUrls(), std::vector<std::string>{maker.BaseUrl() + "/apps/pebble-garden"});
}

TEST_F(MoreGameTest, AppearEffectStartsAtHalfSizeAndTransparent) {
    auto* o = Picture("Item");
    auto* item = o->AddComponent<MoreGameItem>();
    // One frame lets the item start before the effect is set off by hand.
    Frames(1);
    item->PlayerAnimation();
    // Only width and height are halved; the depth scale stays 1.
    EXPECT_EQ(item->transform().LocalScale(), (platform::Vec3{0.5f, 0.5f, 1}));
    Seconds(0.15);
    const auto mid = o->GetComponent<platform::Image>()->color;
    // The bounds are wide so that the check asks for a fade in progress, not for an exact value
    // that would depend on the frame length.
    EXPECT_GT(mid.a, 0.2f);
    EXPECT_LT(mid.a, 0.8f);
}

// With no address there is nothing to request, and the list ends as it does after a failed fetch:
// its object is off.
TEST_F(MoreGameTest, WithoutAnAddressTheListSwitchesItselfOff) {
    platform::LogCapture log;
    auto* list = MakeList("");
    Settle();
    EXPECT_TRUE(log.Contains("Load moregame failed"));
    EXPECT_FALSE(list->gameObject().activeSelf());
    EXPECT_EQ(ImageOf(list->Moregames[0])->picture, nullptr);
}

TEST_F(MoreGameTest, AFailedListFetchSwitchesTheListOffForGood) {
    server.Serve("/share", "down", "text/plain", 503);
    auto* list = MakeList(server.Url("/share"));
    Settle();
    EXPECT_FALSE(list->gameObject().activeSelf());
    // Switching the object on again must not start another fetch, so the request count stays at 1.
    // The three-picture panel behaves differently and does retry.
    list->gameObject().SetActive(true);
    Settle();
    EXPECT_EQ(server.Requests("/share"), 1);
}

// The call comes before any frame has run, so it must work on items whose list has not started
// fetching.
TEST_F(MoreGameTest, HideMoreGameSwitchesEveryItemOff) {
    auto* list = MakeList(maker.XmlListUrl());
    MoreGame::HideMoreGame();
    for (auto& item : list->Moregames) EXPECT_FALSE(item->gameObject().activeSelf());
}

TEST_F(MoreGameTest, BadPicturesLeaveTheItemAsItWasWithOneLine) {
    // "/text" answers with something that is no picture, and "/gone" is not served at all, which
    // gives a 404.
    server.Serve("/list",
                 "<r><l><item><game>G1</game><link>https://maker.test/1</link><image>" + server.Url("/text") +
                     "</image></item><item><game>G2</game><link>https://maker.test/2</link><image>" +
                     server.Url("/gone") + "</image></item></l></r>",
                 "application/xml");
    server.Serve("/text", "not a picture at all");
    auto* list = MakeList(server.Url("/list"));
    platform::LogCapture log;
    // The first call brings in the list, the second covers the picture requests that the list's
    // arrival sets off.
    Settle();
    Settle();
    for (auto& item : list->Moregames) {
        EXPECT_EQ(ImageOf(item)->picture, nullptr);
        EXPECT_EQ(ImageOf(item)->color, (platform::Color{0, 0, 0, 0}));
        // The button stays disabled until its picture is there, so the click below must open
        // nothing although the item already has a link.
        EXPECT_FALSE(ButtonOf(*item)->interactable);
        ButtonOf(*item)->Click();
    }
    EXPECT_EQ(log.Count("Moregame picture not loaded: " + server.Url("/text") + " (not a picture)"), 1);
    EXPECT_EQ(log.Count("Moregame picture not loaded: " + server.Url("/gone") + " (HTTP 404)"), 1);
    EXPECT_TRUE(os.OpenedUrls().empty());
}

TEST_F(MoreGameTest, AHugePictureIsScaledDownToTheItemsLargestSize) {
    server.Serve("/big.png", PngText(Solid(1200, 200, 5, 5, 5)), "image/png");
    auto* o = Picture("Item");
    auto* item = o->AddComponent<MoreGameItem>();
    item->maxSize = {240, 96};
    Frames(1);
    // Init is called directly with the three texts a list entry would supply.
    item->Init("Big", "https://maker.test/big", server.Url("/big.png"));
    ASSERT_TRUE(Pump([&] { return o->GetComponent<platform::Image>()->picture != nullptr; }));
    // The width allows 240 / 1200 = 0.2 and the height 96 / 200 = 0.48. The smaller factor is used
    // for both sides to keep the proportions: 1200 x 0.2 = 240 and 200 x 0.2 = 40.
    EXPECT_EQ(o->GetComponent<platform::RectTransform>()->sizeDelta, (platform::Vec2{240, 40}));
}

TEST_F(MoreGameTest, ThreePicturePanelFillsLinksAndPicturesAndStoresTheList) {
    platform::LogCapture log;
    auto* panel = MakePanel(maker.JsonListUrl());
    // All three pictures must be there, as they arrive separately and in no fixed order.
    ASSERT_TRUE(Pump([&] {
        for (auto& p : panel->MoreGameItemsUi)
            if (!p->picture) return false;
        return true;
    }));
    EXPECT_EQ(panel->MoregameInfor,
              (std::vector<std::string>{maker.BaseUrl() + "/apps/lantern-post", maker.BaseUrl() + "/apps/cloud-kite",
                                        maker.BaseUrl() + "/apps/brass-beetle"}));
    EXPECT_TRUE(log.Contains("3"));
    EXPECT_TRUE(log.Contains(maker.BaseUrl() + "/pictures/tile/lantern-post.png"));
    // The list's own text is kept under this key, so looking for one of its member names is enough
    // to show it was stored.
    EXPECT_NE(DataManager::GetString("moregame").find("list_advertise"), std::string::npos);
    EXPECT_TRUE(panel->_isLoaded);
    world.SetTimeScale(0);
    Seconds(0.35);
    EXPECT_EQ(panel->MoreGameItemsUi[2]->color, platform::Color::White());

    // Button and link go together by position: the second button opens the second entry of
    // MoregameInfor.
    ButtonOf(*panel->MoreGameItemsUi[1])->Click();
    EXPECT_EQ(os.OpenedUrls(), std::vector<std::string>{maker.BaseUrl() + "/apps/cloud-kite"});
    panel->OnButtonQuitClick();
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

// A failed fetch leaves _isLoaded false, and this is what allows the next activation to ask again.
TEST_F(MoreGameTest, AFailedListFetchIsRetriedAtTheNextActivationWithTheTapActionsGivenOnce) {
    server.Serve("/list", "busy", "text/plain", 500);
    auto* panel = MakePanel(server.Url("/list"));
    // A tap before anything was loaded does nothing.
    ButtonOf(*panel->MoreGameItemsUi[0])->Click();
    Settle();
    EXPECT_FALSE(panel->_isLoaded);
    EXPECT_TRUE(panel->MoregameInfor.empty());

    // Replaces the earlier answer for the same path, so the panel's stored address stays valid.
    server.Serve("/list",
                 R"({"data": {"list_advertise": [{"link_advertise": "https://maker.test/one",
                 "image_advertise": ")" +
                     server.Url("/one.png") + R"("}]}})",
                 "application/json");
    server.Serve("/one.png", PngText(Solid(6, 6, 0, 200, 0)), "image/png");
    // Off and on again counts as a new activation, which starts the second request.
    panel->gameObject().SetActive(false);
    panel->gameObject().SetActive(true);
    ASSERT_TRUE(Pump([&] { return panel->MoreGameItemsUi[0]->picture != nullptr; }));
    EXPECT_EQ(server.Requests("/list"), 2);
    EXPECT_TRUE(panel->_isLoaded);
    ButtonOf(*panel->MoreGameItemsUi[0])->Click();
    // Exactly one address after two activations: had the tap action been added each time, this
    // click would have opened the link twice.
    EXPECT_EQ(os.OpenedUrls(), std::vector<std::string>{"https://maker.test/one"});

    // Loaded: a further activation fetches nothing.
    panel->gameObject().SetActive(false);
    panel->gameObject().SetActive(true);
    Settle();
    EXPECT_EQ(server.Requests("/list"), 2);
}

// The JSON reader fills the missing third entry with empty texts, so the panel holds an empty link
// and tries an empty picture address.
TEST_F(MoreGameTest, AListOfTwoGivesAnEmptyThirdLinkAndAFailedThirdPicture) {
    server.Serve("/list",
                 R"({"data": {"list_advertise": [
        {"link_advertise": "https://maker.test/1", "image_advertise": ")" +
                     server.Url("/1.png") + R"("},
        {"link_advertise": "https://maker.test/2", "image_advertise": ")" +
                     server.Url("/2.png") + R"("}]}})",
                 "application/json");
    server.Serve("/1.png", PngText(Solid(6, 6, 0, 0, 200)), "image/png");
    server.Serve("/2.png", PngText(Solid(6, 6, 0, 0, 200)), "image/png");
    platform::LogCapture log;
    auto* panel = MakePanel(server.Url("/list"));
    ASSERT_TRUE(Pump([&] {
        return panel->MoreGameItemsUi[0]->picture != nullptr && panel->MoreGameItemsUi[1]->picture != nullptr;
    }));
    // The condition above watches the first two pictures only; this gives the third time to report
    // its failure.
    Settle();
    EXPECT_EQ(panel->MoregameInfor, (std::vector<std::string>{"https://maker.test/1", "https://maker.test/2", ""}));
    EXPECT_EQ(panel->MoreGameItemsUi[2]->picture, nullptr);
    EXPECT_TRUE(log.Contains("2"));
    // The address is empty, which is why two spaces stand before the bracket.
    EXPECT_EQ(log.Count("Moregame picture not loaded:  (Unsupported address (only http and https are fetched): )"), 1);
    ButtonOf(*panel->MoreGameItemsUi[2])->Click();
    EXPECT_TRUE(os.OpenedUrls().empty());
}

TEST_F(MoreGameTest, AMalformedListKeepsWhatThePanelHad) {
    // The text breaks off inside the first element, although the transfer itself succeeds.
    server.Serve("/list", R"({"data": {"list_advertise": [{"link_advertise": "https://maker.test/1",)",
                 "application/json");
    auto* panel = MakePanel(server.Url("/list"));
    // Set before a frame has run and so before the answer can arrive, which lets the test see
    // whether the answer overwrites it.
    panel->MoregameInfor = {"https://maker.test/earlier"};
    Settle();
    EXPECT_EQ(panel->MoregameInfor, std::vector<std::string>{"https://maker.test/earlier"});
    // An answer that arrives counts as loaded even when it cannot be read; of the outcomes tested
    // here, a failed request and a missing address leave the flag false.
    EXPECT_TRUE(panel->_isLoaded);
}

TEST_F(MoreGameTest, WithoutAnAddressThePanelShowsNothing) {
    auto* panel = MakePanel("");
    Settle();
    EXPECT_FALSE(panel->_isLoaded);
    for (auto& p : panel->MoreGameItemsUi) EXPECT_EQ(p->picture, nullptr);
    EXPECT_TRUE(panel->MoregameInfor.empty());
}

}  // namespace
