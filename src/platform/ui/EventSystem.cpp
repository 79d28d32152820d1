/*
 * Turns pointer and key input into presses, drags, stick deflection and button focus. Update
 * handles the frame's pointer events first, then keys that drive sticks and hold buttons, then
 * focus navigation. Each pointer id owns an entry in _presses recording the controls it holds;
 * several pointers may share a button, so a release first asks who else holds it. Hit tests and
 * focus both work from a fresh walk of the UI nodes, topmost last. Points arrive in reference
 * pixels with y down and are converted to a canvas's own y-up units before being tested against
 * rectangles.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWalk.h"

namespace platform {

namespace {

// Scales to the canvas resolution and flips y: reference y 0, the top, becomes r.y, and the full
// reference height becomes 0.
Vec2 ToCanvas(const Canvas& canvas, Vec2 reference) {
    Vec2 r = canvas.referenceResolution;
    return {reference.x * r.x / EventSystem::kReferenceSize.x,
            (EventSystem::kReferenceSize.y - reference.y) * r.y / EventSystem::kReferenceSize.y};
}

// Inverse of ToCanvas; it divides by the canvas resolution, so neither side may be 0.
Vec2 ToReference(const Canvas& canvas, Vec2 point) {
    Vec2 r = canvas.referenceResolution;
    return {point.x * EventSystem::kReferenceSize.x / r.x,
            EventSystem::kReferenceSize.y - point.y * EventSystem::kReferenceSize.y / r.y};
}

template <class T>
T* Enabled(const GameObject& o) {
    auto* c = o.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

bool TakesRaycasts(const GameObject& o) {
    if (auto* image = Enabled<Image>(o); image && image->raycastTarget) return true;
    if (auto* text = Enabled<Text>(o); text && text->raycastTarget) return true;
    return Enabled<Button>(o) || Enabled<HoldButton>(o) || Enabled<Joystick>(o) || Enabled<ScrollRect>(o);
}

// The nearest component of type T at or above the hit object, inside its canvas.
template <class T>
T* Handler(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent())
        if (auto* c = Enabled<T>(t->gameObject())) return c;
    return nullptr;
}

// The elements that take touches, topmost last, with their rectangles worked out once: the
// focus hit-tests every button of a screen each frame.
// Component lookups are casts; each element is asked once.
struct Target {
    // Points into the node list given to Targets, which must outlive the targets.
    const ui::UiNode* node;
    Rect rect;
    Button* button;
    Joystick* joystick;
};

std::vector<Target> Targets(const std::vector<ui::UiNode>& nodes) {
    std::vector<Target> out;
    for (auto& n : nodes) {
        if (!n.takesInput || !n.rect) continue;
        auto* button = Enabled<Button>(*n.object);
        auto* joystick = button ? nullptr : Enabled<Joystick>(*n.object);
        if (button || joystick || TakesRaycasts(*n.object)) out.push_back({&n, n.rect->CanvasRect(), button, joystick});
    }
    return out;
}

GameObject* HitTargets(const std::vector<Target>& targets, Vec2 referencePoint) {
    // Searched from the back so the topmost element wins. A point outside an element's clip passes
    // through to the ones below.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        Vec2 p = ToCanvas(*it->node->canvas, referencePoint);
        if (it->node->clipped && !it->node->clip.Contains(p)) continue;
        if (it->rect.Contains(p)) return it->node->object;
    }
    return nullptr;
}

// The nearest canvas group at or above the object that takes input, or null.
const CanvasGroup* LayerGroup(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->Parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>();
            g && g->enabled() && g->interactable && g->blocksRaycasts)
            return g;
    return nullptr;
}

Vec2 CentreInCanvas(const Component& c) {
    auto* rect = c.gameObject().GetComponent<RectTransform>();
    return rect ? rect->CanvasRect().Center() : Vec2{};
}

}  // namespace

EventSystem& EventSystem::Install(World& world) {
    if (auto* existing = world.Service<EventSystem>()) return *existing;
    GameObject* holder = world.CreateObject("EventSystem");
    world.DontDestroyOnLoad(holder);
    auto* system = holder->AddComponent<EventSystem>();
    world.SetService<EventSystem>(system);
    return *system;
}

void EventSystem::Awake() { world().SetService<EventSystem>(this); }

void EventSystem::OnDestroy() {
    // Cleared only while this one is registered: a newer system that took over in Awake stays.
    if (world().Service<EventSystem>() == this) world().SetService<EventSystem>(nullptr);
}

std::optional<Vec2> EventSystem::CanvasCenterOf(const GameObject& object) const {
    auto* rect = object.GetComponent<RectTransform>();
    Canvas* canvas = ui::RootCanvasOf(object);
    if (!rect || !canvas) return std::nullopt;
    return ToReference(*canvas, rect->CanvasRect().Center());
}

// Walks the nodes backwards so the topmost of several objects with the same name is chosen. The
// tap is queued at its centre rather than sent to the object; a name without a match is noted and
// returns false.
bool EventSystem::TapObject(std::string_view name) {
    auto nodes = ui::CollectAll(world());
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->rect || it->object->name != name) continue;
        Vec2 at = ToReference(*it->canvas, it->rect->CanvasRect().Center());
        world().InputState().QueueTap(name, at);
        return true;
    }
    world().InputState().NoteMissedTap(name);
    return false;
}

GameObject* EventSystem::HitTest(Vec2 referencePoint) const {
    auto nodes = ui::CollectAll(world());
    return HitTargets(Targets(nodes), referencePoint);
}

void EventSystem::Update() {
    for (const PointerEvent& e : world().InputState().TakePointerEvents()) {
        switch (e.type) {
            case PointerEvent::Type::Down: PointerDown(e.id, e.position); break;
            case PointerEvent::Type::Move:
                if (auto it = _presses.find(e.id); it != _presses.end()) PointerMove(it->second, e.position);
                break;
            case PointerEvent::Type::Up: PointerUp(e.id, e.position); break;
        }
    }
    DriveFromKeys();
    Navigate();
}

bool EventSystem::HeldByOther(const Press* except, const Component* c) const {
    if (!c) return false;
    for (auto& [id, press] : _presses) {
        // Compares addresses, so except must be the entry inside _presses; null asks about all of
        // them.
        if (&press == except) continue;
        if (press.pressedButton.Get() == c || press.refusedButton.Get() == c || press.pressedHold.Get() == c ||
            press.heldStick.Get() == c)
            return true;
    }
    return false;
}

bool EventSystem::HeldByKey(const HoldButton& hold) const {
    return hold.hotkey != Key::Count && world().InputState().GetKey(hold.hotkey);
}

void EventSystem::PointerDown(int id, Vec2 p) {
    if (auto it = _presses.find(id); it != _presses.end()) PointerUp(id, it->second.lastAt);  // a lost release
    Press& press = _presses[id];
    press.pressAt = press.lastAt = p;
    GameObject* hit = HitTest(p);
    // Kept alongside the control found below, so a press on a button inside a scroll area can
    // still turn into a drag.
    press.scroll = Handler<ScrollRect>(hit);
    // The nearest reacting control decides; one that cannot react still takes the press.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent()) {
        GameObject& o = t->gameObject();
        if (auto* button = Enabled<Button>(o)) {
            if (button->IsInteractable()) {
                button->SetPressed(true);
                press.pressedButton = button;
            } else if (button->IsFocusable()) {
                // Not interactable but focusable means onRefused is set; the refusal runs on
                // release.
                press.refusedButton = button;
            }
            if (button->IsFocusable()) SetFocus(button);
            break;
        }
        if (auto* hold = Enabled<HoldButton>(o)) {
            if (hold->interactable) {
                hold->Press();
                press.pressedHold = hold;
            }
            break;
        }
        if (auto* stick = Enabled<Joystick>(o)) {
            // One stick follows one pointer; a second finger on it does not take it over.
            if (!HeldByOther(&press, stick)) press.heldStick = stick;
            break;
        }
    }
    PointerMove(press, p);
}

void EventSystem::PointerMove(Press& press, Vec2 p) {
    if (auto* stick = press.heldStick.Get()) {
        if (Canvas* canvas = ui::RootCanvasOf(stick->gameObject())) {
            Vec2 d = ToCanvas(*canvas, p) - CentreInCanvas(*stick);
            // With radius 50, a pointer 25 right of the centre gives (0.5, 0); a zero radius gives
            // no deflection instead of a division by zero.
            stick->SetAxis(stick->radius > 0 ? d / stick->radius : Vec2{});
        }
    }
    ScrollRect* scroll = press.scroll.Get();
    Canvas* canvas = scroll ? ui::RootCanvasOf(scroll->gameObject()) : nullptr;
    if (scroll && canvas) {
        Vec2 from = ToCanvas(*canvas, press.pressAt), at = ToCanvas(*canvas, p);
        // Measured from where the press began, so slow movement adds up. With a threshold of 10
        // and moves to 4, 8 and 12, the drag starts at 12 and the content then moves the full 12,
        // because lastAt is set back to the start. A held stick keeps the pointer from scrolling.
        if (!press.dragging && !press.heldStick && Distance(from, at) >= dragThreshold) {
            press.dragging = true;
            press.lastAt = press.pressAt;  // the content follows the pointer from where it went down
            if (auto* button = press.pressedButton.Get(); button && !HeldByOther(&press, button))
                button->SetPressed(false);
            // Forgetting both buttons is what keeps a drag from ending in a click or a refusal.
            press.pressedButton = nullptr;
            press.refusedButton = nullptr;
            scroll->SetDragging(true);
            if (scroll->onBeginDrag) scroll->onBeginDrag();
        }
        if (press.dragging) {
            Vec2 d = at - ToCanvas(*canvas, press.lastAt);
            if (auto* content = scroll->content.Get()) {
                if (scroll->horizontal) content->anchoredPosition.x += d.x;
                if (scroll->vertical) content->anchoredPosition.y += d.y;
            }
        }
    }
    press.lastAt = p;
}

void EventSystem::PointerUp(int id, Vec2 p) {
    auto it = _presses.find(id);
    if (it == _presses.end()) return;
    // The release point counts as a last move, so it can still start a drag and thereby cancel the
    // click.
    PointerMove(it->second, p);
    // Taken out first: what it held is released only when no other pointer holds it.
    Press press = std::move(it->second);
    _presses.erase(it);
    if (auto* stick = press.heldStick.Get()) stick->SetAxis({0, 0});
    // Stays pressed while another pointer or its hotkey holds it; DriveFromKeys makes the matching
    // check when the key goes up first.
    if (auto* hold = press.pressedHold.Get(); hold && !HeldByOther(nullptr, hold) && !HeldByKey(*hold)) hold->Release();
    if (auto* button = press.pressedButton.Get(); button && !HeldByOther(nullptr, button)) {
        button->SetPressed(false);
        // Sliding off before release cancels the click. With two fingers on one button, the first
        // to lift does nothing and the last one decides.
        if (Handler<Button>(HitTest(p)) == button) button->Click();
    }
    if (auto* refused = press.refusedButton.Get(); refused && !HeldByOther(nullptr, refused)) {
        // Press looks at the state again: a button that became interactable meanwhile is clicked,
        // otherwise onRefused runs.
        if (!press.dragging && Handler<Button>(HitTest(p)) == refused) refused->Press();
    }
    if (press.dragging) {
        if (auto* scroll = press.scroll.Get()) {
            scroll->SetDragging(false);
            if (scroll->onEndDrag) scroll->onEndDrag();
        }
    }
}

void EventSystem::DriveFromKeys() {
    Input& input = world().InputState();
    Vec2 axis = input.KeyboardAxis();
    bool keysDeflect = axis.x != 0 || axis.y != 0;
    bool keyEdge = false;
    for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k)
        keyEdge = keyEdge || input.GetKeyDown(static_cast<Key>(k)) || input.GetKeyUp(static_cast<Key>(k));
    // Skips the walk over the UI on frames without key activity. _keysDriving holds the previous
    // frame's answer, so the frame after the keys are let go still gets through and centres the
    // sticks once.
    if (!keysDeflect && !_keysDriving && !keyEdge) return;

    for (auto& node : ui::CollectAll(world())) {
        if (auto* stick = Enabled<Joystick>(*node.object); stick && !HeldByOther(nullptr, stick)) {
            if (keysDeflect)
                stick->SetAxis(axis);
            else if (_keysDriving)
                stick->SetAxis({0, 0});
        }
        if (auto* hold = Enabled<HoldButton>(*node.object); hold && hold->hotkey != Key::Count) {
            if (input.GetKeyDown(hold->hotkey)) hold->Press();
            if (input.GetKeyUp(hold->hotkey) && !HeldByOther(nullptr, hold)) hold->Release();
        }
    }
    _keysDriving = keysDeflect;
}

}  // namespace platform

namespace platform {

namespace {

// Gives one direction a frame: up is asked first, then down, left and right, so Up and Right
// pressed together go up.
std::optional<NavDirection> DirectionDown(const Input& input) {
    if (input.GetKeyDown(Key::Up) || input.GetKeyDown(Key::W)) return NavDirection::Up;
    if (input.GetKeyDown(Key::Down) || input.GetKeyDown(Key::S)) return NavDirection::Down;
    if (input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::A)) return NavDirection::Left;
    if (input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::D)) return NavDirection::Right;
    return std::nullopt;
}

// Reference pixels have y growing downwards.
Vec2 Step(NavDirection d) {
    switch (d) {
        case NavDirection::Up: return {0, -1};
        case NavDirection::Down: return {0, 1};
        case NavDirection::Left: return {-1, 0};
        case NavDirection::Right: return {1, 0};
    }
    return {};
}

}  // namespace

// Hides the focus while suspended but keeps _focus, so the same button returns if it is still in
// the layer.
Button* EventSystem::Focused() const { return _focusSuspended ? nullptr : _focus.Get(); }

void EventSystem::SetFocus(Button* button) {
    Button* old = _focus.Get();
    if (old == button) return;
    if (old) {
        // Drops dead entries and an older entry of the same button: leaving A with history A, B
        // gives B, A.
        std::erase_if(_focusHistory, [old](const Ref<Button>& b) { return !b || b.Get() == old; });
        _focusHistory.push_back(old);
        if (_focusHistory.size() > 16) _focusHistory.erase(_focusHistory.begin());
    }
    _focus = button;
}

std::vector<Button*> EventSystem::FocusLayer() const {
    auto nodes = ui::CollectAll(world());
    auto targets = Targets(nodes);
    struct Candidate {
        Button* button;
        const CanvasGroup* group;
    };
    std::vector<Candidate> reachable;
    bool stick = false;
    for (auto& t : targets) {
        Button* button = t.button && t.button->IsFocusable() ? t.button : nullptr;
        if (!button && !t.joystick) continue;
        Vec2 centre = ToReference(*t.node->canvas, t.rect.Center());
        // A button or stick counts as reachable when a hit test at its own centre finds it, so a
        // covered one drops out.
        GameObject* hit = HitTargets(targets, centre);
        if (button && Handler<Button>(hit) == button) reachable.push_back({button, LayerGroup(*t.node->object)});
        if (t.joystick && Handler<Joystick>(hit) == t.joystick) stick = true;
    }
    std::vector<Button*> out;
    // A reachable joystick leaves the layer empty, which makes Navigate leave the direction keys
    // to the stick.
    if (stick) return out;
    const CanvasGroup* top = nullptr;
    // The last grouped button is the topmost, so its group becomes the layer. With an ungrouped
    // Play button under OK and Cancel in one group, just OK and Cancel remain; with no groups, all
    // reachable buttons do.
    for (auto& c : reachable)
        if (c.group) top = c.group;
    for (auto& c : reachable)
        if (!top || c.group == top) out.push_back(c.button);
    return out;
}

// Focus is first brought into the layer, so the steps below have a focus that is not null; then at
// most one of back, direction and press is handled per frame.
void EventSystem::Navigate() {
    Input& input = world().InputState();
    std::vector<Button*> layer = FocusLayer();
    _focusSuspended = layer.empty();
    if (layer.empty()) return;
    auto inLayer = [&](Button* b) { return b && std::find(layer.begin(), layer.end(), b) != layer.end(); };

    if (!inLayer(_focus.Get())) {
        Button* next = nullptr;
        // Prefers the most recently left button that is in the layer, so closing a dialog returns
        // to where the player was; then preferFocus, then the first button.
        for (auto it = _focusHistory.rbegin(); it != _focusHistory.rend() && !next; ++it)
            if (inLayer(it->Get())) next = it->Get();
        for (Button* b : layer)
            if (!next && b->preferFocus) next = b;
        SetFocus(next ? next : layer.front());
    }
    Button* focus = _focus.Get();

    if (input.GetKeyDown(Key::Escape)) {
        for (Button* b : layer)
            if (b->isBack && b->IsInteractable()) {
                // Consumed only when a back button takes it; otherwise Escape stays for other
                // code.
                input.Consume(Key::Escape);
                b->Click();
                // Click may change the screen and leave layer and focus out of date, so nothing
                // after it uses them.
                return;
            }
    }
    if (auto direction = DirectionDown(input)) {
        for (Key k : {Key::Up, Key::W, Key::Down, Key::S, Key::Left, Key::A, Key::Right, Key::D}) input.Consume(k);
        Button* next = focus->onNavigate ? focus->onNavigate(*direction) : nullptr;
        if (!next) {
            auto from = CanvasCenterOf(focus->gameObject());
            Vec2 step = Step(*direction);
            float best = 0;
            for (Button* b : layer) {
                auto at = b == focus ? std::nullopt : CanvasCenterOf(b->gameObject());
                if (!from || !at) continue;
                Vec2 d = *at - *from;
                // along is the distance in the pressed direction, lateral the offset across it.
                // For Right, d (100, 20) gives 100 and 20.
                float along = d.x * step.x + d.y * step.y;
                float lateral = std::abs(d.x * step.y - d.y * step.x);
                // Within 45 degrees of the direction: a far corner is not "to the right".
                if (along < 1 || lateral > along) continue;
                // Sideways offset costs double: (100, 20) scores 140 and loses to (130, 0) at 130.
                // On a tie the earlier button in the layer stays.
                float score = along + 2 * lateral;
                if (!next || score < best) {
                    next = b;
                    best = score;
                }
            }
        }
        if (next) SetFocus(next);
        return;
    }
    if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space)) {
        input.Consume(Key::Enter);
        input.Consume(Key::Space);
        // Press, not Click, so a button that is not interactable runs its refusal.
        focus->Press();
    }
}

}  // namespace platform
