/*
 * Passes a component's requests on to the world's schedulers, reached through its game object,
 * with the component itself as owner so that its sequences and calls can be found again. Nearly
 * everything here needs _gameObject, which is still null while a constructor runs.
 */
#include "platform/Component.h"

#include "platform/CoroutineScheduler.h"
#include "platform/GameObject.h"
#include "platform/InvokeScheduler.h"
#include "platform/World.h"
#include "platform/WorldInternal.h"

namespace platform {

Transform& Component::transform() const { return _gameObject->transform(); }
World& Component::world() const { return _gameObject->world(); }
const Time& Component::time() const { return world().time(); }

void Component::SetEnabled(bool on) {
    // Setting the same value again must not announce a change.
    if (_enabled == on) return;
    _enabled = on;
    WorldInternal::OnComponentEnabledChanged(world(), *this);
}

// When refused, the result is 0 and co destroys its frame on return; as a sequence begins
// suspended, none of its body has run.
CoroutineId Component::StartCoroutine(Co co) {
    // Like the engines we mirror: an inactive object cannot start a sequence.
    if (!_gameObject->activeInHierarchy()) return 0;
    return world().Coroutines().Start(*this, std::move(co));
}

void Component::StopCoroutine(CoroutineId id) { world().Coroutines().Stop(id); }
void Component::StopAllCoroutines() { world().Coroutines().StopAll(*this); }

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    // The rate of 0 asks for a single call.
    world().Invokes().Schedule(*this, std::move(name), delay, 0, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn) {
    world().Invokes().Schedule(*this, std::move(name), delay, rate, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { world().Invokes().Cancel(*this, name); }
void Component::CancelInvoke() { world().Invokes().CancelAll(*this); }
bool Component::IsInvoking(std::string_view name) const { return world().Invokes().IsInvoking(*this, name); }

}  // namespace platform
