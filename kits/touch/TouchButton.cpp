/*
 * Turns pointer calls into button events; a release without a press before it raises nothing.
 */
#include "kits/touch/TouchButton.h"

void TouchButton::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
    pressed = true;
    onDown.Invoke();
}

void TouchButton::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
    if (pressed) {
        pressed = false;
        onUp.Invoke();
    }
}
