/*
 * Registers the object's collider with TriggerSystem as a flat shape on the x and z axes while the
 * component is enabled. Awake has to find the collider before OnEnable reads its dimensions. The
 * id received at the first registration is kept when disabled, so enabling again asks for the same
 * id.
 */
#include "world/TriggerController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "world/TriggerSystem.h"

#include <typeinfo>

namespace BrixFramework {

void TriggerController::Awake() {
    relateCollider = GetGameObject().GetComponent<Engine::Collider>();
}

void TriggerController::OnEnable() {
    Engine::Collider* collider = relateCollider.Get();
    TriggerSystem* system = TriggerSystem::Instance();
    if (collider == nullptr || system == nullptr) {
        return;
    }
    collider->SetEnabled(false);
    const Engine::Vector3 pos = GetTransform().Position();
    // Only these two exact kinds: a subclass of either has a shape of its own.
    if (typeid(*collider) == typeid(Engine::BoxCollider)) {
        const auto& box = static_cast<Engine::BoxCollider&>(*collider);
        const float angle = GetTransform().EulerAngles().y;
        // Zero means no id yet. A failed automatic add also returns 0, so the next enable asks for
        // a new id instead of reusing one.
        if (triggerID == 0) {
            triggerID = system->AddBox2DTrigger(pos.x, pos.z, box.Size().x, box.Size().z, angle, this);
        } else {
            system->AddBox2DTrigger(triggerID, pos.x, pos.z, box.Size().x, box.Size().z, angle, this);
        }
    } else if (typeid(*collider) == typeid(Engine::SphereCollider)) {
        const float radius = static_cast<Engine::SphereCollider&>(*collider).Radius();
        if (triggerID == 0) {
            triggerID = system->AddCircleTrigger(pos.x, pos.z, radius, this);
        } else {
            system->AddCircleTrigger(triggerID, pos.x, pos.z, radius, this);
        }
    }
}

void TriggerController::OnDisable() {
    // Zero here means nothing was registered, as with a collider of another kind.
    if (triggerID != 0) {
        TriggerSystem::RemoveTrigger(triggerID);
    }
}

} // namespace BrixFramework
