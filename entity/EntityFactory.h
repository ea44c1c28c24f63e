#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"
#include "entity/PlayerMove.h"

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
    // Puts the object and every descendant, inactive ones included, on the named layer; an unknown name
    // or id does nothing.
    static void SetEntityLayer(int entityID, std::string_view layer);
    // These raise an error for an id that is not registered or whose object is gone.
    static void SetEntityPosition(int entityId, float x, float y, float z);
    static void GetEntityPosition(int entityId, float& x, float& y, float& z);
    // Euler angles in degrees, applied about z, then x, then y.
    static void SetEntityRotation(int entityId, float x, float y, float z);
    static void GetEntityTransformForward(int entityId, float& x, float& y, float& z);
    static void GetEntityTransformRight(int entityId, float& x, float& y, float& z);
    // Binds the first active joystick under `controller` (itself or a descendant) to the entity's joystick
    // walking: the joystick becomes the touch bridge's walking joystick and its move events reach the
    // entity's PlayerMove, added when missing. Listeners are added each time. No joystick does nothing; an
    // unregistered id raises an error after the joystick is recorded.
    static void SetMoveController(Engine::GameObject* controller, int entityId, PlayerMove::WalkFunc moveFunc,
                                  PlayerMove::IdleFunc idleFunc);
    // Lets go of the walking joystick (first releasing a finger that holds it when asked): every listener of
    // its move events goes, whoever added it. The id is not used; the PlayerMove stays.
    static void RemoveMoveController(int entityId, bool forceReleaseJoystick);
    // The active flag of the entity root (made when missing).
    static void Enable(bool enabled);
    // Re-applies the current quality to every entity's model, in id order; nothing without an instance.
    static void ApplyEntityGameQuality();
    static void SetPlayersShadowOff();
    static void SetPlayersShadowOnly();
    static void ResetPlayersShadowType();
    // 1, 2, ...; nothing in the system calls it.
    int GetNewEID() { return ++_globalId; }

    std::map<int, Engine::Ref<Engine::GameObject>> EntityDict;
    std::map<std::string, std::vector<int>, std::less<>> EntityGroup;

private:
    // The registered object of a live entity; throws for any other id.
    static Engine::Transform& Existing(int entityId);
    template <class F> static void Sweep(F&& call);

    static inline Engine::Ref<Engine::Transform> _entityRoot;
    int _globalId = 0;
};

inline const bool entityFactoryResetRegistered =
    Engine::ResetRegistry::Add("Quern::Entity::EntityFactory", [] { EntityFactory::Instance.reset(); });

} // namespace Quern::Entity
