#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/events/EventSystem.h"
#include "ui/IUIBridge.h"

namespace Quern::UI {

// Sets up the engine's UI event system for the scripts' windows.
class UIToLuaBridge : public IUIBridge {
public:
    // Creates the event-system object "QEventSystem" with its input modules, surviving scene loads; once
    // per process: while that object lives, later calls reuse it.
    void InitBridge() override;
    // Adds a new controller to `uiObj`.
    UIController* CreateUIController(Engine::GameObject& uiObj, std::string_view uiTemplateName) override;
    void UIObjectFilter(UIController* /*controller*/, Engine::GameObject* /*uiObject*/) override {}

    Engine::Ref<Engine::EventSystem> EventSystem;
};

} // namespace Quern::UI
