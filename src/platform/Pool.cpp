/*
 * Keeps a last-in, first-out list of deactivated objects for each template name. Despawn files an
 * object under its own TemplateName, and Spawn tries the list for the requested name before asking
 * the World to build one. The lists hold Refs, so an object destroyed while waiting leaves a stale
 * entry, which Spawn drops on reaching it.
 */
#include "platform/Pool.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

GameObject* Pool::Root() {
    if (!_root) {
        GameObject* root = _world.CreateObject("Pool");
        _world.DontDestroyOnLoad(root);
        _root = Ref<GameObject>(root);
    }
    return _root.Get();
}

GameObject* Pool::Spawn(std::string_view templateName, std::optional<Vec3> position) {
    auto it = _free.find(templateName);
    if (it != _free.end()) {
        auto& list = it->second;
        while (!list.empty()) {
            Ref<GameObject> ref = list.back();
            list.pop_back();
            GameObject* obj = ref.Get();
            if (!obj || obj->IsDestroyPending()) continue;
            obj->_waitingInPool = false;
            obj->transform().SetParent(nullptr, true);
            // Set before activation, so the object is already in place when it becomes active.
            if (position) obj->transform().SetPosition(*position);
            obj->SetActive(true);
            return obj;
        }
    }
    GameObject* obj = _world.Instantiate(templateName, nullptr, position);
    if (obj) ++_created[std::string(templateName)];
    return obj;
}

void Pool::Despawn(GameObject* instance) {
    if (!instance || instance->IsDestroyPending()) return;
    // Without this, a second Despawn would list the object twice and two Spawns could return it.
    if (instance->_waitingInPool) return;
    instance->_waitingInPool = true;
    instance->SetActive(false);
    instance->transform().SetParent(&Root()->transform(), true);
    _free[instance->TemplateName()].push_back(Ref<GameObject>(instance));
}

size_t Pool::FreeCount(std::string_view templateName) const {
    auto it = _free.find(templateName);
    if (it == _free.end()) return 0;
    // Stale entries remain until Spawn pops them, so the list's size could overstate the count.
    return std::count_if(it->second.begin(), it->second.end(), [](const Ref<GameObject>& r) { return bool(r); });
}

size_t Pool::CreatedCount(std::string_view templateName) const {
    auto it = _created.find(templateName);
    return it == _created.end() ? 0 : it->second;
}

}  // namespace platform
