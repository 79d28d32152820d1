// Pool: reuses instances of templates instead of building new ones.
//
// Guarantees: Spawn hands out an inactive instance of the template when there is one, else
// builds one, and activates it (at the given position, under the scene root); Despawn
// deactivates the instance and moves it under the pool's own object, which survives scene
// loads. Instances that are never given back go with their scene; the pool forgets them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class GameObject;
class World;

class Pool {
public:
    explicit Pool(World& world) : _world(world) {}

    GameObject* Spawn(std::string_view templateName, std::optional<Vec3> position = std::nullopt);
    void Despawn(GameObject* instance);
    // Inactive instances waiting for reuse.
    size_t FreeCount(std::string_view templateName) const;
    // Instances this pool has built so far.
    size_t CreatedCount(std::string_view templateName) const;
    GameObject* Root();

private:
    World& _world;
    Ref<GameObject> _root;
    std::map<std::string, std::vector<Ref<GameObject>>, std::less<>> _free;
    std::map<std::string, size_t, std::less<>> _created;
};

}  // namespace platform
