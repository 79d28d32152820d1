/*
 * Each frame works in two steps. The input hook first finds the layer that answers the keys,
 * consumes the presses that layer wants and marks them in _taken; Update then routes pointer
 * events to controls, drives sticks and hold buttons or moves the focus, and clears _taken. Hit
 * tests and the layer search share one flat list of UI nodes in draw order, read backwards where
 * the topmost must win. Controls kept from frame to frame sit in Ref and are fetched again before
 * use, since a callback may remove them.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ScreenSize.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWalk.h"

namespace platform {

namespace {

// Scales by the ratio of the two sizes and flips y, which grows upwards in a canvas. With a 1280 x
// 720 reference and a 1920 x 1080 canvas, (640, 180) becomes (960, 810).
Vec2 ToCanvas(const Canvas& canvas, Vec2 reference) {
    Vec2 r = canvas.Resolution(), k = EventSystem::ReferenceSize(canvas.world());
    return {reference.x * r.x / k.x, (k.y - reference.y) * r.y / k.y};
}

// The inverse of ToCanvas: on the same 1920 x 1080 canvas, (960, 810) gives back (640, 180). A
// change to one must be mirrored in the other.
Vec2 ToReference(const Canvas& canvas, Vec2 point) {
    Vec2 r = canvas.Resolution(), k = EventSystem::ReferenceSize(canvas.world());
    return {point.x * k.x / r.x, k.y - point.y * k.y / r.y};
}

// Reads the component's own flag, not the object's active state. A disabled control counts as
// absent, so a search passes on to the parent.
template <class T>
T* Enabled(const GameObject& o) {
    auto* c = o.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// Controls count even when not interactable, so a greyed-out button still blocks what lies beneath
// it. Images and texts count by their raycastTarget flag.
bool TakesRaycasts(const GameObject& o) {
    if (auto* image = Enabled<Image>(o); image && image->raycastTarget) return true;
    if (auto* text = Enabled<Text>(o); text && text->raycastTarget) return true;
    return Enabled<Button>(o) || Enabled<HoldButton>(o) || Enabled<Joystick>(o) || Enabled<ScrollRect>(o);
}

// The nearest component of type T at or above the hit object, inside its canvas.
template <class T>
T* Handler(GameObject* hit) {
    // A null hit skips the loop, so callers can pass the result of a hit test unchecked.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent())
        if (auto* c = Enabled<T>(t->gameObject())) return c;
    return nullptr;
}

// The elements that take touches, topmost last, with their rectangles worked out once: the
// focus hit-tests every button of a screen each frame.
// Component lookups are casts; each element is asked once.
struct Target {
    // Points into the node vector given to Targets, which must outlive the targets and stay
    // unresized.
    const ui::UiNode* node;
    Rect rect;
    Button* button;
    Joystick* joystick;
    HoldButton* hold;
};

std::vector<Target> Targets(const std::vector<ui::UiNode>& nodes) {
    std::vector<Target> out;
    for (auto& n : nodes) {
        if (!n.takesInput || !n.rect) continue;
        // One control per object, in the order Button, Joystick, HoldButton: once one is found the
        // later lookups are skipped and their fields stay null.
        auto* button = Enabled<Button>(*n.object);
        auto* joystick = button ? nullptr : Enabled<Joystick>(*n.object);
        auto* hold = button || joystick ? nullptr : Enabled<HoldButton>(*n.object);
        if (button || joystick || hold || TakesRaycasts(*n.object))
            out.push_back({&n, n.rect->CanvasRect(), button, joystick, hold});
    }
    return out;
}

GameObject* HitTargets(const std::vector<Target>& targets, Vec2 referencePoint) {
    // Backwards, because the last element drawn lies on top.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        // Converted per target, since neighbouring targets may belong to canvases of different
        // resolutions.
        Vec2 p = ToCanvas(*it->node->canvas, referencePoint);
        // Outside its clip area an element is invisible, so the point falls through to whatever is
        // beneath.
        if (it->node->clipped && !it->node->clip.Contains(p)) continue;
        if (it->rect.Contains(p)) return it->node->object;
    }
    return nullptr;
}

// Tells a tracking button where its pointer is, in its canvas.
void Track(Button& button, PointerEvent::Type type, Vec2 reference) {
    if (Canvas* canvas = ui::RootCanvasOf(button.gameObject())) button.onTrack(type, ToCanvas(*canvas, reference));
}

Vec2 CentreInCanvas(const Component& c) {
    auto* rect = c.gameObject().GetComponent<RectTransform>();
    return rect ? rect->CanvasRect().Center() : Vec2{};
}

}  // namespace

Vec2 EventSystem::ReferenceSize(const World& world) {
    const auto* screen = world.Service<ScreenSize>();
    return screen ? screen->Oriented(kReferenceSize) : kReferenceSize;
}

EventSystem& EventSystem::Install(World& world) {
    if (auto* existing = world.Service<EventSystem>()) return *existing;
    GameObject* holder = world.CreateObject("EventSystem");
    world.DontDestroyOnLoad(holder);
    // Awake makes the same registration; repeating it below means the service can be found once
    // Install returns, whenever Awake runs.
    auto* system = holder->AddComponent<EventSystem>();
    world.SetService<EventSystem>(system);
    return *system;
}

void EventSystem::Awake() {
    world().SetService<EventSystem>(this);
    if (!_hooked) {
        _hooked = true;
        // The hook stays with the world and may outlive this component, so it captures a Ref
        // instead of a bare pointer and does nothing once the component is gone.
        Ref<EventSystem> self(this);
        world().AddInputHook([self] {
            if (auto* s = self.Get(); s && s->IsActiveAndEnabled()) s->TakeKeys();
        });
    }
}

void EventSystem::OnDestroy() {
    // A system that has since taken over the service keeps its registration.
    if (world().Service<EventSystem>() == this) world().SetService<EventSystem>(nullptr);
}

std::optional<Vec2> EventSystem::CanvasCenterOf(const GameObject& object) const {
    auto* rect = object.GetComponent<RectTransform>();
    Canvas* canvas = ui::RootCanvasOf(object);
    if (!rect || !canvas) return std::nullopt;
    return ToReference(*canvas, rect->CanvasRect().Center());
}

bool EventSystem::TapObject(std::string_view name) {
    auto nodes = ui::CollectAll(world());
    // Of several objects with the same name, the topmost one with a rectangle is chosen. It need
    // not take input itself: the queued tap is hit-tested like any other, so something covering
    // the centre receives it.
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
    // The UI is walked anew on each call. The nodes need a named local because the targets point
    // into them.
    auto nodes = ui::CollectAll(world());
    return HitTargets(Targets(nodes), referencePoint);
}

void EventSystem::Update() {
    auto events = world().InputState().TakePointerEvents();
    for (const PointerEvent& e : events) {
        switch (e.type) {
            case PointerEvent::Type::Down: PointerDown(e.id, e.position); break;
            case PointerEvent::Type::Move:
                // A move without a press, such as a hovering mouse, has no entry and is ignored.
                if (auto it = _presses.find(e.id); it != _presses.end()) PointerMove(it->second, e.position);
                break;
            case PointerEvent::Type::Up: PointerUp(e.id, e.position); break;
        }
    }
    // A tap may have opened or closed a layer; the keys stay with the layer the player saw.
    if (!events.empty()) {
        const Component* key = _layer.key;
        // Searched without asking the watch first, and the watch is refilled on the way, so the
        // next hook can compare against the screen as the events left it.
        _layer = FindLayer(&_layerWatch);
        // Keys taken for the old layer are dropped. If a tap closes a popup in the frame Enter was
        // pressed, Enter does not press a button on the screen below.
        if (_layer.key != key) _taken = {};
    }
    if (_layer.keys == InputLayerKeys::Play) {
        DriveFromKeys();
    } else {
        // Arrows may still be down when a menu opens over play; the sticks they deflected are
        // centred here.
        ReleaseKeyDriven();
    }
    Navigate();
    _taken = {};
}

bool EventSystem::HeldByOther(const Press* except, const Component* c) const {
    // An empty Ref yields null and would match a null component, so null is answered first.
    if (!c) return false;
    for (auto& [id, press] : _presses) {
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
    // Ending the old press at its last position releases what it held, and may click, before the
    // id is reused.
    if (auto it = _presses.find(id); it != _presses.end()) PointerUp(id, it->second.lastAt);  // a lost release
    // The map keeps this reference valid while entries for other ids are added or erased.
    Press& press = _presses[id];
    press.pressAt = press.lastAt = p;
    GameObject* hit = HitTest(p);
    // Remembered apart from the control under the pointer, so a press that starts on a button can
    // still turn into a scroll.
    press.scroll = Handler<ScrollRect>(hit);
    // The nearest reacting control decides; one that cannot react still takes the press.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent()) {
        GameObject& o = t->gameObject();
        if (auto* button = Enabled<Button>(o)) {
            if (button->IsInteractable()) {
                button->SetPressed(true);
                press.pressedButton = button;
                if (button->onTrack) Track(*button, PointerEvent::Type::Down, p);
            } else if (button->IsFocusable()) {
                // Not pressed visibly, but kept so that a release on the same button can run its
                // onRefused.
                press.refusedButton = button;
            }
            if (button->IsFocusable()) {
                // A tap is a deliberate choice of focus; without this the focus would jump back to
                // an earlier button once that became available.
                _wanted = nullptr;
                SetFocus(button);
            }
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
            // This press is already in the map, so it is excluded from the check. A second finger
            // gets no stick and cannot disturb the first.
            if (!HeldByOther(&press, stick)) press.heldStick = stick;
            break;
        }
    }
    // Deflects a stick in the same frame it is touched, without waiting for a first move event.
    PointerMove(press, p);
}

void EventSystem::PointerMove(Press& press, Vec2 p) {
    if (auto* button = press.pressedButton.Get(); button && button->onTrack)
        Track(*button, PointerEvent::Type::Move, p);
    if (auto* stick = press.heldStick.Get()) {
        if (Canvas* canvas = ui::RootCanvasOf(stick->gameObject())) {
            // With the centre at (200, 200) and a radius of 100, a pointer at (250, 200) gives
            // (0.5, 0). The value is not clamped here, so (400, 200) passes (2, 0) on. A radius of
            // zero gives no deflection instead of a division by zero.
            Vec2 d = ToCanvas(*canvas, p) - CentreInCanvas(*stick);
            stick->SetAxis(stick->radius > 0 ? d / stick->radius : Vec2{});
        }
    }
    ScrollRect* scroll = press.scroll.Get();
    Canvas* canvas = scroll ? ui::RootCanvasOf(scroll->gameObject()) : nullptr;
    if (scroll && canvas) {
        Vec2 from = ToCanvas(*canvas, press.pressAt), at = ToCanvas(*canvas, p);
        // Measured from the press point in canvas units: with a threshold of 10, going from (100,
        // 100) to (106, 108) is exactly 10 and starts the drag. A press that holds a stick does
        // not scroll.
        if (!press.dragging && !press.heldStick && Distance(from, at) >= dragThreshold) {
            press.dragging = true;
            press.lastAt = press.pressAt;  // the content follows the pointer from where it went down
            if (auto* button = press.pressedButton.Get(); button && !HeldByOther(&press, button))
                button->SetPressed(false);
            // Forgetting both buttons is what keeps the coming release from clicking or refusing.
            press.pressedButton = nullptr;
            press.refusedButton = nullptr;
            scroll->SetDragging(true);
            if (scroll->onBeginDrag) scroll->onBeginDrag();
        }
        if (press.dragging) {
            // The content moves by the pointer's step since the last call, on the axes the scroll
            // view allows; no bounds are applied here.
            Vec2 d = at - ToCanvas(*canvas, press.lastAt);
            if (auto* content = scroll->content.Get()) {
                if (scroll->horizontal) content->anchoredPosition.x += d.x;
                if (scroll->vertical) content->anchoredPosition.y += d.y;
            }
        }
    }
    // Stored last, because the drag step above is measured from the previous position.
    press.lastAt = p;
}

void EventSystem::PointerUp(int id, Vec2 p) {
    auto it = _presses.find(id);
    if (it == _presses.end()) return;
    // The release position counts as a final move, so a fast swipe with no move event in between
    // can still become a drag.
    PointerMove(it->second, p);
    // Taken out first: what it held is released only when no other pointer holds it.
    Press press = std::move(it->second);
    _presses.erase(it);
    if (auto* button = press.pressedButton.Get(); button && button->onTrack) Track(*button, PointerEvent::Type::Up, p);
    if (auto* stick = press.heldStick.Get()) stick->SetAxis({0, 0});
    // A hold button stays down while another finger or its hotkey holds it; DriveFromKeys makes
    // the matching check when the key is let go.
    if (auto* hold = press.pressedHold.Get(); hold && !HeldByOther(nullptr, hold) && !HeldByKey(*hold)) hold->Release();
    // With two fingers on one button, lifting the first finds the other still holding and does
    // nothing; lifting the second releases and clicks.
    if (auto* button = press.pressedButton.Get(); button && !HeldByOther(nullptr, button)) {
        button->SetPressed(false);
        // Hit-tested again at the release point, so sliding off the button, or something now
        // covering it, cancels the click.
        if (Handler<Button>(HitTest(p)) == button) button->Click();
    }
    if (auto* refused = press.refusedButton.Get(); refused && !HeldByOther(nullptr, refused)) {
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
    // Idle frames end here. _keysDriving lets through the frame in which the arrows are let go,
    // which must still centre the sticks.
    if (!keysDeflect && !_keysDriving && !input.AnyKeyDownOrUp()) return;

    // A copy: what a stick or a button does when driven may change the screen.
    const std::vector<Driven> driven = KeyDriven();
    for (const Driven& d : driven) {
        if (Joystick* stick = d.stick; stick && stick->enabled() && !HeldByOther(nullptr, stick)) {
            if (keysDeflect)
                stick->SetAxis(axis);
            else if (_keysDriving)
                stick->SetAxis({0, 0});
        }
        if (HoldButton* hold = d.hold; hold && hold->enabled() && hold->hotkey != Key::Count) {
            if (input.GetKeyDown(hold->hotkey)) hold->Press();
            // A finger still on the button keeps it held after the key is let go, and PointerUp
            // then releases it.
            if (input.GetKeyUp(hold->hotkey) && !HeldByOther(nullptr, hold)) hold->Release();
        }
    }
    // Updated after the loop, which needs last frame's value to notice the release.
    _keysDriving = keysDeflect;
}

void EventSystem::ReleaseKeyDriven() {
    if (!_keysDriving) return;
    _keysDriving = false;
    const std::vector<Driven> driven = KeyDriven();
    for (const Driven& d : driven)
        if (Joystick* stick = d.stick; stick && stick->enabled() && !HeldByOther(nullptr, stick))
            stick->SetAxis({0, 0});
}

const std::vector<EventSystem::Driven>& EventSystem::KeyDriven() {
    const uint64_t revision = world().UiRevision();
    // The revision is compared before any stored canvas is read: once it has moved, those pointers
    // may be dead and the loop does not run.
    bool current = revision == _drivenRevision;
    for (size_t i = 0; current && i < _drivenOrder.size(); ++i)
        current = _drivenOrder[i].first->sortingOrder == _drivenOrder[i].second;
    if (current) return _driven;
    _driven.clear();
    _drivenOrder.clear();
    for (Canvas* canvas : ui::RootCanvasesInOrder(world())) {
        // The order is kept beside the canvas because sortingOrder is a plain field that can
        // change while the revision stands.
        _drivenOrder.emplace_back(canvas, canvas->sortingOrder);
        std::vector<ui::UiNode> nodes;
        ui::CollectNodes(*canvas, nodes);
        for (auto& node : nodes) {
            // Disabled controls are left out here, and callers test enabled() again because
            // driving one control may switch off another.
            auto* stick = Enabled<Joystick>(*node.object);
            auto* hold = Enabled<HoldButton>(*node.object);
            if (stick || hold) _driven.push_back({stick, hold});
        }
    }
    _drivenRevision = revision;
    return _driven;
}

bool EventSystem::PointerHoldsWithin(const GameObject& object) const {
    // Climbs from the held control to the root, so a control on the object itself counts too.
    // Refused presses and scroll drags do not count as holding.
    auto within = [&](const Component* c) {
        for (const Transform* t = c ? &c->gameObject().transform() : nullptr; t; t = t->Parent())
            if (&t->gameObject() == &object) return true;
        return false;
    };
    for (auto& [id, press] : _presses)
        if (within(press.heldStick.Get()) || within(press.pressedHold.Get()) || within(press.pressedButton.Get()))
            return true;
    return false;
}

}  // namespace platform

namespace platform {

namespace {

// The keys the UI takes from the game in a layer it navigates (the back key aside).
constexpr Key kUiKeys[] = {Key::Up, Key::W,     Key::Down, Key::S,     Key::Left,
                           Key::A,  Key::Right, Key::D,    Key::Enter, Key::Space};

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

// The nearest InputLayer or canvas group taking input at or above the object: the layer it
// answers the keys in. An InputLayer nearer than a group wins, and the reverse.
const Component* LayerKeyOf(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->Parent()) {
        const GameObject& at = t->gameObject();
        // On an object carrying both, the InputLayer is tested first and wins. A disabled layer,
        // or a group that is not taking input, is passed over and the climb continues.
        if (auto* layer = at.GetComponent<InputLayer>(); layer && layer->enabled()) return layer;
        if (auto* g = at.GetComponent<CanvasGroup>(); g && g->enabled() && g->interactable && g->blocksRaycasts)
            return g;
    }
    return nullptr;
}

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    // Null counts as absent, so a focus whose button is gone reads as unavailable.
    return item && std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// _focus survives while a Play or BackOnly layer is up, but it is reported only in frames where
// Navigate has shown it.
Button* EventSystem::Focused() const { return _focusShown ? _focus.Get() : nullptr; }

void EventSystem::SetFocus(Button* button) {
    Button* old = _focus.Get();
    if (old == button) return;
    if (old) {
        // Removing the old button before appending it keeps each button in the history once, at
        // its latest place, and clears out dead entries. Beyond 16 the oldest is dropped.
        std::erase_if(_focusHistory, [old](const Ref<Button>& b) { return !b || b.Get() == old; });
        _focusHistory.push_back(old);
        if (_focusHistory.size() > 16) _focusHistory.erase(_focusHistory.begin());
    }
    _focus = button;
}

void EventSystem::Watch::Take(const std::vector<ui::UiNode>& nodes,
                              const std::unordered_set<const GameObject*>& placing, uint64_t revisionNow,
                              Vec2 screenNow) {
    revision = revisionNow;
    screen = screenNow;
    rects.clear();
    flags.clear();
    layers.clear();
    canvases.clear();
    for (auto& n : nodes) {
        const GameObject& o = *n.object;
        // Rectangles that place no target are skipped, so moving them does not force a new search.
        if (auto* r = n.rect; r && placing.count(&o))
            rects.push_back({r, {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta}});
        if (auto* g = o.GetComponent<CanvasGroup>()) {
            // Stores the field's address beside its value, so Holds can compare through the
            // pointer without looking up the component.
            flags.emplace_back(&g->interactable, g->interactable);
            flags.emplace_back(&g->blocksRaycasts, g->blocksRaycasts);
        }
        if (auto* image = o.GetComponent<Image>()) flags.emplace_back(&image->raycastTarget, image->raycastTarget);
        if (auto* text = o.GetComponent<Text>()) flags.emplace_back(&text->raycastTarget, text->raycastTarget);
        if (auto* button = o.GetComponent<Button>()) flags.emplace_back(&button->skipFocus, button->skipFocus);
        if (auto* layer = o.GetComponent<InputLayer>()) layers.emplace_back(layer, layer->keys);
        if (auto* canvas = o.GetComponent<Canvas>())
            canvases.emplace_back(canvas, canvas->sortingOrder, canvas->referenceResolution);
    }
}

bool EventSystem::Watch::Holds(uint64_t revisionNow, Vec2 screenNow) const {
    // The world's count first: with it unchanged every pointer kept here is still alive.
    if (revisionNow != revision || screenNow != screen) return false;
    for (auto& [r, f] : rects)
        if (r->anchorMin != f.anchorMin || r->anchorMax != f.anchorMax || r->pivot != f.pivot ||
            r->anchoredPosition != f.anchoredPosition || r->sizeDelta != f.sizeDelta)
            return false;
    for (auto& [at, value] : flags)
        if (*at != value) return false;
    for (auto& [layer, keys] : layers)
        if (layer->keys != keys) return false;
    for (auto& [canvas, order, resolution] : canvases)
        if (canvas->sortingOrder != order || canvas->referenceResolution != resolution) return false;
    return true;
}

void EventSystem::RefreshLayer() {
    if (!_layerWatch.Holds(world().UiRevision(), ReferenceSize(world()))) _layer = FindLayer(&_layerWatch);
}

EventSystem::Layer EventSystem::FindLayer(Watch* watch) const {
    auto nodes = ui::CollectAll(world());
    auto targets = Targets(nodes);
    if (watch) {
        // A target's place is its own rectangle within those of the objects above it.
        std::unordered_set<const GameObject*> placing;
        // The climb stops at the first ancestor already in the set, since everything above it was
        // added with it. Siblings therefore share one walk to the root.
        for (auto& t : targets)
            for (const Transform* at = &t.node->object->transform(); at && placing.insert(&at->gameObject()).second;
                 at = at->Parent()) {}
        watch->Take(nodes, placing, world().UiRevision(), ReferenceSize(world()));
    }
    struct Reachable {
        Button* button;
        const Component* key;
        bool stick;
    };
    std::vector<Reachable> reachable;
    for (auto& t : targets) {
        // Plain images, texts and scroll views matter here as things that can cover a control, not
        // as entries.
        if (!t.button && !t.joystick && !t.hold) continue;
        Vec2 centre = ToReference(*t.node->canvas, t.rect.Center());
        // Reachability is judged at the centre alone: a control whose middle is covered is left
        // out even if its edges show.
        GameObject* hit = HitTargets(targets, centre);
        const Component* key = LayerKeyOf(*t.node->object);
        // A tap-only control outside any layer (a banner) is no part of what the keys answer.
        if (t.button && Handler<Button>(hit) == t.button && (key || !t.button->skipFocus))
            reachable.push_back({t.button, key, false});
        // Sticks and hold buttons are the game's own controls: where they are, the keys play.
        if ((t.joystick && Handler<Joystick>(hit) == t.joystick) || (t.hold && Handler<HoldButton>(hit) == t.hold))
            reachable.push_back({nullptr, key, true});
    }
    Layer layer;
    // Entries are in draw order, so the last key assigned is the topmost one. Keys of screen,
    // popup, null give popup: a keyless control on top does not reset it.
    for (auto& r : reachable)
        if (r.key) layer.key = r.key;
    bool stick = false;
    for (auto& r : reachable) {
        if (layer.key && r.key != layer.key) continue;
        if (r.button) layer.buttons.push_back(r.button);
        stick = stick || r.stick;
    }
    // The key may also be a canvas group, or null; the cast then gives null and the keys keep
    // their default, Navigate.
    if (auto* marked = dynamic_cast<const InputLayer*>(layer.key)) layer.keys = marked->keys;
    // Nothing to press or navigate (no UI, or none on screen): the keys are the game's.
    if (stick || reachable.empty()) layer.keys = InputLayerKeys::Play;
    return layer;
}

// Reads the stored layer without searching, so a change made by a script shows after the next
// refresh.
InputLayerKeys EventSystem::KeysNow() const { return _layer.keys; }

std::vector<Button*> EventSystem::FocusLayer() const {
    std::vector<Button*> out;
    // A fresh search that leaves the stored layer and its watch alone, so it reflects the screen
    // at the time of the call.
    Layer layer = FindLayer();
    if (layer.keys != InputLayerKeys::Navigate) return out;
    for (Button* b : layer.buttons)
        if (b->IsFocusable()) out.push_back(b);
    return out;
}

void EventSystem::TakeKeys() {
    Input& input = world().InputState();
    // Has to come first: the timer, the play keys and the choice of keys below all read _layer.
    RefreshLayer();
    _taken = {};
    const double now = world().time().realtimeSinceStartup;
    // Restarts the back delay when another layer comes on top. Changes inside the same layer leave
    // the timer running.
    if (_layer.key != _topKey) {
        _topKey = _layer.key;
        _topSince = now;
    }
    // The keys pressed from now on are heard as this layer's: a menu keeps its arrows, Enter
    // and Escape whatever they are bound to in play.
    input.SetPlayKeys(_layer.keys == InputLayerKeys::Play);
    if (_layer.keys == InputLayerKeys::Play) return;
    auto take = [&](Key k) {
        if (!input.GetKeyDown(k)) return;
        // Recorded before being consumed, because Navigate learns of the press from _taken and not
        // from the input.
        _taken[static_cast<size_t>(k)] = true;
        input.Consume(k);
    };
    for (Key k : kUiKeys) take(k);
    // The back key is the layer's when it has a back button to press (a notice without one
    // leaves it to its own popup), and always over a full-screen ad.
    bool hasBack = _layer.keys == InputLayerKeys::BackOnly;
    for (Button* b : _layer.buttons) hasBack = hasBack || (b->isBack && b->IsInteractable());
    if (hasBack) take(Key::Escape);
}

void EventSystem::SettleFocus(const std::vector<Button*>& available) {
    Button* focus = _focus.Get();
    auto nearest = [&]() -> Button* {
        Button* best = nullptr;
        float bestDistance = 0;
        for (Button* b : available) {
            auto at = CanvasCenterOf(b->gameObject());
            if (!at) continue;
            // With no remembered position each distance is 0 and the first button wins. The
            // comparison is strict, so distances of 40, 25 and 25 pick the second button.
            float d = _focusAt ? Distance(*_focusAt, *at) : 0;
            if (!best || d < bestDistance) {
                best = b;
                bestDistance = d;
            }
        }
        return best;
    };
    // A button waited for in one layer must not draw the focus back after another layer has taken
    // over.
    if (_wanted && _wantedLayer != _layer.key) _wanted = nullptr;
    // Back to the button the focus had to leave, as soon as it is there again.
    if (Button* wanted = _wanted.Get(); wanted && Contains(available, wanted)) {
        _wanted = nullptr;
        SetFocus(wanted);
        return;
    }
    if (Contains(available, focus)) return;
    // Unavailable, or hidden while its layer stays: the nearest available button stands in.
    const bool stays =
        focus && (Contains(_layer.buttons, focus) || (!focus->gameObject().activeInHierarchy() &&
                                                      LayerKeyOf(focus->gameObject()) == _layer.key && _layer.key));
    if (stays) {
        if (!_wanted) {
            _wanted = focus;
            _wantedLayer = _layer.key;
        }
        if (Button* next = nearest()) {
            Ref<Button> keep = _wanted;
            SetFocus(next);
            _wanted = keep;
        }
        return;
    }
    if (available.empty()) return;
    // Tried in turn: the history from its latest entry, the first button with preferFocus, then
    // the front of the list, which is not empty at this point.
    Button* next = nullptr;
    for (auto it = _focusHistory.rbegin(); it != _focusHistory.rend() && !next; ++it)
        if (Contains(available, it->Get())) next = it->Get();
    for (Button* b : available)
        if (!next && b->preferFocus) next = b;
    SetFocus(next ? next : available.front());
}

void EventSystem::Navigate() {
    auto taken = [&](Key k) { return _taken[static_cast<size_t>(k)]; };
    // Cleared up front, so each early return below leaves no button reported as focused.
    _focusShown = false;
    if (_layer.keys == InputLayerKeys::Play) return;

    // The back key is handled before the others and ends the step, so an arrow pressed in the same
    // frame is ignored.
    if (taken(Key::Escape)) {
        const double onTop = world().time().realtimeSinceStartup - _topSince;
        for (Button* b : _layer.buttons)
            if (b->isBack && b->IsInteractable()) {
                // The tiny margin absorbs rounding: with a delay of 0.5, an elapsed 0.4999999999
                // passes. A press that comes too early is used up. Returning after the click also
                // matters because the click may change the screen this loop is reading.
                if (onTop + 1e-9 >= b->backDelay) b->Click();
                return;
            }
        return;
    }
    if (_layer.keys == InputLayerKeys::BackOnly) return;

    std::vector<Button*> available;
    for (Button* b : _layer.buttons)
        if (b->IsFocusable()) available.push_back(b);
    SettleFocus(available);
    // Read again, since SettleFocus may have moved it.
    Button* focus = _focus.Get();
    if (!Contains(available, focus)) return;
    _focusShown = true;
    _focusAt = CanvasCenterOf(focus->gameObject());

    std::optional<NavDirection> direction;
    // One step per frame: when several arrows are pressed together, the order is up, down, left,
    // right.
    if (taken(Key::Up) || taken(Key::W))
        direction = NavDirection::Up;
    else if (taken(Key::Down) || taken(Key::S))
        direction = NavDirection::Down;
    else if (taken(Key::Left) || taken(Key::A))
        direction = NavDirection::Left;
    else if (taken(Key::Right) || taken(Key::D))
        direction = NavDirection::Right;
    if (direction) {
        // The button's own rule goes first; a null answer falls back to the geometric search.
        Button* next = focus->onNavigate ? focus->onNavigate(*direction) : nullptr;
        if (!next) {
            auto from = _focusAt;
            Vec2 step = Step(*direction);
            float best = 0;
            for (Button* b : available) {
                auto at = b == focus ? std::nullopt : CanvasCenterOf(b->gameObject());
                if (!from || !at) continue;
                Vec2 d = *at - *from;
                // The offset is split into the part along the step and the part across it. For a
                // step right and an offset of (100, 40), along is 100 and lateral is 40.
                float along = d.x * step.x + d.y * step.y;
                float lateral = std::abs(d.x * step.y - d.y * step.x);
                // Within 45 degrees of the direction: a far corner is not "to the right".
                if (along < 1 || lateral > along) continue;
                // Straight ahead beats near but skewed: (100, 40) scores 180 while (150, 0) scores
                // 150 and wins.
                float score = along + 2 * lateral;
                if (!next || score < best) {
                    next = b;
                    best = score;
                }
            }
        }
        if (next) {
            // Moving by key is a deliberate choice too, so the button waited for is given up.
            _wanted = nullptr;
            SetFocus(next);
            _focusAt = CanvasCenterOf(next->gameObject());
        }
        // An arrow with nothing in its direction still ends the step, so Enter in the same frame
        // does not press.
        return;
    }
    // Press, not Click, so that a focused button that is not interactable can run its onRefused.
    if (taken(Key::Enter) || taken(Key::Space)) focus->Press();
}

}  // namespace platform
