#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/events/IPointerClickHandler.h"

namespace Quern::UI {

// Passes a click on to the UI objects under it: to the first one below the receiver, or to all of them.
class TouchPenetrate : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    std::string_view TypeName() const override { return "TouchPenetrate"; }

    bool PenetrateOneLayer = true;

    void OnPointerClick(Engine::PointerEventData& eventData) override;

    // Registers the type's template fields; safe to call more than once.
    static void RegisterFields();
};

} // namespace Quern::UI
