/*
 * Follows the day-night system's change event while enabled and switches the renderer and children
 * by the flag of the current period.
 */
#include "world/DayNightEnabler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "world/DayNightSystem.h"

namespace BrixFramework {

void DayNightEnabler::OnEnable() {
    DayNightSystem* system = DayNightSystem::GetInstance();
    if (system == nullptr) {
        return;
    }
    handler = system->DayNightChanged.Add([this](int index) { OnDayNightChanged(index); });
    // The event fires only on a change, so the current period is applied at once.
    OnDayNightChanged(system->GetCycleIndex());
}

void DayNightEnabler::OnDisable() {
    // No system is made during shutdown.
    if (appQuit || handler == 0) {
        return;
    }
    if (DayNightSystem* system = DayNightSystem::GetInstance()) {
        system->DayNightChanged.Remove(handler);
    }
    // Zero means not subscribed, which makes a further disable harmless.
    handler = 0;
}

void DayNightEnabler::OnDayNightChanged(int index) {
    const bool flags[4] = {EnableAtSunRise, EnableAtHighNoon, EnableAtSunSet, EnableAtMidNight};
    if (index >= 0 && index < 4) {
        Apply(flags[index]);
    }
}

void DayNightEnabler::Apply(bool enable) {
    if (auto* renderer = GetGameObject().GetComponent<Engine::Renderer>()) {
        renderer->SetEnabled(enable);
    }
    // Only the children are deactivated. Deactivating this object itself would run OnDisable and
    // drop the subscription that has to switch it back on.
    Engine::Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        t.GetChild(i).GetGameObject().SetActive(enable);
    }
}

} // namespace BrixFramework
