#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/ContactHandler.h"
#include "engine/script/LuaFunction.h"
#include "entity/ModelAux.h"
#include "foundation/IHeadTop.h"
#include "ui/QController.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class NumController;

namespace Engine {
class BoxCollider;
class NavMeshAgent;
class Rigidbody;
} // namespace Engine

namespace BrixFramework {
class CharacterAux;
} // namespace BrixFramework

namespace Quern::Entity {

// The kinds of per-entity script callback.
enum class ENTITY_DELEGATE_EVENT {
    OnLoadEnd = 0,
    OnObjectSelected = 1,
    OnPartLoaded = 2,
    OnEnterTrigger = 3,
    OnExitTrigger = 4,
    OnObjectLongTap = 5,
    OnDisable = 6,
};

// The component at the root of an entity's scene object: hangs its model, keeps the point over its head,
// one script callback per event, trigger contacts and merged battle numbers.
class EntityController : public QController, public Engine::ContactHandler, public IHeadTop {
public:
    std::string_view TypeName() const override { return "EntityController"; }

    // Puts the model under the entity at the origin, makes the top root, hands the model to the character
    // component and initialises the model component found below.
    void InitModelAfterLoaded(Engine::GameObject* modelObject);
    // Once per entity: "topRoot" at (0, head Y x root scale Y + 0.3, 0), or at height 2 without a
    // "Bip001 Head" direct child of the model root.
    void CreateTopRoot(Engine::GameObject* modelObject);
    void OnModelReleased() {}

    bool isLocalPlayer() const { return _isLocalPlayer; }
    void SetIsLocalPlayer(bool value);
    // Gives the local player's object the fog that follows it, or takes it away; entered by the world's
    // fog, which owns it. Nothing without it.
    static inline void (*localPlayerFog)(Engine::GameObject& go, bool isLocalPlayer) = nullptr;
    bool isEnabledXRay() const { return _isEnabledXRay; }
    void SetEnableXRayEffect(bool isEnable);
    bool IsNpc() const;
    void SetIsNpc(bool value);
    bool CanTrigger() const { return _canTrigger; }
    void SetCanTrigger(bool value);

    void RegisterDelegate(ENTITY_DELEGATE_EVENT eventID, Engine::LuaFunction func);
    void CancelDelegate(ENTITY_DELEGATE_EVENT eventID);
    void ClearDelegate() { callbackDict.clear(); }
    // A nil `param` passes nil.
    void TriggerDelegateEvent(ENTITY_DELEGATE_EVENT e, std::optional<std::string> param);

    Engine::NavMeshAgent* AddNavmeshAgent();
    Engine::BoxCollider* AddBoxCollider();
    BrixFramework::CharacterAux* AddCharacterAux();

    void ShowNum(int i, int numType, bool isSp, int attackerID, int skillID, bool isNew);

    void GetPosition(float& x, float& y, float& z) const;
    void GetRotation(float& x, float& y, float& z) const;
    void Teleport(float x, float y, float z);
    // Turns about the entity's own up axis so that an upright entity ends at yaw `y`.
    void Rotate(float x, float y, float z);
    void SetRotation(float x, float y, float z);
    void SetVisible(bool isVisible);
    bool GetVisible() const;
    void SetupPairDanceWithOther(EntityController* other);
    // Swaps Player/Effect for Player2/Effect2 (and back) on the whole tree.
    void SetInAuxLayer(bool isInAuxLayer);

    BrixFramework::ModelAux* ModelComponent() const { return modelAux.Get(); }
    bool HasDelegate(ENTITY_DELEGATE_EVENT e) const { return callbackDict.contains(e); }

    // The group and id the entity factory created the entity with.
    int entityId = 0;
    // The point over the entity's head that its head-top UI follows.
    Engine::Ref<Engine::Transform> topRoot;
    std::string groupName;
    // Id of the entity's head-top UI; 0 for none.
    int LogoID = 0;

    Engine::Transform* HeadTopAnchor() const override { return topRoot.Get(); }
    void SetHeadTopUI(int uiId) override { LogoID = uiId; }
    // Merged numbers on screen: attacker id to skill id to number.
    std::map<int, std::map<int, Engine::Ref<NumController>>> nums;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void OnDisable() override;

private:
    void RaiseTrigger(ENTITY_DELEGATE_EVENT e, Engine::Collider& other);
    void StartNum(NumController& num, int i, int numType, bool isSp, int attackerID, int skillID);

    std::map<ENTITY_DELEGATE_EVENT, std::shared_ptr<const Engine::LuaFunction>> callbackDict;
    Engine::Ref<BrixFramework::ModelAux> modelAux;
    bool _isLocalPlayer = false;
    bool _isEnabledXRay = false;
    bool _canTrigger = false;
    Engine::Ref<Engine::Rigidbody> triggerBody;
    Engine::Ref<Engine::BoxCollider> triggerBox;
};

} // namespace Quern::Entity
