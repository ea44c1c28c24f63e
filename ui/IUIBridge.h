#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <string_view>

namespace Engine {
class GameObject;
}

namespace Quern::UI {

class SpriteState;
class UIController;
class UIState;

// What the window manager needs of the engine's UI set-up.
class IUIBridge {
public:
    virtual ~IUIBridge() = default;
    virtual void InitBridge() = 0;
    virtual UIController* CreateUIController(Engine::GameObject& uiObj, std::string_view uiTemplateName) = 0;
    virtual void UIObjectFilter(UIController* controller, Engine::GameObject* uiObject) = 0;
    // Frame-stepped loads, started by the caller on a host behaviour.
    virtual Engine::Routine LoadUISprite(std::shared_ptr<SpriteState> loadState) = 0;
    virtual Engine::Routine LoadUIAssetNew(std::shared_ptr<UIState> loadState) = 0;
};

} // namespace Quern::UI
