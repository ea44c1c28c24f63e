/*
 * Turns a dial with NumSlots evenly spaced slots about its z axis and slides it out and back to
 * highlight it. Slots and angles are first brought into a range around zero, so that equal
 * positions compare alike. Rotation and movement have a tween each; starting a rotation ends both
 * and recentres the dial, while starting a movement ends only the previous movement.
 */
#include "widgets/UICompassRotator.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "kits/Tween.h"
#include "kits/TweenerOf.h"

#include <cmath>

namespace Quern::UI {

namespace {

// Empties the member before killing the tween, so code that Kill triggers sees no tween in
// progress.
void Stop(std::shared_ptr<Kits::Tweener>& tween) {
    if (auto t = std::exchange(tween, nullptr)) {
        t->Kill(true);
    }
}

} // namespace

// A count of zero or less is ignored, because the slot arithmetic divides by NumSlots.
void UICompassRotator::SetRotInfo(int numSlots, float angleOffset) {
    if (numSlots > 0) {
        NumSlots = numSlots;
    }
    AngleOffset = angleOffset;
}

// Wraps a slot into the half turn on either side of 0. With 8 slots, 7 becomes -1, -3 stays -3 and
// 4 stays 4; the halfway slot is kept positive.
int UICompassRotator::GetUniformSlot(int slot) const {
    int r = slot % NumSlots;
    if (r < 0) {
        r += NumSlots;
    }
    if (r > NumSlots / 2) {
        r -= NumSlots;
    }
    return r;
}

// Wraps an angle into -180 to 180, both ends included: 450 gives 90, 270 gives -90 and -270 gives
// 90.
float UICompassRotator::GetUniformAngle(float angle) {
    const float s = angle >= 0 ? 1.0f : -1.0f;
    const float r = angle - s * std::floor(std::abs(angle) / 360) * 360;
    return std::abs(r) <= 180 ? r : r - s * 360;
}

float UICompassRotator::GetAngleOfSlot(int slot) const {
    return GetUniformAngle(AngleOffset + (360.0f / static_cast<float>(NumSlots)) *
                                             static_cast<float>(GetUniformSlot(slot)));
}

// Finds the nearest slot, with halves rounding away from zero. With 8 slots and no offset, 315
// wraps to -45 and gives -1, while 22.5 gives 1.
int UICompassRotator::GetSlotOfAngle(float angle) const {
    const float u = GetUniformAngle(angle - AngleOffset);
    const float s = u >= 0 ? 1.0f : -1.0f;
    return static_cast<int>(s * std::floor(std::abs(u) / (360.0f / static_cast<float>(NumSlots)) + 0.5f));
}

int UICompassRotator::GetSlot() const {
    return GetSlotOfAngle(GetTransform().LocalEulerAngles().z);
}

// Children get the opposite angle, which cancels the dial's turn and keeps them upright.
void UICompassRotator::SetAngle(float z) {
    Engine::Transform& t = GetTransform();
    Engine::Vector3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, z});
    for (int i = 0; i < t.ChildCount(); ++i) {
        Engine::Transform& child = t.GetChild(i);
        Engine::Vector3 c = child.LocalEulerAngles();
        child.SetLocalEulerAngles({c.x, c.y, -z});
    }
}

void UICompassRotator::SetSlot(int slot) {
    StopRotation();
    StopMovement();
    GetTransform().SetLocalPosition({0, 0, 0});
    SetAngle(GetAngleOfSlot(slot));
}

void UICompassRotator::RotateToSlotNoYield(int slot, bool clockwise, float duration) {
    ResetStatus();
    float d = GetAngleOfSlot(slot);
    const float c = GetUniformAngle(GetTransform().LocalEulerAngles().z);
    // Clockwise means a falling z angle, so a target on the wrong side is moved by a full turn.
    // From 0 to 90 clockwise, the dial goes to -270 instead; from 90 to 0 the other way, it goes
    // to 360. Equal angles cause no turn.
    if (clockwise && c < d) {
        d -= 360;
    } else if (!clockwise && c > d) {
        d += 360;
    }
    Engine::Ref<UICompassRotator> self(this);
    auto tween = Kits::Tween::To(0, 1, duration, [self, c, d](float t) {
        if (UICompassRotator* r = self.Get()) {
            r->SetAngle(c + (d - c) * t);
        }
    });
    tween->SetTarget(this);
    tween->SetDelay(0.1f);
    tween->SetEase(Kits::Ease::InOutCubic);
    rotTweener = tween;
}

Engine::Routine UICompassRotator::RotateToSlot(int slot, bool clockwise, float duration) {
    RotateToSlotNoYield(slot, clockwise, duration);
    Engine::Ref<UICompassRotator> self(this);
    // A local copy is kept because rotTweener may be replaced during the wait. The member is
    // cleared afterwards only if it still holds this tween, so a newer rotation is left alone.
    const std::shared_ptr<Kits::Tweener> tween = rotTweener;
    co_await tween->WaitForCompletion();
    if (UICompassRotator* r = self.Get(); r != nullptr && r->rotTweener == tween) {
        r->rotTweener.reset();
    }
}

bool UICompassRotator::IsAtNormalPos() const {
    return GetTransform().LocalPosition().Magnitude() < 0.01f;
}

void UICompassRotator::SetToHighlight(float offset) {
    StopMovement();
    // The offset runs along the dial's own x axis, turned into the parent's space: at 90 degrees,
    // {offset, 0, 0} becomes {0, offset, 0}.
    GetTransform().SetLocalPosition(GetTransform().LocalRotation() * Engine::Vector3{offset, 0, 0});
}

void UICompassRotator::ResetHighlight() {
    StopMovement();
    GetTransform().SetLocalPosition({0, 0, 0});
}

// Moves only while the dial rests at slot 0; at another slot it ends the previous movement and
// returns.
Engine::Routine UICompassRotator::MoveTo(Engine::Vector3 target, float duration, Kits::Ease ease) {
    StopMovement();
    if (GetSlot() != 0) {
        co_return;
    }
    auto tween = Kits::Tween::LocalMove(GetTransform(), target, duration);
    tween->SetDelay(0.1f);
    tween->SetEase(ease);
    moveTweener = tween;
    Engine::Ref<UICompassRotator> self(this);
    co_await tween->WaitForCompletion();
    if (UICompassRotator* r = self.Get(); r != nullptr && r->moveTweener == tween) {
        r->moveTweener.reset();
    }
}

// The target is worked out from the rotation at the time of the call and is not adjusted if the
// dial turns later.
Engine::Routine UICompassRotator::MoveToHighlight(float duration, float offset) {
    return MoveTo(GetTransform().LocalRotation() * Engine::Vector3{offset, 0, 0}, duration,
                  Kits::Ease::OutQuad);
}

Engine::Routine UICompassRotator::MoveBackFromHighlight(float duration) {
    return MoveTo({0, 0, 0}, duration, Kits::Ease::InQuad);
}

void UICompassRotator::StopMovement() {
    Stop(moveTweener);
}

void UICompassRotator::StopRotation() {
    Stop(rotTweener);
}

void UICompassRotator::ResetStatus() {
    StopRotation();
    StopMovement();
    GetTransform().SetLocalPosition({0, 0, 0});
}

void UICompassRotator::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<UICompassRotator>("UICompassRotator");
    if (!type.fields.empty()) {
        return;
    }
    R::AddField(type, "NumSlots", &UICompassRotator::NumSlots);
    R::AddField(type, "AngleOffset", &UICompassRotator::AngleOffset);
}

} // namespace Quern::UI
