#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/events/EventSystem.h"
#include "ui/IUIBridge.h"

#include <memory>

namespace Quern::UI {

// Sets up the engine's UI event system for the scripts' windows.
class UIToLuaBridge : public IUIBridge, public std::enable_shared_from_this<UIToLuaBridge> {
public:
    // Creates the event-system object "QEventSystem" with its input modules, surviving scene loads; once
    // per process: while that object lives, later calls reuse it.
    void InitBridge() override;
    // Adds a new controller to `uiObj`.
    UIController* CreateUIController(Engine::GameObject& uiObj, std::string_view uiTemplateName) override;
    void UIObjectFilter(UIController* /*controller*/, Engine::GameObject* /*uiObject*/) override {}
    // Loads the texture "ui/<Path>.png" into the record's loader, then shows it on the record's image.
    Engine::Routine LoadUISprite(std::shared_ptr<SpriteState> loadState) override;
    // Loads the template "ui/<PrefabPath>.prefab", clones it with a new window controller that replaces the
    // record's previous one, and hands it to UIObjectFilter; the controller is not initialised.
    Engine::Routine LoadUIAssetNew(std::shared_ptr<UIState> loadState) override;

    Engine::Ref<Engine::EventSystem> EventSystem;
};

} // namespace Quern::UI
