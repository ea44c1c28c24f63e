/*
 * Each handler passes its own event name to Report, which calls Callback if one is set, so a
 * single function can tell the stages apart.
 */
#include "ui/DragHandler.h"

namespace Quern::UI {

void DragHandler::OnBeginDrag(Engine::PointerEventData& eventData) {
    Report("OnBeginDrag", eventData);
}

void DragHandler::OnDrag(Engine::PointerEventData& eventData) {
    Report("OnDrag", eventData);
}

void DragHandler::OnEndDrag(Engine::PointerEventData& eventData) {
    Report("OnEndDrag", eventData);
}

void DragHandler::Report(std::string_view type, Engine::PointerEventData& eventData) {
    if (Callback) {
        Callback(type, eventData);
    }
}

} // namespace Quern::UI
