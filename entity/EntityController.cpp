/*
 * Ties one scene object to its model, script callbacks, trigger contacts and floating numbers. A
 * loaded model enters through InitModelAfterLoaded, which parents it and finds the ModelAux that
 * later local-player and X-ray changes are passed to. Script callbacks run through
 * TriggerDelegateEvent: touch picking reaches it by hooks set during static initialisation,
 * physics contacts by RaiseTrigger, and disabling by OnDisable. ShowNum keeps merged numbers in
 * nums, and StartNum gives each of them the callback that takes it out again. Objects that may
 * vanish are held by Ref and tested before use.
 */
#include "entity/EntityController.h"

#include "camera/BrixCameraManager.h"
#include "engine/core/LayerMask.h"
#include "engine/core/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/script/LuaException.h"
#include "entity/CharacterAux.h"
#include "entity/TriggerSeed.h"
#include "foundation/SceneGraph.h"
#include "foundation/log/Debug.h"
#include "foundation/settings/GameConst.h"
#include "touch/TouchDelegate.h"
#include "ui/NumController.h"
#include "ui/UIModule.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Quern::Entity {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;
using LuaEngine::GameConst;

namespace {

// Yaw in degrees that makes an upright object at `from` face `to` on the ground.
float YawTowards(Vector3 from, Vector3 to) {
    // The x difference comes first, so yaw 0 looks along +z and 90 along +x; from the origin to
    // (1, 0, 1) gives 45.
    return std::atan2(to.x - from.x, to.z - from.z) * 180.0f / std::numbers::pi_v<float>;
}

// Turns the object to face the target with yaw and pitch but no roll.
void LookAtLevel(Transform& t, Vector3 target) {
    Vector3 d = target - t.Position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (d.x == 0 && d.y == 0 && d.z == 0) {
        return;
    }
    // Negated because a positive turn about x tips the view downwards: a target one unit ahead and
    // one unit up gives -45.
    float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 180.0f / std::numbers::pi_v<float>;
    t.SetRotation(Engine::Quaternion::Euler(pitch, YawTowards(t.Position(), target), 0));
}

// Moves this object and its descendants between the two layer pairs; objects on other layers, such
// as the NPC layer, keep theirs.
void SwapAuxLayers(Transform& t, bool isInAuxLayer) {
    GameObject& go = t.GetGameObject();
    const int layer = go.Layer();
    const int from1 = isInAuxLayer ? GameConst::PlayerLayer : GameConst::Player2Layer;
    const int to1 = isInAuxLayer ? GameConst::Player2Layer : GameConst::PlayerLayer;
    const int from2 = isInAuxLayer ? GameConst::EffectLayer : GameConst::Effect2Layer;
    const int to2 = isInAuxLayer ? GameConst::Effect2Layer : GameConst::EffectLayer;
    // The two tests exclude each other, so an object is moved at most once per call. A negative
    // target layer is skipped, since it cannot be assigned.
    if (layer == from1 && to1 >= 0) {
        go.SetLayer(to1);
    } else if (layer == from2 && to2 >= 0) {
        go.SetLayer(to2);
    }
    for (int i = 0; i < t.ChildCount(); ++i) {
        SwapAuxLayers(t.GetChild(i), isInAuxLayer);
    }
}

// The entity controller on the collider's object, or on its parent; one level only.
EntityController* EntityOf(const Engine::Collider* collider) {
    if (collider == nullptr) {
        return nullptr;
    }
    Engine::GameObject& go = collider->GetGameObject();
    if (auto* controller = go.GetComponent<EntityController>()) {
        return controller;
    }
    Engine::Transform* parent = go.GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<EntityController>() : nullptr;
}

// Touch picking finds entities through these.
const bool pickingEntered = [] {
    // Set during static initialisation, so the touch code can ask for an entity id without knowing
    // this class. An empty result means the collider belongs to no entity.
    BrixFramework::TouchDelegate::entityIdOf = [](const Engine::Collider* collider) -> std::optional<int> {
        const EntityController* entity = EntityOf(collider);
        return entity != nullptr ? std::optional<int>(entity->entityId) : std::nullopt;
    };
    BrixFramework::TouchDelegate::selectEntity = [](const Engine::Collider* collider, bool longTap) {
        EntityController* entity = EntityOf(collider);
        // False tells the caller that the collider was not an entity's.
        if (entity == nullptr) {
            return false;
        }
        entity->TriggerDelegateEvent(longTap ? ENTITY_DELEGATE_EVENT::OnObjectLongTap
                                             : ENTITY_DELEGATE_EVENT::OnObjectSelected,
                                     entity->GetGameObject().Name());
        // True means an entity was hit, even when no script listens for the event.
        return true;
    };
    return true;
}();

} // namespace

// Can be called with null: the top root is still made, at its default height, and the character
// component is told there is no model.
void EntityController::InitModelAfterLoaded(GameObject* modelObject) {
    if (modelObject != nullptr) {
        Transform& model = modelObject->GetTransform();
        // False keeps the model's local values instead of its world placement; position and
        // rotation are then zeroed, while the local scale stays as loaded.
        model.SetParent(&GetTransform(), false);
        model.SetLocalPosition(Vector3::Zero());
        model.SetLocalRotation(Engine::Quaternion::Identity());
    }
    CreateTopRoot(modelObject);
    if (auto* character = GetGameObject().GetComponent<BrixFramework::CharacterAux>()) {
        character->SetModel(modelObject);
    }
    // Cleared first so that a component of an earlier model is not kept when the search finds
    // none. The first match in child order wins, inactive objects included.
    modelAux = nullptr;
    for (int i = 0; i < GetTransform().ChildCount() && !modelAux; ++i) {
        modelAux =
            GetTransform().GetChild(i).GetGameObject().GetComponentInChildren<BrixFramework::ModelAux>(true);
    }
    if (auto* aux = modelAux.Get()) {
        aux->InitAfterLoaded(this);
    }
}

void EntityController::CreateTopRoot(GameObject* modelObject) {
    // A later model does not move an existing top root, so its height stays that of the first
    // call.
    if (topRoot) {
        return;
    }
    float h = 2;
    if (modelObject != nullptr) {
        Transform& root = modelObject->GetTransform();
        for (int i = 0; i < root.ChildCount(); ++i) {
            Transform& child = root.GetChild(i);
            if (child.GetGameObject().Name() == "Bip001 Head") {
                // With the head at local y 1.6 and a root scale of 1.5 the height is 1.6 x 1.5 +
                // 0.3 = 2.7.
                h = child.LocalPosition().y * root.LocalScale().y + 0.3f;
                break;
            }
        }
    }
    GameObject& top = GameObject::Create("topRoot");
    top.GetTransform().SetParent(&GetTransform(), false);
    top.GetTransform().SetLocalPosition({0, h, 0});
    topRoot = &top.GetTransform();
}

void EntityController::SetIsLocalPlayer(bool value) {
    // Setting the same value again does nothing, so the fog hook and the model hear of real
    // changes only.
    if (value == _isLocalPlayer) {
        return;
    }
    _isLocalPlayer = value;
    if (localPlayerFog != nullptr) {
        localPlayerFog(GetGameObject(), value);
    }
    if (auto* aux = modelAux.Get()) {
        aux->SetIsLocalPlayer(value);
    }
}

void EntityController::SetEnableXRayEffect(bool isEnable) {
    if (isEnable == _isEnabledXRay) {
        return;
    }
    _isEnabledXRay = isEnable;
    // Without a model component only the flag changes here.
    if (auto* aux = modelAux.Get()) {
        aux->SetIsEnabledXRay(isEnable);
    }
}

// The layer is the only record of being an NPC, so any code that changes the object's layer also
// changes this answer.
bool EntityController::IsNpc() const {
    return GetGameObject().Layer() == GameConst::NPCLayer;
}

void EntityController::SetIsNpc(bool value) {
    const int layer = value ? GameConst::NPCLayer : GameConst::PlayerLayer;
    // Layers run from 0 to 31; a number outside that range leaves the object where it was. Only
    // this object moves, not its children.
    if (layer >= 0 && layer <= 31) {
        GetGameObject().SetLayer(layer);
    }
}

void EntityController::SetCanTrigger(bool value) {
    _canTrigger = value;
    if (value) {
        // Switching on twice must not add a second body.
        if (!triggerBody) {
            auto& body = GetGameObject().AddComponent<Engine::Rigidbody>();
            // The body is there for trigger contacts, and gravity would pull the entity down.
            body.useGravity = false;
            triggerBody = &body;
        }
        triggerBox = AddBoxCollider();
    } else if (auto* body = triggerBody.Get()) {
        // Only the body is removed. The box collider stays on the object, and RaiseTrigger ignores
        // contacts because _canTrigger is already false.
        Engine::Object::Destroy(body);
        // Forgetting the body lets a later switch-on add a new one.
        triggerBody = nullptr;
    }
}

// One callback per event: a second registration replaces the first. The shared pointer lets a call
// already running keep the old function alive.
void EntityController::RegisterDelegate(ENTITY_DELEGATE_EVENT eventID, Engine::LuaFunction func) {
    callbackDict.insert_or_assign(eventID, std::make_shared<const Engine::LuaFunction>(std::move(func)));
}

void EntityController::CancelDelegate(ENTITY_DELEGATE_EVENT eventID) {
    callbackDict.erase(eventID);
}

// Errors raised by the script pass through to the caller; RaiseTrigger and OnDisable catch them,
// the touch hooks do not.
void EntityController::TriggerDelegateEvent(ENTITY_DELEGATE_EVENT e, std::optional<std::string> param) {
    auto it = callbackDict.find(e);
    // An event with no callback, or with an empty function, is silently skipped.
    if (it == callbackDict.end() || !*it->second) {
        return;
    }
    // Held here: the callback may replace or cancel itself.
    const auto func = it->second;
    func->Call(std::move(param));
}

Engine::NavMeshAgent* EntityController::AddNavmeshAgent() {
    auto& agent = Quern::SceneGraph::BrixAddComponent<Engine::NavMeshAgent>(GetGameObject());
    // With avoidance off the agent does not steer around other agents.
    agent.obstacleAvoidanceType = Engine::ObstacleAvoidanceType::NoObstacleAvoidance;
    return &agent;
}

Engine::BoxCollider* EntityController::AddBoxCollider() {
    return &Quern::SceneGraph::BrixAddComponent<Engine::BoxCollider>(GetGameObject());
}

BrixFramework::CharacterAux* EntityController::AddCharacterAux() {
    return &Quern::SceneGraph::BrixAddComponent<BrixFramework::CharacterAux>(GetGameObject());
}

// Starts a fresh number on this entity. Only a merged one gets a clear callback, since only merged
// ones are entered in nums.
void EntityController::StartNum(NumController& num, int i, int numType, bool isSp, int attackerID,
                                int skillID) {
    std::function<void()> onClear;
    if (isSp) {
        // A Ref rather than a plain pointer, because the number may be cleared after the entity is
        // destroyed.
        Engine::Ref<EntityController> self(this);
        onClear = [self, attackerID, skillID] {
            if (EntityController* c = self.Get()) {
                if (auto inner = c->nums.find(attackerID); inner != c->nums.end()) {
                    inner->second.erase(skillID);
                }
            }
        };
    }
    num.InitNum(numType, this, i, std::move(onClear));
    num.PlayAni(true);
}

// Shows a number over the entity, merging by attacker and skill when isSp is set. For attacker 7
// and skill 3, the first call stores its number in nums[7][3]; the next one with isNew false
// passes its value to that same number, while isNew true clears it and asks for another.
void EntityController::ShowNum(int i, int numType, bool isSp, int attackerID, int skillID, bool isNew) {
    // Uses find instead of indexing, so that a mere look-up adds no empty entries. A number whose
    // object is gone counts as not held.
    auto held = [&]() -> NumController* {
        auto inner = nums.find(attackerID);
        if (inner == nums.end()) {
            return nullptr;
        }
        auto num = inner->second.find(skillID);
        return num != inner->second.end() ? num->second.Get() : nullptr;
    };
    if (isSp) {
        if (NumController* existing = held()) {
            if (!isNew) {
                existing->showNum(numType, i, false);
                existing->PlayAni(false);
                return;
            }
            existing->clear();
        }
    }
    Engine::Ref<EntityController> self(this);
    // The callback borrows this call's arguments and the look-up by reference, so it is valid only
    // while ShowNum is still running. The entity itself is held by Ref.
    UI::UIModule::GetNum([&, self](GameObject* obj) {
        if (!self || obj == nullptr) {
            return;
        }
        NumController* num = obj->GetComponentInChildren<NumController>(true);
        if (num == nullptr) {
            num = &obj->AddComponent<NumController>();
        }
        if (isSp) {
            // Looked up again because the pair may have gained a number while GetNum ran; then the
            // new object is cleared and the value goes to the held number.
            if (NumController* existing = held()) {
                num->clear();
                existing->showNum(numType, i, false);
                existing->PlayAni(false);
                return;
            }
            // Entered before StartNum, so the clear callback finds the entry whenever it runs.
            nums[attackerID][skillID] = num;
        }
        StartNum(*num, i, numType, isSp, attackerID, skillID);
    });
}

void EntityController::GetPosition(float& x, float& y, float& z) const {
    Vector3 p = GetTransform().Position();
    x = p.x, y = p.y, z = p.z;
}

void EntityController::GetRotation(float& x, float& y, float& z) const {
    Vector3 e = GetTransform().EulerAngles();
    x = e.x, y = e.y, z = e.z;
}

void EntityController::Teleport(float x, float y, float z) {
    if (auto* agent = GetGameObject().GetComponent<Engine::NavMeshAgent>()) {
        // An agent keeps its own position on the navigation mesh, so it is warped there; writing
        // the transform alone would leave the two at odds.
        agent->Warp({x, y, z});
    } else {
        GetTransform().SetPosition({x, y, z});
    }
}

// Only y is used. From yaw 30, a call with y 90 turns by 60.
void EntityController::Rotate(float /*x*/, float y, float /*z*/) {
    Transform& t = GetTransform();
    const float delta = y - t.EulerAngles().y;
    // Multiplying on the right applies the turn about the entity's own axis, not the world's.
    t.SetRotation(t.Rotation() * Engine::Quaternion::AngleAxis(delta, Vector3::Up()));
}

void EntityController::SetRotation(float x, float y, float z) {
    GetTransform().SetEulerAngles({x, y, z});
}

void EntityController::SetVisible(bool isVisible) {
    GetGameObject().SetActive(isVisible);
}

// Reads the object's own flag, so the answer stays true while a parent such as the entity root is
// inactive.
bool EntityController::GetVisible() const {
    return GetGameObject().ActiveSelf();
}

// Turns both entities to face each other and puts the battle centre halfway, facing this one. With
// this at (0, 1, 0) and the other at (4, 3, 0), the yaws are 90 and -90 and the centre goes to (2,
// 2, 0).
void EntityController::SetupPairDanceWithOther(EntityController* other) {
    if (other == nullptr) {
        return;
    }
    const Vector3 p = GetTransform().Position();
    const Vector3 q = other->GetTransform().Position();
    const Vector3 m = (p + q) * 0.5f;
    // Each target takes the looker's own height, which keeps the pitch at 0 when the two stand at
    // different heights.
    LookAtLevel(GetTransform(), {q.x, p.y, q.z});
    LookAtLevel(other->GetTransform(), {p.x, q.y, p.z});
    // Before the camera manager has made its battle centre there is nothing to place.
    if (Transform* centre = BrixFramework::BrixCameraManager::BattleCenter()) {
        // Placed before it is turned, because LookAtLevel measures from the current position.
        centre->SetPosition(m);
        LookAtLevel(*centre, {p.x, m.y, p.z});
    }
}

void EntityController::SetInAuxLayer(bool isInAuxLayer) {
    SwapAuxLayers(GetTransform(), isInAuxLayer);
}

void EntityController::RaiseTrigger(ENTITY_DELEGATE_EVENT e, Engine::Collider& other) {
    if (!_canTrigger) {
        return;
    }
    // The seed must sit on the collider's own object; parents are not searched.
    auto* seed = other.GetGameObject().GetComponent<TriggerSeed>();
    if (seed == nullptr) {
        return;
    }
    // A script error is logged here so that it does not escape into the engine's contact handling.
    try {
        TriggerDelegateEvent(e, std::to_string(seed->TriggerID));
    } catch (const std::exception& error) {
        Debug::LogError(error.what(), this);
    }
}

void EntityController::OnTriggerEnter(Engine::Collider& other) {
    RaiseTrigger(ENTITY_DELEGATE_EVENT::OnEnterTrigger, other);
}

void EntityController::OnTriggerExit(Engine::Collider& other) {
    RaiseTrigger(ENTITY_DELEGATE_EVENT::OnExitTrigger, other);
}

void EntityController::OnDisable() {
    try {
        // Scripts get nil. Callbacks cleared beforehand, as EntityFactory does on release, are not
        // called.
        TriggerDelegateEvent(ENTITY_DELEGATE_EVENT::OnDisable, std::nullopt);
    } catch (const std::exception& error) {
        Debug::LogError(error.what(), this);
    }
}

} // namespace Quern::Entity
