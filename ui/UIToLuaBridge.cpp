#include "ui/UIToLuaBridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/events/TouchInputModule.h"
#include "foundation/log/Debuger.h"
#include "ui/UIController.h"

namespace Quern::UI {

namespace {

Engine::Ref<Engine::EventSystem>& ProcessEventSystem() {
    static Engine::Ref<Engine::EventSystem> eventSystem;
    return eventSystem;
}

} // namespace

void UIToLuaBridge::InitBridge() {
    Engine::Ref<Engine::EventSystem>& shared = ProcessEventSystem();
    if (!shared) {
        Engine::GameObject& go = Engine::GameObject::Create("QEventSystem");
        shared = &go.AddComponent<Engine::EventSystem>();
        Engine::SceneManager::DontDestroyOnLoad(go);
        go.AddComponent<Engine::StandaloneInputModule>();
        go.AddComponent<Engine::TouchInputModule>();
    }
    EventSystem = shared;
}

UIController* UIToLuaBridge::CreateUIController(Engine::GameObject& uiObj,
                                                std::string_view /*uiTemplateName*/) {
    UIController* controller = &uiObj.AddComponent<UIController>();
    Debuger::Assert(controller);
    return controller;
}

} // namespace Quern::UI
