/*
 * Holds an on/off state, shows it through a graphic's alpha and keeps its group informed. Clicks
 * and setters go through Set, which may refuse a change because of the group.
 */
#include "engine/ui/widgets/Toggle.h"

#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace Engine {

void Toggle::SetGroup(ToggleGroup* value) {
    if (group) {
        // Leaves the old group first, so it never belongs to two. An inactive toggle is not
        // registered here; OnEnable does that.
        group->UnregisterToggle(*this);
    }
    group = value;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn) {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group) {
        group->RegisterToggle(*this);
        if (isOn) {
            group->NotifyToggleOn(*this);
        }
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (group) {
        group->UnregisterToggle(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (IsLeft(eventData) && IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (isOn == value) {
        return;
    }
    // The last toggle on in a group that may not be all off stays on.
    if (!value && group && IsActiveAndEnabled() && !group->allowSwitchOff &&
        !group->AnyOtherTogglesOn(*this)) {
        return;
    }
    // Stored before the group is told, so listeners of the toggles being switched off already see
    // this one on.
    isOn = value;
    if (group && IsActiveAndEnabled() && isOn) {
        group->NotifyToggleOn(*this, notify);
    }
    ShowGraphic();
    if (notify) {
        onValueChanged.Invoke(isOn);
    }
}

void Toggle::ShowGraphic() const {
    if (graphic) {
        Color c = graphic->Colour();
        // Only alpha changes, which keeps the graphic's own colour.
        c.a = isOn ? 1.0f : 0.0f;
        graphic->SetColor(c);
    }
}

} // namespace Engine
