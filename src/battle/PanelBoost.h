// PanelBoost: the boost panel before play — a row of boost items, each a gift kind; each draw
// is paid for by a rewarded video and runs an arrow along the items until it stops on one.
//
// Guarantees:
// - count = max = "MAX_BOOST" when the panel starts; the label "(count/max)" changes as soon as
//   a video's reward arrives, before the arrow stops.
// - A draw makes 10..19 arrow moves 0.1 s (game time) apart over the items still drawable, going
//   on cyclically from where the previous draw stopped; the item it stops on is won and leaves
//   the drawable list, so no item is won twice.
// - While the arrow runs both buttons are unavailable. buttonRandom is available only while a
//   draw is left (count > 0) and an item is left to draw: a "MAX_BOOST" larger than the row, 0
//   or negative never offers a draw that cannot happen; a reward arriving then does nothing.
// - Won gift kinds are kept in Won, in the order won, for the trace.
// Assumes: the scene builder sets the fields; the arrow has an Animator with the states
// "Arrow_Idle" and "Arrow_Active".
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
class Text;
class Button;
}  // namespace platform

class ItemBoost;

class PanelBoost : public platform::Component {
public:
    static constexpr float kStepSeconds = 0.1f;
    // Arrow moves of one draw: 10 to 19.
    static constexpr int kMinMoves = 10;
    static constexpr int kMaxMoves = 19;

    std::vector<platform::Ref<ItemBoost>> itemBoost;
    std::vector<platform::Ref<ItemBoost>> listItemBoost;
    int indexItem = 0;
    platform::Ref<platform::GameObject> arrow;
    // The arrow's local position under the item it points at.
    platform::Vec3 offsetArrow{};
    platform::Ref<platform::Text> textCount;
    int count = 0;
    int max = 0;
    platform::Ref<platform::Button> buttonRandom;
    platform::Ref<platform::Button> buttonStart;
    // Gift kinds won, in the order won.
    std::vector<int> Won;

    void Start() override;
    // buttonRandom: a rewarded video, then a draw.
    void OnClickStartItem();
    // The video's reward: one draw.
    void RandomItem();
    platform::Co IERandom(int temp);
    // buttonStart: hides the panel and starts the level.
    void OnClickStartGame();
    bool IsDrawing() const { return _drawing; }

private:
    void RefreshCount();
    bool CanDraw() const;
    void SetAvailable(const platform::Ref<platform::Button>& button, bool on);
    bool _drawing = false;
    // The reward action, made once and reused.
    std::function<void()> _reward;
};
