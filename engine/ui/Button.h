#pragma once

#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/ISubmitHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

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
