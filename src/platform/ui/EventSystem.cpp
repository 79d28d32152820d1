#include "platform/ui/EventSystem.h"

#include <array>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWalk.h"

namespace platform {

namespace {

Vec2 ToCanvas(const Canvas& canvas, Vec2 reference) {
    Vec2 r = canvas.referenceResolution;
    return {reference.x * r.x / EventSystem::kReferenceSize.x,
            (EventSystem::kReferenceSize.y - reference.y) * r.y / EventSystem::kReferenceSize.y};
}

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
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->takesInput || !it->rect || !TakesRaycasts(*it->object)) continue;
        Vec2 p = ToCanvas(*it->canvas, referencePoint);
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->rect->CanvasRect().Contains(p)) return it->object;
    }
    return nullptr;
}

void EventSystem::Update() {
    for (const PointerEvent& e : world().InputState().TakePointerEvents()) {
        switch (e.type) {
            case PointerEvent::Type::Down: PointerDown(e.position); break;
            case PointerEvent::Type::Move: PointerMove(e.position); break;
            case PointerEvent::Type::Up: PointerUp(e.position); break;
        }
    }
    DriveFromKeys();
}

void EventSystem::PointerDown(Vec2 p) {
    if (_pointerDown) PointerUp(_lastAt);  // a lost release: end the old press first
    _pointerDown = true;
    _pressAt = _lastAt = p;
    _dragging = false;
    GameObject* hit = HitTest(p);
    _scroll = Handler<ScrollRect>(hit);
    // The nearest reacting control decides; one that cannot react still takes the press.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent()) {
        GameObject& o = t->gameObject();
        if (auto* button = Enabled<Button>(o)) {
            if (button->IsInteractable()) {
                button->SetPressed(true);
                _pressedButton = button;
            }
            break;
        }
        if (auto* hold = Enabled<HoldButton>(o)) {
            if (hold->interactable) {
                hold->Press();
                _pressedHold = hold;
            }
            break;
        }
        if (auto* stick = Enabled<Joystick>(o)) {
            _heldStick = stick;
            break;
        }
    }
    PointerMove(p);
}

void EventSystem::PointerMove(Vec2 p) {
    if (!_pointerDown) return;
    if (auto* stick = _heldStick.Get()) {
        if (Canvas* canvas = ui::RootCanvasOf(stick->gameObject())) {
            Vec2 d = ToCanvas(*canvas, p) - CentreInCanvas(*stick);
            stick->SetAxis(stick->radius > 0 ? d / stick->radius : Vec2{});
        }
    }
    ScrollRect* scroll = _scroll.Get();
    Canvas* canvas = scroll ? ui::RootCanvasOf(scroll->gameObject()) : nullptr;
    if (scroll && canvas) {
        Vec2 from = ToCanvas(*canvas, _pressAt), at = ToCanvas(*canvas, p);
        if (!_dragging && !_heldStick && Distance(from, at) >= dragThreshold) {
            _dragging = true;
            _lastAt = _pressAt;  // the content follows the pointer from where it went down
            if (auto* button = _pressedButton.Get()) button->SetPressed(false);
            _pressedButton = nullptr;
            scroll->SetDragging(true);
            if (scroll->onBeginDrag) scroll->onBeginDrag();
        }
        if (_dragging) {
            Vec2 d = at - ToCanvas(*canvas, _lastAt);
            if (auto* content = scroll->content.Get()) {
                if (scroll->horizontal) content->anchoredPosition.x += d.x;
                if (scroll->vertical) content->anchoredPosition.y += d.y;
            }
        }
    }
    _lastAt = p;
}

void EventSystem::PointerUp(Vec2 p) {
    if (!_pointerDown) return;
    PointerMove(p);
    _pointerDown = false;
    if (auto* stick = _heldStick.Get()) stick->SetAxis({0, 0});
    _heldStick = nullptr;
    if (auto* hold = _pressedHold.Get()) hold->Release();
    _pressedHold = nullptr;
    if (auto* button = _pressedButton.Get()) {
        button->SetPressed(false);
        _pressedButton = nullptr;
        if (Handler<Button>(HitTest(p)) == button) button->Click();
    }
    if (_dragging) {
        _dragging = false;
        if (auto* scroll = _scroll.Get()) {
            scroll->SetDragging(false);
            if (scroll->onEndDrag) scroll->onEndDrag();
        }
    }
    _scroll = nullptr;
}

void EventSystem::DriveFromKeys() {
    Input& input = world().InputState();
    Vec2 axis = input.KeyboardAxis();
    bool keysDeflect = axis.x != 0 || axis.y != 0;
    bool keyEdge = false;
    for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k)
        keyEdge = keyEdge || input.GetKeyDown(static_cast<Key>(k)) || input.GetKeyUp(static_cast<Key>(k));
    if (!keysDeflect && !_keysDriving && !keyEdge) return;

    for (auto& node : ui::CollectAll(world())) {
        if (auto* stick = Enabled<Joystick>(*node.object); stick && stick != _heldStick.Get()) {
            if (keysDeflect)
                stick->SetAxis(axis);
            else if (_keysDriving)
                stick->SetAxis({0, 0});
        }
        if (auto* hold = Enabled<HoldButton>(*node.object); hold && hold->hotkey != Key::Count) {
            if (input.GetKeyDown(hold->hotkey)) hold->Press();
            if (input.GetKeyUp(hold->hotkey)) hold->Release();
        }
    }
    _keysDriving = keysDeflect;
}

}  // namespace platform
