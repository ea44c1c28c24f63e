#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "ui/ButtonHoldClickedEvent.h"

namespace Engine {
class Button;
}

namespace Quern::UI {

// Companion of a button: while it is held, raises `onHoldClick` once after `holdDelay`, or repeats the
// button's click at a fixed or an accelerating rate. The first mode switched on is the one that runs.
class ButtonMate : public Engine::Behaviour,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerExitHandler {
public:
    std::string_view TypeName() const override { return "ButtonMate"; }

    bool holdClick = true;
    float holdDelay = 0.5f;
    bool holdMultiClick = false;
    float interval = 0.2f;
    bool holdMultiQuickClick = false;
    float intervalMax = 0.5f;
    float intervalMin = 0.2f;
    Engine::Ref<Engine::Button> tgtBtn;
    bool isDown = false;
    float lastIsDownTime = 0;
    float lastClickTime = 0;
    float curInterval = 0;
    ButtonHoldClickedEvent onHoldClick;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

    // Registers the type's template fields; safe to call more than once.
    static void RegisterFields();

protected:
    void Awake() override;
    void Update() override;

private:
    void Click();
};

} // namespace Quern::UI
