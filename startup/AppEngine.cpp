/*
 * Attaches the engine behaviour to a game object and runs the start sequence as a routine.
 * CreateNewAe stores the entry before Init starts DoInit, which creates the resource module, then
 * waits for the entry's OnBeforeInit and after it OnGameStart. The configuration getters only
 * forward to EngineConfigs.
 */
#include "startup/AppEngine.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "foundation/GameRoot.h"
#include "foundation/loaders/QResourceModule.h"
#include "kits/FrameRateCounter.h"

namespace Quern {

void AppEngine::Awake() {
    engineInstance = this;
    GameRoot::SetHost(this);
    isDebugBuild = Engine::Application::IsDevelopmentBuild();
}

IAppEntry* AppEngine::AppEntry() const {
    return dynamic_cast<IAppEntry*>(appEntry.Get());
}

AppEngine& AppEngine::CreateNewAe(Engine::GameObject& gameObjectToAttach, IAppEntry* entry) {
    AppEngine& ae = gameObjectToAttach.AddComponent<AppEngine>();
    // An entry that is not a Behaviour, or is null, is stored as null; DoInit then skips both
    // hooks and still sets isInited.
    ae.appEntry = dynamic_cast<Engine::Behaviour*>(entry);
    ae.Init();
    return ae;
}

void AppEngine::Init() {
    if (Engine::Application::IsDevelopmentBuild()) {
        auto& counter = GetGameObject().AddComponent<Kits::FrameRateCounter>();
        counter.counterSpacing = 1;
        counter.fpsUpdateInterval = 1.0f;
        counter.deviceInfoEnabled = false;
        counter.memoryEnabled = false;
    }
    StartRoutine(DoInit());
}

Engine::Routine AppEngine::DoInit() {
    QResourceModule::CreateQResourceModule();
    if (IAppEntry* entry = AppEntry()) {
        co_await StartRoutine(entry->OnBeforeInit());
        // Looked up again because the entry may have been destroyed while OnBeforeInit was
        // suspended.
        if ((entry = AppEntry()) != nullptr) {
            co_await StartRoutine(entry->OnGameStart());
        }
    }
    isInited = true;
    co_await Engine::NextFrame{};
}

EngineConfigs& AppEngine::PreloadConfigs(bool forceReload) {
    return EngineConfigs::Preload(forceReload);
}

std::optional<std::string> AppEngine::GetConfig(std::string_view section, std::string_view key, bool) {
    return EngineConfigs::Get(section, key);
}

std::optional<std::string> AppEngine::GetConfig(QuernDefaultConfigs cfg) {
    return EngineConfigs::Get(cfg);
}

} // namespace Quern
