/*
 * Keeps the table from entity id to scene object and the id lists of the groups, and offers
 * scripts static operations on them. CreateEntity fills both, ReleaseEntity undoes one entity and
 * ReleaseEntities repeats that for a group. Look-ups by id go through GetEntity; the transform
 * operations use Existing on top of it, which turns a missing entity into a script error. Sweep
 * carries quality and shadow changes to the models, reached from the render side by hooks set
 * during static initialisation. SetMoveController and RemoveMoveController bind and unbind the
 * joystick that walks an entity.
 */
#include "entity/EntityFactory.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/script/LuaException.h"
#include "entity/EntityController.h"
#include "entity/ModelAux.h"
#include "foundation/SceneGraph.h"
#include "foundation/settings/GameQualitySettings.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "touch/TouchDelegate.h"
#include "ui/UIModule.h"

#include <algorithm>
#include <string>

namespace Quern::Entity {

namespace {

// A joystick listener that calls `handler` on the walker for as long as the walker exists.
template <auto handler, class... A> std::function<void(A...)> Forward(Engine::Ref<PlayerMove> walker) {
    // The listener holds a Ref, so a joystick event that arrives after the walker is destroyed
    // does nothing.
    return [walker](A... args) {
        if (PlayerMove* m = walker.Get()) {
            (m->*handler)(args...);
        }
    };
}

// The entities' part of quality changes and of post-processing passes that leave actors out.
const bool hooksEntered = [] {
    // Set during static initialisation, so the settings and render code can reach the entities
    // without depending on the factory.
    GameQualitySettings::applyEntityQuality = &EntityFactory::ApplyEntityGameQuality;
    PostProcessing::PostProcessingBehaviour::playersShadow =
        [](PostProcessing::PostProcessingBehaviour::PlayersShadow mode) {
            using Mode = PostProcessing::PostProcessingBehaviour::PlayersShadow;
            // Any mode other than Only and Off puts the normal shadows back.
            if (mode == Mode::Only) {
                EntityFactory::SetPlayersShadowOnly();
            } else if (mode == Mode::Off) {
                EntityFactory::SetPlayersShadowOff();
            } else {
                EntityFactory::ResetPlayersShadowType();
            }
        };
    return true;
}();

} // namespace

Engine::Transform& EntityFactory::GetRoot() {
    // The Ref turns empty when the root object is destroyed, and the next call then makes a new
    // one. The root is shared and does not belong to an instance.
    if (!_entityRoot) {
        _entityRoot = &Engine::GameObject::Create("EntityRoot").GetTransform();
    }
    return *_entityRoot;
}

EntityController* EntityFactory::CreateEntity(int entityID, std::string_view name,
                                              std::string_view groupName) {
    EntityFactory* f = Instance.get();
    if (f == nullptr) {
        return nullptr;
    }
    if (auto it = f->EntityDict.find(entityID); it != f->EntityDict.end()) {
        // The replaced entity's head-top UI and callbacks go with it: left behind they would follow a
        // destroyed object and report its disabling to scripts that already hold the new entity.
        if (Engine::GameObject* old = it->second.Get()) {
            if (auto* controller = old->GetComponent<EntityController>()) {
                controller->ClearDelegate();
                if (controller->LogoID != 0) {
                    UI::UIModule::DestroyUI(controller->LogoID);
                }
            }
        }
        Engine::Object::Destroy(it->second.Get());
        f->EntityDict.erase(it);
    }
    // The name "Wolf" with id 12 gives an object called "Wolf 12".
    Engine::GameObject& go = Engine::GameObject::Create(std::string(name) + " " + std::to_string(entityID));
    go.GetTransform().SetParent(&GetRoot(), false);
    auto& controller = go.AddComponent<EntityController>();
    controller.groupName = groupName;
    controller.entityId = entityID;
    f->EntityDict[entityID] = &go;
    // The map compares text directly, so the look-up needs no temporary string; one is built only
    // for a new group.
    auto group = f->EntityGroup.find(groupName);
    if (group == f->EntityGroup.end()) {
        group = f->EntityGroup.emplace(std::string(groupName), std::vector<int>{}).first;
    }
    group->second.push_back(entityID);
    return &controller;
}

// Undoes CreateEntity: callbacks and head-top UI first, then the group entry, the object and the
// id.
void EntityFactory::ReleaseEntity(int entityID) {
    EntityFactory* f = Instance.get();
    if (f == nullptr) {
        return;
    }
    auto it = f->EntityDict.find(entityID);
    if (it == f->EntityDict.end()) {
        return;
    }
    // The object may have been destroyed elsewhere; then just the id is dropped from EntityDict.
    if (Engine::GameObject* go = it->second.Get()) {
        if (auto* controller = go->GetComponent<EntityController>()) {
            // Must come before Destroy, or the disabling would still be reported to scripts.
            controller->ClearDelegate();
            if (controller->LogoID != 0) {
                UI::UIModule::DestroyUI(controller->LogoID);
            }
            if (!controller->groupName.empty()) {
                if (auto group = f->EntityGroup.find(controller->groupName); group != f->EntityGroup.end()) {
                    auto& ids = group->second;
                    if (auto pos = std::find(ids.begin(), ids.end(), entityID); pos != ids.end()) {
                        ids.erase(pos);
                    }
                }
            }
        }
        Engine::Object::Destroy(go);
    }
    // Erased by id instead of through the iterator, so an entry that has already gone by now does
    // no harm.
    f->EntityDict.erase(entityID);
}

void EntityFactory::ReleaseEntities(std::string_view groupName) {
    EntityFactory* f = Instance.get();
    if (f == nullptr) {
        return;
    }
    auto group = f->EntityGroup.find(groupName);
    if (group == f->EntityGroup.end()) {
        return;
    }
    const auto n = static_cast<int>(group->second.size());
    // Counting down keeps the remaining indices valid as ids drop out: for ids 4, 5, 6 it releases
    // 6 at index 2, then 5, then 4.
    for (int index = n - 1; index >= 0; --index) {
        // The list is read afresh each time: a release removes its id from it.
        auto current = f->EntityGroup.find(groupName);
        // One release may shorten the list by more than one or remove the group, so an index past
        // the end is passed over.
        if (current == f->EntityGroup.end() || index >= static_cast<int>(current->second.size())) {
            continue;
        }
        ReleaseEntity(current->second[static_cast<size_t>(index)]);
    }
    // Found again because the earlier iterator may no longer be valid after the releases.
    if (auto current = f->EntityGroup.find(groupName); current != f->EntityGroup.end()) {
        f->EntityGroup.erase(current);
    }
}

// Calls the function on the first model component under each living entity, inactive ones
// included; entities without a model are passed over.
template <class F> void EntityFactory::Sweep(F&& call) {
    EntityFactory* f = Instance.get();
    if (f == nullptr) {
        return;
    }
    // The map is walked directly, so the function must not create or release entities.
    for (const auto& [id, entity] : f->EntityDict) {
        if (Engine::GameObject* go = entity.Get()) {
            if (auto* model = go->GetComponentInChildren<BrixFramework::ModelAux>(true)) {
                call(*model);
            }
        }
    }
}

void EntityFactory::ApplyEntityGameQuality() {
    Sweep([](BrixFramework::ModelAux& m) { m.ApplyGameQuality(); });
}

void EntityFactory::SetPlayersShadowOff() {
    Sweep([](BrixFramework::ModelAux& m) { m.SetPlayerShadowOff(); });
}

void EntityFactory::SetPlayersShadowOnly() {
    Sweep([](BrixFramework::ModelAux& m) { m.SetPlayerShadowOnly(); });
}

void EntityFactory::ResetPlayersShadowType() {
    Sweep([](BrixFramework::ModelAux& m) { m.ResetPlayerShadowType(); });
}

void EntityFactory::SetEntityLayer(int entityID, std::string_view layer) {
    Engine::GameObject* go = GetEntity(entityID);
    const int number = Engine::LayerMask::NameToLayer(layer);
    // An unknown layer name gives a negative number. Anything outside 0 to 31 is refused before
    // the tree is touched.
    if (go == nullptr || number < 0 || number > 31) {
        return;
    }
    Quern::SceneGraph::SetLayerRecursively(&go->GetTransform(), number);
}

// GetEntity returns null for a missing instance, an unknown id and a destroyed object alike, so
// all three raise the same error.
Engine::Transform& EntityFactory::Existing(int entityId) {
    Engine::GameObject* go = GetEntity(entityId);
    if (go == nullptr) {
        throw Engine::LuaException("no entity with id " + std::to_string(entityId));
    }
    return go->GetTransform();
}

void EntityFactory::SetEntityPosition(int entityId, float x, float y, float z) {
    // Writes the transform directly, whereas EntityController::Teleport warps a navigation agent
    // if there is one.
    Existing(entityId).SetPosition({x, y, z});
}

void EntityFactory::GetEntityPosition(int entityId, float& x, float& y, float& z) {
    const Engine::Vector3 p = Existing(entityId).Position();
    x = p.x, y = p.y, z = p.z;
}

void EntityFactory::SetEntityRotation(int entityId, float x, float y, float z) {
    Existing(entityId).SetEulerAngles({x, y, z});
}

void EntityFactory::GetEntityTransformForward(int entityId, float& x, float& y, float& z) {
    const Engine::Vector3 v = Existing(entityId).Forward();
    x = v.x, y = v.y, z = v.z;
}

void EntityFactory::GetEntityTransformRight(int entityId, float& x, float& y, float& z) {
    const Engine::Vector3 v = Existing(entityId).Right();
    x = v.x, y = v.y, z = v.z;
}

void EntityFactory::SetMoveController(Engine::GameObject* controller, int entityId,
                                      PlayerMove::WalkFunc moveFunc, PlayerMove::IdleFunc idleFunc) {
    if (controller == nullptr) {
        return;
    }
    Joystick* stick = nullptr;
    // Disabled joysticks are passed over, and the first enabled one in search order is taken.
    for (Joystick* candidate : controller->GetComponentsInChildren<Joystick>()) {
        if (candidate->IsEnabled()) {
            stick = candidate;
            break;
        }
    }
    if (stick == nullptr) {
        return;
    }
    // An unknown entity raises before anything is bound, so no half-done binding is left.
    Engine::GameObject& entity = Existing(entityId).GetGameObject();
    BrixFramework::TouchDelegate::SetJoystickControl(stick);
    // An entity that already has a PlayerMove keeps it, and the two functions below replace its
    // earlier ones.
    auto& move = Quern::SceneGraph::BrixAddComponent<PlayerMove>(entity);
    move.walkLuaFunc = std::move(moveFunc);
    move.idleFunc = std::move(idleFunc);
    // Binding the same joystick again without RemoveMoveController adds a second set of listeners,
    // so each event would then reach the walker twice.
    stick->onMove.Add(Forward<&PlayerMove::OnMove, Engine::Vector2>(&move));
    stick->onMoveStart.Add(Forward<&PlayerMove::OnMoveStart>(&move));
    stick->onMoveEnd.Add(Forward<&PlayerMove::OnMoveEnd>(&move));
}

// Acts on whichever joystick is recorded now, so it can unbind one that was set for a different
// entity.
void EntityFactory::RemoveMoveController(int /*entityId*/, bool forceReleaseJoystick) {
    if (forceReleaseJoystick) {
        // Runs while the joystick is still recorded and its listeners are still bound; both are
        // gone after the steps below.
        BrixFramework::TouchDelegate::ForceReleaseJoystick();
    }
    if (Joystick* stick = BrixFramework::TouchDelegate::JoystickControl()) {
        stick->RemoveAllListeners();
    }
    BrixFramework::TouchDelegate::SetJoystickControl(nullptr);
}

// Switches all entities under the root at once and leaves each one's own active flag alone, so
// hidden ones stay hidden when it is switched back on.
void EntityFactory::Enable(bool enabled) {
    GetRoot().GetGameObject().SetActive(enabled);
}

// A null result can also mean a registered id whose object was destroyed elsewhere; the entry
// stays until it is released or replaced.
Engine::GameObject* EntityFactory::GetEntity(int entityID) {
    EntityFactory* f = Instance.get();
    if (f == nullptr) {
        return nullptr;
    }
    auto it = f->EntityDict.find(entityID);
    return it != f->EntityDict.end() ? it->second.Get() : nullptr;
}

} // namespace Quern::Entity
