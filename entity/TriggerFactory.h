#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector3.h"

#include <map>

namespace Quern::Entity {

// Trigger volumes for the scripts: one object "Trigger_<id>" per id under "TriggerRoot".
class TriggerFactory {
public:
    static Engine::Transform& GetRoot();
    static void Enable(bool enabled);
    // The trigger object of the id, made when missing.
    static Engine::GameObject& getTrigger(int id);
    // Adds one more capsule (radius r, height 3) every call.
    static void AddTrigger(int id, Engine::Vector3 pos, int r);
    // The object's box collider, yawed `dir` degrees.
    static void AddBoxTrigger(int id, Engine::Vector3 pos, Engine::Vector3 size, int dir);
    // Places the object only.
    static void AddMessTrigger(int id, Engine::Vector3 pos, Engine::Vector3 size, int dir);
    static void DelTrigger(int id);

    static inline std::map<int, Engine::Ref<Engine::GameObject>> mTriggerMap;

private:
    static inline Engine::Ref<Engine::Transform> _triggerRoot;
};

inline const bool triggerFactoryResetRegistered =
    Engine::ResetRegistry::Add("Quern::Entity::TriggerFactory", [] { TriggerFactory::mTriggerMap.clear(); });

} // namespace Quern::Entity
