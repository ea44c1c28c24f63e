#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quern::Entity {

class EntityController;

// Creates and keeps the entities, by id and by group. The operations are static and act on Instance;
// without an instance they do nothing.
class EntityFactory {
public:
    static inline std::shared_ptr<EntityFactory> Instance;

    // Makes the object `name` + " " + id under the entity root with its controller; an id in use has its
    // old object destroyed first.
    static EntityController* CreateEntity(int entityID, std::string_view name, std::string_view groupName);
    // Destroys the entity's object and its head-top UI, and forgets the id; an unknown id does nothing.
    static void ReleaseEntity(int entityID);
    // Releases the group's entities, last first, then forgets the group.
    static void ReleaseEntities(std::string_view groupName);
    static Engine::GameObject* GetEntity(int entityID);
    // The object "EntityRoot", made when missing.
    static Engine::Transform& GetRoot();
    // Re-applies the current quality to every entity's model, in id order; nothing without an instance.
    static void ApplyEntityGameQuality();

    std::map<int, Engine::Ref<Engine::GameObject>> EntityDict;
    std::map<std::string, std::vector<int>, std::less<>> EntityGroup;

private:
    static inline Engine::Ref<Engine::Transform> _entityRoot;
};

} // namespace Quern::Entity
