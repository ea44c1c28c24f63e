#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/UIEvent.h"
#include "kits/touch/TouchControl.h"

#include <string_view>

// On-screen button of the touch controls: raises its pressed event when a pointer goes down on it and
// its released event when that pointer comes up, wherever it is.
class TouchButton : public TouchControl,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler {
public:
    std::string_view TypeName() const override { return "TouchButton"; }

    Engine::UIEvent<> onDown;
    Engine::UIEvent<> onUp;

    // True between a press and its release.
    bool IsPressed() const { return pressed; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

private:
    bool pressed = false;
};
