#include "bot/Autopilot.h"

#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "battle/ManagerController.h"
#include "battle/Vocabulary.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

namespace bot {
namespace {

namespace tag = battlefield::tag;

// The bot looks and decides every few frames: a step takes six.
constexpr int kThinkEvery = 3;
constexpr double kFrameSeconds = 1.0 / 60.0;
// A minute of frames without an input from the bot is a stall worth a warning.
constexpr long kStallFrames = 60 * 60;

// Rotation grows counterclockwise, and remainder folds it into -180..180 first: 270 becomes -90,
// which is Right. Exactly 45 counts as Up and exactly 135 as Down.
Dir FacingOf(float degrees) {
    float a = std::remainder(degrees, 360.0f);
    if (a > 45 && a < 135) return Dir::Left;
    if (a < -45 && a > -135) return Dir::Right;
    if (std::fabs(a) >= 135) return Dir::Down;
    return Dir::Up;
}

platform::Key KeyOf(Dir d) {
    switch (d) {
        case Dir::Up: return platform::Key::Up;
        case Dir::Down: return platform::Key::Down;
        case Dir::Left: return platform::Key::Left;
        default: return platform::Key::Right;
    }
}

// The popups, panels and buttons the bot looks for, each seen or not in one walk of the objects
// (a lookup by name walks them all, and a look asked for up to nine).
constexpr std::string_view kLookedFor[] = {"AdClose",       "AdInterstitial", "AdVideo",       "ConfirmPopup",
                                           "buttonNo",      "buttonClose",    "VideoAdsPopup", "WinPopup",
                                           "GameoverPopup", "PausePopup",     "PanelBoost"};
class OnScreen {
public:
    explicit OnScreen(const platform::World& world) {
        world.ForEachObject([&](const platform::GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (size_t i = 0; i < std::size(kLookedFor); ++i)
                if (o.name == kLookedFor[i]) _seen[i] = true;
        });
    }
    bool operator()(std::string_view name) const {
        for (size_t i = 0; i < std::size(kLookedFor); ++i)
            if (kLookedFor[i] == name) return _seen[i];
        return false;
    }

private:
    std::array<bool, std::size(kLookedFor)> _seen{};
};

}  // namespace

// The player's own tank, read alone: cheap enough for every frame.
std::optional<Anchor> PlayerAnchorNow() {
    ManagerController* battle = ManagerController::Instance.Get();
    auto* tank = battle ? battle->Player1.Get() : nullptr;
    if (!tank || !tank->gameObject().activeInHierarchy()) return std::nullopt;
    const float bs = battle->BlockSize;
    auto p = tank->gameObject().transform().Position();
    return BattleView::AnchorOf((p.x + battle->Margin.x + bs / 2) / bs, (-battle->Margin.y + bs / 2 - p.y) / bs);
}

BattleView ReadBattleView(platform::World& world) {
    BattleView view;
    ManagerController* battle = ManagerController::Instance.Get();
    if (!battle || world.ActiveScene() != "GameScene") return view;
    view.Resize(ManagerController::NumRow, ManagerController::NumCol);
    const float bs = battle->BlockSize;
    // The outer corner of cell (0, 0).
    const float x0 = -battle->Margin.x - bs / 2, y0 = -battle->Margin.y + bs / 2;
    auto toU = [&](float x) { return (x - x0) / bs; };
    auto toV = [&](float y) { return (y0 - y) / bs; };
    auto cellOf = [&](const platform::GameObject& o, int& r, int& c) {
        auto p = o.transform().Position();
        c = static_cast<int>(std::floor(toU(p.x)));
        r = static_cast<int>(std::floor(toV(p.y)));
    };
    auto boundsCells = [&](const platform::GameObject& o) -> CellRect {
        auto* box = o.GetComponent<platform::BoxCollider2D>();
        if (!box) return {};
        auto b = box->WorldBounds();
        return {static_cast<int>(std::floor(toV(b.yMax) + 0.01f)), static_cast<int>(std::floor(toU(b.xMin) + 0.01f)),
                static_cast<int>(std::ceil(toV(b.yMin) - 0.01f)) - 1,
                static_cast<int>(std::ceil(toU(b.xMax) - 0.01f)) - 1};
    };
    world.ForEachObject([&](platform::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const std::string& tag = o.tag;
        if (tag == tag::Untagged) return;
        int r = 0, c = 0;
        // Bricks first: a map has more of them than of everything else.
        if (tag == tag::Brick) {
            cellOf(o, r, c);
            view.Set(r, c, Tile::Brick);
        } else if (tag == tag::Tree) {
            cellOf(o, r, c);
            for (int dr = 0; dr < 2; ++dr)
                for (int dc = 0; dc < 2; ++dc) view.SetCover(r + dr, c + dc);
        } else if (tag == tag::Stone || tag == tag::Water) {
            cellOf(o, r, c);
            Tile t = tag == tag::Stone ? Tile::Steel : Tile::Water;
            for (int dr = 0; dr < 2; ++dr)
                for (int dc = 0; dc < 2; ++dc) view.Set(r + dr, c + dc, t);
        } else if (tag == tag::Border) {
            CellRect cells = boundsCells(o);
            for (int rr = cells.r0; rr <= cells.r1; ++rr)
                for (int cc = cells.c0; cc <= cells.c1; ++cc) view.Set(rr, cc, Tile::Steel);
        } else if (tag == tag::Castle) {
            view.castle = boundsCells(o);
        } else if (tag == tag::Enemy) {
            auto p = o.transform().Position();
            view.enemies.push_back({toU(p.x), toV(p.y), FacingOf(o.transform().Rotation())});
        } else if (tag == tag::EnemyBullet || tag == tag::PlayerBullet) {
            auto* body = o.GetComponent<platform::Rigidbody2D>();
            if (!body || (body->velocity.x == 0 && body->velocity.y == 0)) return;
            if (tag == tag::PlayerBullet) {
                ++view.playerShells;
                return;
            }
            auto p = o.transform().Position();
            view.enemyShells.push_back({toU(p.x), toV(p.y), body->velocity.x / bs, -body->velocity.y / bs});
        } else if (tag == tag::Gift) {
            auto p = o.transform().Position();
            view.gifts.push_back({toU(p.x), toV(p.y), Dir::Up});
        } else if (tag == tag::Player && o.GetComponent<platform::Rigidbody2D>()) {
            auto p = o.transform().Position();
            view.playerAlive = true;
            view.player.u = toU(p.x);
            view.player.v = toV(p.y);
            auto* look = o.FindChild("Body");
            view.player.facing = FacingOf(look ? look->transform().Rotation() : o.transform().Rotation());
            auto* shield = o.FindChild("Protect");
            view.shielded = shield && shield->activeInHierarchy();
        }
    });
    return view;
}

std::optional<Player> PlayerNamed(const std::string& name) {
    if (name == "expert") return Player::Expert;
    if (name == "human") return Player::Human;
    return std::nullopt;
}

Autopilot::Autopilot(Player player) {
    if (player == Player::Human) _human.emplace();
}

void Autopilot::Hold(platform::World& world, std::optional<Dir> dir) {
    if (dir == _held) return;
    auto& input = world.InputState();
    if (_held) input.QueueKey(KeyOf(*_held), false);
    if (dir) input.QueueKey(KeyOf(*dir), true);
    _held = dir;
    _lastInput = _frame;
}

bool Autopilot::PressButtons(platform::World& world) {
    // Taps wait for the last one to take effect (popups slide, scenes load).
    if (_frame - _lastTap < 30) return false;
    const char* target = nullptr;
    const OnScreen showing(world);
    if (showing("AdClose"))
        target = "AdClose";
    else if (showing("AdInterstitial") || showing("AdVideo"))
        return false;  // its close control comes a moment later; a tap now would open the ad
    else if (showing("ConfirmPopup"))
        // A question is declined (never quit), a notice acknowledged.
        target = showing("buttonNo") ? "buttonNo" : showing("buttonClose") ? "buttonClose" : "buttonYes";
    else if (showing("VideoAdsPopup"))
        target = "ButtonCancel";
    else if (showing("WinPopup"))
        target = "ButtonNext";
    else if (showing("GameoverPopup"))
        target = "ButtonRestart";
    else if (showing("PausePopup"))
        target = "ButtonResume";
    else if (showing("PanelBoost"))
        target = "buttonStart";
    else if (world.ActiveScene() == "State") {
        // Enter presses the focus: START on the start screen, the close of a promotion panel over
        // it, then the stage the picker opens on (the highest unlocked).
        world.InputState().QueueKey(platform::Key::Enter, true);
        _enterDown = true;
        _lastTap = _lastInput = _frame;
        return true;
    }
    if (!target) return false;
    auto* object = world.Find(target);
    auto* button = object ? object->GetComponent<platform::Button>() : nullptr;
    if (button && !button->IsInteractable()) return false;
    if (!platform::EventSystem::Install(world).TapObject(target)) return false;
    _lastTap = _lastInput = _frame;
    return true;
}

void Autopilot::Watch(platform::World& world) {
    // Frames are the run's clock: a stall is reported whether or not game time moves (a pause).
    if (_frame - _lastInput < kStallFrames) return;
    platform::LogWarning("autoplay: no input taken for " + std::to_string(kStallFrames / 60) + " s in " +
                         world.ActiveScene());
    _lastInput = _frame;
}

void Autopilot::Frame(platform::World& world) {
    ++_frame;
    auto& input = world.InputState();
    if (_fireDown) {
        input.QueueKey(platform::Key::Space, false);
        _fireDown = false;
    }
    if (_enterDown) {
        input.QueueKey(platform::Key::Enter, false);
        _enterDown = false;
    }
    Watch(world);
    if (_human) return HumanFrame(world);
    if (_frame % kThinkEvery != 0) return;
    if (_frame % (kThinkEvery * 5) == 0 && PressButtons(world)) {
        Hold(world, std::nullopt);
        return;
    }
    BattleView view = ReadBattleView(world);
    if (view.rows == 0 || world.TimeScale() == 0) {
        Hold(world, std::nullopt);
        return;
    }
    Apply(world, _brain.Think(view, static_cast<double>(_frame) * kFrameSeconds));
}

void Autopilot::HumanFrame(platform::World& world) {
    // The buttons as the expert presses them: a person reads a popup as fast as the bot needs to.
    if (_frame % (kThinkEvery * 5) == 0 && PressButtons(world)) {
        Hold(world, std::nullopt);
        _human->Forget();
        return;
    }
    bool looks = _human->LooksAt(_frame), decides = _human->DecidesAt(_frame);
    if (!looks && !decides) {
        // The keys of the run the last decision meant, a cell at a time.
        if (_held)
            if (auto at = PlayerAnchorNow()) Hold(world, _human->KeyFor(*at));
        return;
    }
    BattleView view = ReadBattleView(world);
    if (view.rows == 0 || world.TimeScale() == 0) {
        Hold(world, std::nullopt);
        _human->Forget();
        return;
    }
    if (looks) _human->Look(_frame, view);
    if (decides) Apply(world, _human->Decide(_frame, view));
}

void Autopilot::Apply(platform::World& world, const Command& command) {
    auto& input = world.InputState();
    Hold(world, command.move);
    if (command.fire) {
        input.QueueKey(platform::Key::Space, true);
        _fireDown = true;
        _lastInput = _frame;
    }
}

}  // namespace bot
