/*
 * Hands each click to Callback, or drops it when none is set.
 */
#include "ui/ClickHandler.h"

namespace Quern::UI {

void ClickHandler::OnPointerClick(Engine::PointerEventData& eventData) {
    if (Callback) {
        Callback(eventData);
    }
}

} // namespace Quern::UI
