/*
 * Lets one function follow a whole drag: the three event handlers are separate entry points that
 * meet in Report, which calls Callback.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"

#include <functional>
#include <string_view>

namespace Quern::UI {

// Forwards drags of the object as "OnBeginDrag", "OnDrag" and "OnEndDrag".
class DragHandler : public Engine::Behaviour,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler {
public:
    std::string_view TypeName() const override { return "DragHandler"; }

    // Receives the event by reference, so changes made to it reach the caller. May be left empty.
    std::function<void(std::string_view, Engine::PointerEventData&)> Callback;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

private:
    // Common end of the three handlers; does nothing while Callback is empty.
    void Report(std::string_view type, Engine::PointerEventData& eventData);
};

} // namespace Quern::UI
