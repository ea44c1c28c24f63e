#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <vector>

namespace Quern::UI {

class UICompassRotator;

// Arranges the dial's items so that a chosen one stands at slot 0 with its neighbours around it, at once
// or animated: the previous highlight moves back, all items turn together, the chosen one moves out.
class UICompassRotatorManager : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UICompassRotatorManager"; }

    int NumSlot = 8;
    float AngleOffset = 0;
    float HighlightOffset = 0;
    // The items in ring order; empty entries keep their place.
    std::vector<Engine::Ref<UICompassRotator>> Rotators;
    float RotateTime = 1;
    float HighlightSetTime = 0.5f;
    float HighlightResetTime = 0.5f;
    int TestTargetIndex = 0;

    void SetHighlightRotator(int index);
    // Animates to the item; `callback` runs when the animation ends or is replaced by another.
    void HighlightRotator(int index, std::function<void()> callback);
    int GetRotatorSlot(int index) const;
    void SyncConfig();
    bool IsAnimating() const { return static_cast<bool>(running) && !running.IsDone(); }

    void SetTargetToHighlight() { SetHighlightRotator(TestTargetIndex); }
    void MoveTargetToHighlight() {
        HighlightRotator(TestTargetIndex, [] {});
    }
    void OnInvalidate();

    static void RegisterFields();

protected:
    void OnEnable() override { SyncConfig(); }

private:
    // The wrapped ring offset of entry i from the chosen entry m.
    int Offset(int i, int m) const;
    int Clamp(int index) const;
    Engine::Routine Animate(int index);
    void EndAnimation();

    std::function<void()> rotCallback;
    Engine::RoutineHandle running;
};

} // namespace Quern::UI
