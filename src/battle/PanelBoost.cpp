// PanelBoost: the draws and the arrow run.
//
// The reward action holds a weak handle to the panel: a video that ends after the battle scene
// was left finds no panel and draws nothing.
#include "battle/PanelBoost.h"

#include <algorithm>
#include <string>

#include "ads/RewardedVideo.h"
#include "battle/ItemBoost.h"
#include "battle/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/render/Animator.h"
#include "platform/ui/UI.h"
#include "settings/Context.h"
#include "settings/DataManager.h"

namespace {
constexpr float kUnavailableAlpha = 0.45f;

void PlayArrow(const platform::Ref<platform::GameObject>& arrow, const char* state) {
    if (auto* a = arrow.Get())
        if (auto* animator = a->GetComponent<platform::Animator>()) animator->Play(state);
}
}  // namespace

void PanelBoost::Start() {
    // Draws erase from this copy, so itemBoost keeps the full row.
    listItemBoost.assign(itemBoost.begin(), itemBoost.end());
    // The button listeners capture a weak handle rather than this, so a click after the panel is
    // gone does nothing.
    platform::Ref<PanelBoost> self(this);
    if (auto* b = buttonRandom.Get())
        b->AddListener([self] {
            if (auto* p = self.Get()) p->OnClickStartItem();
        });
    if (auto* b = buttonStart.Get())
        b->AddListener([self] {
            if (auto* p = self.Get()) p->OnClickStartGame();
        });
    count = max = DataManager::MAX_BOOST();
    RefreshCount();
    SetAvailable(buttonRandom, CanDraw());
    SetAvailable(buttonStart, true);
}

void PanelBoost::RefreshCount() {
    // A negative setting offers no draw; it reads as none rather than as a negative count.
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of `"(" + std::string&&`.
    if (auto* t = textCount.Get()) {
        std::string text = "(";
        text += std::to_string(std::max(count, 0));
        text += '/';
        text += std::to_string(std::max(max, 0));
        text += ')';
        t->text = std::move(text);
    }
}

// Both limits matter: with count 5 and a row of 4, the fourth win empties the list and ends the
// draws with count still 1.
bool PanelBoost::CanDraw() const { return count > 0 && !listItemBoost.empty(); }

void PanelBoost::SetAvailable(const platform::Ref<platform::Button>& button, bool on) {
    auto* b = button.Get();
    if (!b) return;
    b->interactable = on;
    if (auto* image = b->gameObject().GetComponent<platform::Image>()) image->color.a = on ? 1 : kUnavailableAlpha;
}

void PanelBoost::OnClickStartItem() {
    if (_drawing || !CanDraw()) return;
    // The count is not touched here: a draw is paid for in RandomItem, when the reward arrives.
    if (!_reward) {
        platform::Ref<PanelBoost> self(this);
        _reward = [self] {
            if (auto* p = self.Get()) p->RandomItem();
        };
    }
    RewardedVideo::PlayVideoAd(world(), _reward);
}

void PanelBoost::RandomItem() {
    // The conditions are tested again because the reward comes later than the click, and a draw
    // may have started or the last item gone meanwhile.
    if (_drawing || !CanDraw()) return;
    count -= 1;
    RefreshCount();
    // The bound is passed as kMaxMoves + 1 so that a run of 19 can come up.
    const int temp = world().Rng().Range(kMinMoves, kMaxMoves + 1);
    _drawing = true;
    SetAvailable(buttonStart, false);
    SetAvailable(buttonRandom, false);
    StartCoroutine(IERandom(temp));
}

platform::Co PanelBoost::IERandom(int temp) {
    // Repeats RandomItem's lock, since this coroutine is public and can be started without it.
    _drawing = true;
    SetAvailable(buttonStart, false);
    SetAvailable(buttonRandom, false);
    PlayArrow(arrow, "Arrow_Idle");
    for (int i = 0; i < temp; ++i) {
        co_await platform::WaitForSeconds(kStepSeconds);
        const int n = static_cast<int>(listItemBoost.size());
        auto* a = arrow.Get();
        ItemBoost* item = n > 0 ? listItemBoost[indexItem % n].Get() : nullptr;
        // Advances even when the arrow or item is missing, so the run keeps its length and the
        // winner does not depend on what could be shown.
        indexItem += 1;
        if (!a || !item) continue;
        a->SetActive(true);
        a->transform().SetParent(&item->transform(), false);
        if (auto* rect = a->GetComponent<platform::RectTransform>()) rect->anchoredPosition = {0, 0};
        a->transform().SetLocalPosition(offsetArrow);
    }
    if (const int n = static_cast<int>(listItemBoost.size()); n > 0 && indexItem > 0) {
        // indexItem already points one past the last stop, hence the - 1. With 4 items, a start at
        // 0 and 10 moves, the last stop is 9 % 4 = 1, and (10 - 1) % 4 gives the same item.
        const auto won = listItemBoost.begin() + (indexItem - 1) % n;
        if (auto* item = won->Get()) {
            item->Active();
            Won.push_back(item->idBoost);
        }
        // Erased even if the item's handle is empty; such an entry adds nothing to Won.
        listItemBoost.erase(won);
    }
    PlayArrow(arrow, "Arrow_Active");
    _drawing = false;
    // Must follow the erase, because CanDraw looks at the list that is left.
    SetAvailable(buttonRandom, CanDraw());
    SetAvailable(buttonStart, true);
}

void PanelBoost::OnClickStartGame() {
    if (_drawing) return;
    gameObject().SetActive(false);
    if (auto* battle = ManagerController::Instance.Get()) battle->CallStartGame();
}
