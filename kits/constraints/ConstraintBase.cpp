/*
 * Each LateUpdate asks Target for the current transform, then either hands it to the derived class
 * through OnConstraintUpdate or falls back to OnNoTarget.
 */
#include "kits/constraints/ConstraintBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

Engine::Transform* ConstraintBase::Target() const {
    // The two sources do not stand in for each other: with SetByScript the public target is
    // ignored even if the script has set none.
    return noTargetMode == NoTargetOption::SetByScript ? internalTarget.Get() : target.Get();
}

void ConstraintBase::OnEnable() {
    const Engine::Transform& t = GetTransform();
    // Taken afresh at each enable and relative to the parent, so the restored pose follows a
    // parent that has moved.
    defaultPosition = t.LocalPosition();
    defaultRotation = t.LocalRotation();
    defaultScale = t.LocalScale();
}

void ConstraintBase::LateUpdate() {
    Engine::Transform* t = Target();
    if (t == nullptr) {
        OnNoTarget();
        return;
    }
    reportedMissing = false;
    OnConstraintUpdate(*t);
}

void ConstraintBase::OnNoTarget() {
    Engine::Transform& t = GetTransform();
    switch (noTargetMode) {
    case NoTargetOption::Error:
        if (!reportedMissing) {
            reportedMissing = true;
            Engine::Log::Error("No target provided for the constraint on " + GetGameObject().Name());
        }
        break;
    case NoTargetOption::ReturnToDefault:
        t.SetLocalPosition(defaultPosition);
        t.SetLocalRotation(defaultRotation);
        t.SetLocalScale(defaultScale);
        break;
    case NoTargetOption::DoNothing:
    case NoTargetOption::SetByScript:
        break;
    }
}
