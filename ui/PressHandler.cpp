/*
 * Hands both pointer events to the one Callback, naming the event in the first argument; without a
 * Callback they are dropped.
 */
#include "ui/PressHandler.h"

namespace Quern::UI {

void PressHandler::OnPointerDown(Engine::PointerEventData& eventData) {
    if (Callback) {
        Callback("OnPointerDown", eventData);
    }
}

void PressHandler::OnPointerUp(Engine::PointerEventData& eventData) {
    if (Callback) {
        Callback("OnPointerUp", eventData);
    }
}

} // namespace Quern::UI
