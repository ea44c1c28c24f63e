#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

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

bool Selectable::IsLeft(const PointerEventData& eventData) const {
    return eventData.button == PointerEventData::InputButton::Left;
}

void Selectable::Select() {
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
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (IsLeft(eventData)) {
        pointerDown = false;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
}

void Selectable::OnSelect(PointerEventData&) {
    selected = true;
}

void Selectable::OnDeselect(PointerEventData&) {
    selected = false;
}

void Selectable::OnDisable() {
    pointerInside = false;
    pointerDown = false;
}

} // namespace Engine
