/*
 * Keeps a collider's place in Physics in step with its life: added when enabled, removed when
 * disabled or destroyed.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collider::~Collider() {
    Physics::Remove(*this);
}

// Setting the current value again does nothing, which avoids a needless activation refresh.
void Collider::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    RefreshActivation();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetGameObject().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    Physics::Add(*this);
}

void Collider::OnDisable() {
    Physics::Remove(*this);
}

void Collider::ShapeChanged() {
    Physics::MarkShapeChanged(*this);
}

} // namespace Engine
