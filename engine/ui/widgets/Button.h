#pragma once

#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/ISubmitHandler.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine {

// Raises its click event on a left click while active and interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    std::string_view TypeName() const override { return "Button"; }

    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(PointerEventData& eventData) override;
    // A click without a pointer.
    void Press();
};

} // namespace Engine
