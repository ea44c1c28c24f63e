/*
 * Holds the registered toggles and switches the others off when one reports that it is on. This
 * calls back into each toggle's setter, which consults allowSwitchOff and may raise events.
 */
#include "engine/ui/widgets/ToggleGroup.h"

#include "engine/ui/widgets/Toggle.h"

#include <algorithm>

namespace Engine {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // Registering twice is harmless, as SetGroup and OnEnable can both do it.
    if (std::ranges::find(toggles, Ref<Toggle>(&toggle)) == toggles.end()) {
        toggles.emplace_back(&toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase(toggles, Ref<Toggle>(&toggle));
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Iterates over a copy, because a listener may register or unregister toggles during the loop.
    for (auto& t : std::vector<Ref<Toggle>>(toggles)) {
        if (t && t.Get() != &toggle && t->IsOn()) {
            bool allow = allowSwitchOff;
            allowSwitchOff = true; // the new one is on, so the others may go off
            if (sendCallback) {
                t->SetIsOn(false);
            } else {
                t->SetIsOnWithoutNotify(false);
            }
            allowSwitchOff = allow;
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::ranges::any_of(toggles, [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

// Toggle uses this to decide whether it may go off, so it leaves the asking toggle out.
bool ToggleGroup::AnyOtherTogglesOn(const Toggle& toggle) const {
    return std::ranges::any_of(toggles,
                               [&](const Ref<Toggle>& t) { return t && t.Get() != &toggle && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles) {
        if (t && t->IsOn()) {
            out.push_back(t.Get());
        }
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool allow = allowSwitchOff;
    // Lifted for the whole loop, since the last toggle would otherwise refuse to go off; the old
    // setting returns afterwards.
    allowSwitchOff = true;
    for (auto& t : std::vector<Ref<Toggle>>(toggles)) {
        if (t) {
            sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = allow;
}

} // namespace Engine
