/*
 * Declares a component that takes the engine's pointer-down and pointer-up events through two
 * interfaces and passes both to a single replaceable callback.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

#include <functional>
#include <string_view>

namespace Quern::UI {

// Forwards presses and releases on the object as "OnPointerDown" and "OnPointerUp".
class PressHandler : public Engine::Behaviour,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler {
public:
    std::string_view TypeName() const override { return "PressHandler"; }

    // Called with the event's name and the live event record; may be empty. The record comes by
    // non-const reference, so the callback can change it.
    std::function<void(std::string_view, Engine::PointerEventData&)> Callback;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
};

} // namespace Quern::UI
