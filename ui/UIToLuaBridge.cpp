/*
 * Connects the script-driven windows to the engine: it provides the shared event system, adds
 * controllers and loads sprites and window templates. Both loads are coroutines that store their
 * loader in the caller's record, wait for it to complete and then finish the record. They take the
 * record as a shared pointer, so it outlives the wait even if the caller drops it.
 */
#include "ui/UIToLuaBridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/events/TouchInputModule.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/LoaderTexture.h"
#include "foundation/log/Debuger.h"
#include "ui/SpriteState.h"
#include "ui/UIController.h"
#include "ui/UIState.h"

namespace Quern::UI {

namespace {

// Resumes frame by frame until the loader has completed.
Engine::WaitUntil Completed(std::shared_ptr<LoaderBase> loader) {
    // The condition owns a share of the loader, which keeps it alive while the routine is
    // suspended.
    return Engine::WaitUntil{[loader = std::move(loader)] { return loader->IsCompleted; }};
}

Engine::Routine LoadSprite(std::shared_ptr<SpriteState> state) {
    auto loader = LoaderFactory::LoadTexture("ui/" + state->Path + ".png", LoaderMode::Async);
    state->LoaderSprite = loader;
    co_await Completed(loader);
    state->OnLoadFinish();
}

// The bridge is held weakly, so a pending load does not prolong its life; the record is held
// strongly.
Engine::Routine LoadTemplate(std::weak_ptr<IUIBridge> bridge, std::shared_ptr<UIState> state) {
    auto loader = LoaderFactory::LoadObject("ui/" + state->PrefabPath + ".prefab", LoaderMode::Async);
    state->UIResourceLoader = loader;
    co_await Completed(loader);
    Engine::GameObject* clone = loader->GetClone();
    // Leaving here keeps the record's previous controller and its object untouched.
    if (clone == nullptr) {
        Engine::Log::Error("UI template not loaded: " + loader->Url);
        co_return;
    }
    clone->SetName(state->PrefabPath);
    UIController* controller = &clone->AddComponent<UIController>();
    // The old instance is destroyed only once its replacement exists, and its whole game object
    // goes, not just the controller.
    if (UIController* previous = state->Controller.Get()) {
        Engine::Object::Destroy(&previous->GetGameObject());
    }
    state->Controller = controller;
    controller->Path = state->PrefabPath;
    // If the bridge died during the load, the filter is skipped but the record still has its new
    // controller.
    if (auto owner = bridge.lock()) {
        owner->UIObjectFilter(controller, clone);
    }
}

// A function-local static shared by all bridges; it refers to the event system without owning it.
Engine::Ref<Engine::EventSystem>& ProcessEventSystem() {
    static Engine::Ref<Engine::EventSystem> eventSystem;
    return eventSystem;
}

} // namespace

void UIToLuaBridge::InitBridge() {
    Engine::Ref<Engine::EventSystem>& shared = ProcessEventSystem();
    // The reference is also empty after the object was destroyed, in which case a new one is
    // built.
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

Engine::Routine UIToLuaBridge::LoadUISprite(std::shared_ptr<SpriteState> loadState) {
    return LoadSprite(std::move(loadState));
}

Engine::Routine UIToLuaBridge::LoadUIAssetNew(std::shared_ptr<UIState> loadState) {
    // The bridge must be owned by a shared_ptr; otherwise weak_from_this is empty and
    // UIObjectFilter is never called.
    return LoadTemplate(weak_from_this(), std::move(loadState));
}

} // namespace Quern::UI
