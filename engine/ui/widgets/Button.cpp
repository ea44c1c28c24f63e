/*
 * Left clicks and submits both end in Press, which alone decides whether the click event is
 * raised.
 */
#include "engine/ui/widgets/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (IsLeft(eventData)) {
        Press();
    }
}

void Button::OnSubmit(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        onClick.Invoke();
    }
}

} // namespace Engine
