#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Vector3.h"
#include "kits/Tweener.h"

#include <memory>

namespace Quern::UI {

// One item of a slot dial: a pivot at the dial's centre whose z angle puts its picture on the circle;
// the picture's children are turned back to stay upright. Slot 0 is the highlight slot.
class UICompassRotator : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UICompassRotator"; }

    int NumSlots = 8;
    float AngleOffset = 0;

    void SetRotInfo(int numSlots, float angleOffset);
    int GetUniformSlot(int slot) const;
    static float GetUniformAngle(float angle);
    int GetSlotOfAngle(float angle) const;
    float GetAngleOfSlot(int slot) const;
    int GetSlot() const;
    void SetSlot(int slot);

    void RotateToSlotNoYield(int slot, bool clockwise, float duration);
    Engine::Routine RotateToSlot(int slot, bool clockwise, float duration);
    bool IsAtNormalPos() const;
    void SetToHighlight(float offset);
    void ResetHighlight();
    Engine::Routine MoveToHighlight(float duration, float offset);
    Engine::Routine MoveBackFromHighlight(float duration);
    // Completes the tween (the item jumps to its end) and discards it.
    void StopMovement();
    void StopRotation();
    void ResetStatus();

    static void RegisterFields();

private:
    void SetAngle(float z);
    Engine::Routine MoveTo(Engine::Vector3 target, float duration, Kits::Ease ease);

    std::shared_ptr<Kits::Tweener> rotTweener;
    std::shared_ptr<Kits::Tweener> moveTweener;
};

} // namespace Quern::UI
