/*
 * Fills a row of promotional items from a downloaded XML list and brings each one in once its
 * picture arrives. Start requests the list, OnList hands entries to the items by position, and
 * each item then runs its own picture request, whose callback sizes the object, enables taps and
 * starts the appear effect. Callbacks hold a Ref and test it, because a request may finish after
 * its owner has gone. Each owner keeps its request id for cancelling, with 0 meaning that none is
 * pending.
 */
#include "promotion/MoreGame.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "promotion/MoreGameList.h"
#include "promotion/PromotionWeb.h"
#include "settings/DataManager.h"

namespace {
constexpr float kAppearSeconds = 0.3f;
}

void MoreGameItem::Awake() {
    // PlayerAnimation fades from whatever colour the image has at that moment, so this zero alpha
    // is what makes the first picture fade in.
    if (auto* image = gameObject().GetComponent<platform::Image>()) image->color = {0, 0, 0, 0};
    if (auto* button = gameObject().GetComponent<platform::Button>()) {
        button->interactable = false;
        platform::Ref<MoreGameItem> self(this);
        button->AddListener([self] {
            if (auto* item = self.Get()) item->OnClick();
        });
    }
}

void MoreGameItem::OnDestroy() {
    if (auto* web = world().Service<platform::HttpClient>(); web && _request) web->Cancel(_request);
}

void MoreGameItem::Init(std::string gameName, std::string gameLink, std::string imgLink) {
    _gameName = std::move(gameName);
    _gameLink = std::move(gameLink);
    _imgLink = std::move(imgLink);
    LoadImage();
}

void MoreGameItem::LoadImage() {
    platform::LogInfo("Moregame link: " + _imgLink);
    auto* web = world().Service<platform::HttpClient>();
    if (!web) {
        platform::LogWarning("Moregame picture not loaded (no network service): " + _imgLink);
        return;
    }
    // A repeated Init would otherwise leave two fetches racing, and the older picture could land
    // on top of the newer one.
    if (_request) web->Cancel(_request);
    platform::Ref<MoreGameItem> self(this);
    _request = promotion::FetchPicture(
        *web, _imgLink, "Moregame picture not loaded:", [self](const platform::HttpResult& result, bool ok) {
            auto* item = self.Get();
            if (!item) return;
            // Cleared before the success test, so that a failed fetch does not leave a finished id
            // behind for OnDestroy or LoadImage to cancel.
            item->_request = 0;
            if (!ok) return;
            auto* image = item->gameObject().GetComponent<platform::Image>();
            auto* rect = item->gameObject().GetComponent<platform::RectTransform>();
            if (!image || !rect) return;
            auto picture = std::make_shared<const platform::Picture>(*result.picture);
            platform::Vec2 size{static_cast<float>(picture->width), static_cast<float>(picture->height)};
            // The 1 in the minimum stops small pictures from being enlarged. With maxSize 360 x
            // 360, a 720 x 360 picture gets min(1, 0.5, 1) = 0.5 and becomes 360 x 180, while a
            // 100 x 50 one keeps its size.
            const float fit = std::min({1.0f, item->maxSize.x / size.x, item->maxSize.y / size.y});
            rect->pivot = {0, 0};
            rect->sizeDelta = {size.x * fit, size.y * fit};
            image->picture = std::move(picture);
            if (auto* button = item->gameObject().GetComponent<platform::Button>()) button->interactable = true;
            item->PlayerAnimation();
        });
}

void MoreGameItem::PlayerAnimation() {
    auto* image = gameObject().GetComponent<platform::Image>();
    if (!image) return;
    auto& tweens = world().Tweens();
    platform::Ref<platform::Image> target(image);
    tweens
        .Colour(
            gameObject(), [target] { return target ? target->color : platform::Color::White(); },
            [target](platform::Color c) {
                if (auto* i = target.Get()) i->color = c;
            },
            platform::Color::White(), kAppearSeconds)
        .SetRealTime();
    // Set before the tween is created so that the growth starts from half size; the real-time
    // setting keeps both effects independent of the game's time scale.
    transform().SetLocalScale({0.5f, 0.5f, 1});
    tweens.Scale(gameObject(), {1, 1, 1}, kAppearSeconds).SetRealTime();
}

void MoreGameItem::OnClick() {
    if (_gameLink.empty()) return;
    promotion::OpenPromotionLink(world(), _gameLink);
}

void MoreGame::Awake() {
    Instance = platform::Ref<MoreGame>(this);
    if (!transform().Parent()) world().DontDestroyOnLoad(&gameObject());
    // An address already set on the component wins over the setting.
    if (_url.empty()) _url = DataManager::MoreGameUrl();
}

void MoreGame::Start() {
    auto* web = world().Service<platform::HttpClient>();
    if (!web) {
        // Takes the same path as a failed download, so OnList alone decides what a failure does.
        OnList("no network service", "");
        return;
    }
    platform::Ref<MoreGame> self(this);
    _request = web->Get(
        _url,
        [self](const platform::HttpResult& result) {
            if (auto* list = self.Get()) {
                list->_request = 0;
                list->OnList(result.error, result.text);
            }
        },
        promotion::ListFetchOptions());
}

void MoreGame::OnDestroy() {
    if (auto* web = world().Service<platform::HttpClient>(); web && _request) web->Cancel(_request);
}

void MoreGame::OnList(const std::string& error, const std::string& body) {
    if (!error.empty()) {
        platform::LogInfo("Load moregame failed");
        gameObject().SetActive(false);
        return;
    }
    platform::LogInfo("Load moregame Successed");
    const auto entries = promotion::ReadMoreGameXml(body, 2);
    // The shorter of the two sequences sets the limit. An unset slot is skipped and its entry is
    // dropped, not moved on to the next slot.
    for (size_t i = 0; i < entries.size() && i < Moregames.size(); ++i)
        if (auto* item = Moregames[i].Get()) item->Init(entries[i].game, entries[i].link, entries[i].image);
}

// Switches off the items but not the list object itself, and does nothing when no list is alive.
void MoreGame::HideMoreGame() {
    auto* list = Instance.Get();
    if (!list) return;
    for (auto& item : list->Moregames)
        if (auto* i = item.Get()) i->gameObject().SetActive(false);
}
