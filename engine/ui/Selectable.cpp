/*
 * Turns pointer and selection events into one visual state and fades the target graphic to that
 * state's tint. The handlers update a flag and call DoStateTransition, which derives the state
 * from the flags and the canvas groups, then leaves the fade to StartColorTween. The state itself
 * is not stored but worked out on demand.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

// Walks from this object up to the root. The first enabled group that is not interactable settles
// the answer as false; one that ignores its parents ends the walk with true, so a switched-off
// group higher up has no effect.
bool Selectable::IsInteractable() const {
    if (!interactable) {
        return false;
    }
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) {
                continue;
            }
            if (!g->interactable) {
                return false;
            }
            if (g->ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

// The checks run in priority order: a selected widget that is held down reports Pressed, and one
// that is selected and hovered reports Selected.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (pointerDown) {
        return SelectionState::Pressed;
    }
    if (selected) {
        return SelectionState::Selected;
    }
    return pointerInside ? SelectionState::Highlighted : SelectionState::Normal;
}

void Selectable::SetInteractable(bool value) {
    if (interactable != value) {
        interactable = value;
        DoStateTransition(false);
    }
}

void Selectable::DoStateTransition(bool instant) {
    if (IsActiveAndEnabled()) {
        StartColorTween(CurrentSelectionState(), instant);
    }
}

void Selectable::StartColorTween(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint || !targetGraphic) {
        return;
    }
    Color tint = colors.normalColor;
    switch (state) {
    case SelectionState::Highlighted:
        tint = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        tint = colors.pressedColor;
        break;
    case SelectionState::Selected:
        tint = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        tint = colors.disabledColor;
        break;
    case SelectionState::Normal:
        break;
    }
    // Alpha is scaled too: an alpha of 0.5 with a multiplier of 2 gives 1.
    const float m = colors.colorMultiplier;
    targetGraphic->CrossFadeColor({tint.r * m, tint.g * m, tint.b * m, tint.a * m},
                                  instant ? 0.0f : colors.fadeDuration, true, true);
}

bool Selectable::IsLeft(const PointerEventData& eventData) const {
    return eventData.button == PointerEventData::InputButton::Left;
}

void Selectable::Select() {
    // Does nothing while a selection change is under way, so a handler called during one cannot
    // start another from here.
    if (EventSystem* es = EventSystem::Current(); es != nullptr && !es->AlreadySelecting()) {
        es->SetSelectedGameObject(&GetGameObject());
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (!IsLeft(eventData)) {
        return;
    }
    if (IsInteractable()) {
        Select();
    }
    pointerDown = true;
    DoStateTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (IsLeft(eventData)) {
        pointerDown = false;
    }
    DoStateTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    DoStateTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    DoStateTransition(false);
}

void Selectable::OnSelect(PointerEventData&) {
    selected = true;
    DoStateTransition(false);
}

void Selectable::OnDeselect(PointerEventData&) {
    selected = false;
    DoStateTransition(false);
}

void Selectable::OnEnable() {
    DoStateTransition(true);
}

void Selectable::OnDisable() {
    pointerInside = false;
    pointerDown = false;
    // Called directly because DoStateTransition acts only on an active component and would pick
    // the state from the flags.
    StartColorTween(SelectionState::Normal, true);
}

} // namespace Engine
