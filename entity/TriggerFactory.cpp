/*
 * Creates, shapes and deletes trigger objects by numeric id. The Add functions go through
 * getTrigger, which reuses the mapped object or builds one with a TriggerSeed under the shared
 * root, and then they place it. Because the triggers hang under that root, Enable switches them
 * together by its active state.
 */
#include "entity/TriggerFactory.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "entity/TriggerSeed.h"
#include "foundation/settings/GameConst.h"

#include <string>

namespace Quern::Entity {

Engine::Transform& TriggerFactory::GetRoot() {
    if (!_triggerRoot) {
        _triggerRoot = &Engine::GameObject::Create("TriggerRoot").GetTransform();
    }
    return *_triggerRoot;
}

void TriggerFactory::Enable(bool enabled) {
    // Creates the root if there is none yet, so disabling before the first trigger leaves later
    // ones under an inactive root.
    GetRoot().GetGameObject().SetActive(enabled);
}

Engine::GameObject& TriggerFactory::getTrigger(int id) {
    // An entry whose reference is empty counts as missing: a new object is built and replaces it
    // in the map.
    if (auto it = mTriggerMap.find(id); it != mTriggerMap.end() && it->second) {
        return *it->second;
    }
    Engine::GameObject& go = Engine::GameObject::Create("Trigger_" + std::to_string(id));
    // A layer outside 0..31 is not applied, and the object keeps the layer it was created with.
    if (const int layer = LuaEngine::GameConst::TriggerLayer; layer >= 0 && layer <= 31) {
        go.SetLayer(layer);
    }
    go.GetTransform().SetParent(&GetRoot(), false);
    auto& seed = go.AddComponent<TriggerSeed>();
    seed.TriggerID = id;
    seed.IsDynamic = true;
    mTriggerMap[id] = &go;
    return go;
}

void TriggerFactory::AddTrigger(int id, Engine::Vector3 pos, int r) {
    Engine::GameObject& go = getTrigger(id);
    auto& capsule = go.AddComponent<Engine::CapsuleCollider>();
    capsule.isTrigger = true;
    capsule.SetRadius(static_cast<float>(r));
    capsule.SetHeight(3);
    go.GetTransform().SetPosition(pos);
}

void TriggerFactory::AddBoxTrigger(int id, Engine::Vector3 pos, Engine::Vector3 size, int dir) {
    Engine::GameObject& go = getTrigger(id);
    // Repeated calls for an id resize its one box instead of stacking colliders.
    auto& box = go.GetOrAddComponent<Engine::BoxCollider>();
    box.isTrigger = true;
    box.SetSize(size);
    go.GetTransform().SetEulerAngles({0, static_cast<float>(dir), 0});
    go.GetTransform().SetPosition(pos);
}

void TriggerFactory::AddMessTrigger(int id, Engine::Vector3 pos, Engine::Vector3 /*size*/, int /*dir*/) {
    getTrigger(id).GetTransform().SetPosition(pos);
}

void TriggerFactory::DelTrigger(int id) {
    auto it = mTriggerMap.find(id);
    if (it == mTriggerMap.end()) {
        return;
    }
    // Destroyed before the erase, which invalidates the iterator.
    Engine::Object::Destroy(it->second.Get());
    mTriggerMap.erase(it);
}

} // namespace Quern::Entity
