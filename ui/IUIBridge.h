#pragma once

#include <string_view>

namespace Engine {
class GameObject;
}

namespace Quern::UI {

class UIController;

// What the window manager needs of the engine's UI set-up.
class IUIBridge {
public:
    virtual ~IUIBridge() = default;
    virtual void InitBridge() = 0;
    virtual UIController* CreateUIController(Engine::GameObject& uiObj, std::string_view uiTemplateName) = 0;
    virtual void UIObjectFilter(UIController* controller, Engine::GameObject* uiObject) = 0;
};

} // namespace Quern::UI
