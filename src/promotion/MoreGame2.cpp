/*
 * Loads a JSON list of promoted games into a fixed set of pictures and opens the matching link
 * when one is tapped. OnEnable starts the load, OnList stores and parses the text, and LoadPicture
 * fetches each image. One index k ties together a picture, its tile, its link and its pending
 * request, so these sequences must stay in the same order. Awake has to run first, because it
 * sizes the request ids that LoadPicture indexes.
 */
#include "promotion/MoreGame2.h"

#include "platform/GameObject.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "promotion/MoreGameList.h"
#include "promotion/PromotionWeb.h"
#include "settings/DataManager.h"

namespace {
constexpr const char* kStoredList = "moregame";
constexpr float kAppearSeconds = 0.3f;
}  // namespace

void MoreGame2::Awake() {
    if (_moregamelink.empty()) _moregamelink = DataManager::MoreGame2Url();
    _pictureRequests.assign(kPictures, 0);
}

void MoreGame2::OnEnable() {
    if (_isLoaded) return;
    // Set before the load, because without a network service LoadMoregameData calls OnList at once
    // and clears the flag; setting it afterwards would block the retry at the next activation.
    _isLoaded = true;
    LoadMoregameData();
    if (_tapsGiven) return;
    // Kept apart from _isLoaded because a retry runs OnEnable's load again; adding the listeners a
    // second time would open the link twice for one tap.
    _tapsGiven = true;
    platform::Ref<MoreGame2> self(this);
    for (size_t k = 0; k < MoreGameItemsUi.size(); ++k) {
        auto* image = MoreGameItemsUi[k].Get();
        auto* button = image ? image->gameObject().GetComponent<platform::Button>() : nullptr;
        if (!button) continue;
        // Captures the index, not the link, since the list has usually not arrived yet;
        // OnPictureTapped looks the link up at the moment of the tap.
        button->AddListener([self, k] {
            if (auto* panel = self.Get()) panel->OnPictureTapped(k);
        });
    }
}

void MoreGame2::OnDestroy() {
    auto* web = world().Service<platform::HttpClient>();
    if (!web) return;
    if (_request) web->Cancel(_request);
    for (uint64_t id : _pictureRequests)
        if (id) web->Cancel(id);
}

void MoreGame2::LoadMoregameData() {
    ShowStatus(true);
    auto* web = world().Service<platform::HttpClient>();
    if (!web) {
        OnList("no network service", "");
        return;
    }
    if (_request) web->Cancel(_request);
    platform::Ref<MoreGame2> self(this);
    _request = web->Get(
        _moregamelink,
        [self](const platform::HttpResult& result) {
            if (auto* panel = self.Get()) {
                panel->_request = 0;
                panel->OnList(result.error, result.text);
            }
        },
        promotion::ListFetchOptions());
}

void MoreGame2::ShowStatus(bool available) {
    if (auto* t = textStatus.Get()) t->text = available ? "" : kNotAvailable;
}

void MoreGame2::OnList(const std::string& error, const std::string& body) {
    if (!error.empty()) {
        platform::LogWarning("Moregame list not loaded: " + error);
        ShowStatus(false);
        // Only this failure path reopens the way for another fetch; an unreadable list leaves the
        // flag set.
        _isLoaded = false;
        return;
    }
    DataManager::SetString(kStoredList, body);
    const std::string stored = DataManager::GetString(kStoredList);
    if (!stored.empty()) {
        const auto list = promotion::ReadMoreGame2Json(stored, kPictures);
        if (list.readable) {
            platform::LogInfo(std::to_string(list.declared));
            MoregameInfor.clear();
            for (size_t k = 0; k < list.entries.size(); ++k) {
                // Pushed even when the link is empty, so that position k here still belongs to
                // picture k.
                MoregameInfor.push_back(list.entries[k].link);
                LoadPicture(k, list.entries[k].image);
            }
        } else {
            platform::LogWarning("Moregame list not readable");
            ShowStatus(false);
        }
    }
    _isLoaded = true;
}

void MoreGame2::LoadPicture(size_t k, const std::string& url) {
    platform::LogInfo(url);
    auto* web = world().Service<platform::HttpClient>();
    // The list may hold more entries than the scene has pictures; the extra ones keep their link
    // but fetch nothing.
    if (!web || k >= MoreGameItemsUi.size()) return;
    if (_pictureRequests[k]) web->Cancel(_pictureRequests[k]);
    platform::Ref<MoreGame2> self(this);
    _pictureRequests[k] = promotion::FetchPicture(
        *web, url, "Moregame picture not loaded:", [self, k](const platform::HttpResult& result, bool ok) {
            auto* panel = self.Get();
            if (!panel) return;
            panel->_pictureRequests[k] = 0;
            auto* image = panel->MoreGameItemsUi[k].Get();
            if (!image || !ok) return;
            image->picture = std::make_shared<const platform::Picture>(*result.picture);
            image->preserveAspect = true;
            // White with zero alpha, so the fade changes opacity alone and does not tint the
            // picture on its way in.
            image->color = {1, 1, 1, 0};
            if (k < panel->tiles.size())
                if (auto* tile = panel->tiles[k].Get()) tile->SetActive(true);
            platform::Ref<platform::Image> target(image);
            panel->world()
                .Tweens()
                .Colour(
                    image->gameObject(), [target] { return target ? target->color : platform::Color::White(); },
                    [target](platform::Color c) {
                        if (auto* i = target.Get()) i->color = c;
                    },
                    platform::Color::White(), kAppearSeconds)
                .SetRealTime();
        });
}

void MoreGame2::OnPictureTapped(size_t k) {
    // Covers a tap before the list has arrived, and the third picture of a two-element list, whose
    // link reads as empty text.
    if (k >= MoregameInfor.size() || MoregameInfor[k].empty()) return;
    promotion::OpenPromotionLink(world(), MoregameInfor[k]);
}

// Pending requests carry on while the panel is off, and a loaded list is kept for the next
// activation.
void MoreGame2::OnButtonQuitClick() { gameObject().SetActive(false); }
