#include "startup/Game.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "foundation/EngineUtils.h"
#include "foundation/LoaderFactory.h"
#include "foundation/LoaderObject.h"
#include "foundation/QResourceModule.h"
#include "render/BrixShaderModule.h"
#include "scripthost/GameQualitySettings.h"
#include "scripthost/LuaConst.h"
#include "scripthost/LuaModule.h"
#include "scripthost/Util.h"
#include "sdk/PylonSDK.h"
#include "startup/AppEngine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

Game::Game() : RuntimeManagerPrefab("Assets/BundleResources/Misc/RuntimeManagers.prefab") {}

void Game::Awake() {
    Engine::Application::SetBackgroundLoadingPriority(Engine::ThreadPriority::High);
    QkGame::Awake();
    LuaConst::Init();
    LuaModuleInstance()->PreInit(true);
    BrixShaderModuleInstance()->ShaderVariantsPath = ShaderVariantsPath;
    GlobalEnrtyStart();
}

void Game::GlobalEnrtyStart() {
    PylonSDK::InitSDK();
    GameQualitySettings::Initialize();
    _persistentPath = Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol();
    std::error_code ec;
    std::filesystem::create_directories(_persistentPath, ec);
    if (ec) {
        Engine::Log::Error("cannot create the document bundle folder " + _persistentPath + ": " +
                           ec.message());
    }
    Quern::AppEngine::CreateNewAe(GetGameObject(), this);
}

Engine::Routine Game::OnBeforeInit() {
    // The script start: waits for the binding worker, sets the search paths, runs "Main.lua" and OnLuaInit.
    co_await StartRoutine(LuaModuleInstance()->Init());
}

Engine::Routine Game::OnGameStart() {
    if (Engine::Transform* splash = GetTransform().Find("SplashChild")) {
        Engine::Object::Destroy(&splash->GetGameObject());
    }
    LuaModuleInstance()->DoFile("Logic/Game");
    LuaEngine::Util::CallMethod("Game", "OnGameStart");
    LuaEngine::Util::CallMethod("Game", "RegisterLowMemoryCallback");
    isGameStarted = true;
    co_await Engine::NextFrame{};
}

void Game::Update() {}

void Game::OnApplicationPause(bool paused) {
    if (isGameStarted && Quernkit::LuaModule::Instance) {
        try {
            LuaEngine::Util::CallMethod("Game", paused ? "OnGamePause" : "OnGameResume");
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
    }
}

void Game::OnDestroy() {
    if (isGameStarted && Quernkit::LuaModule::Instance) {
        try {
            Quernkit::LuaModule::Instance->CallFunction("Game.OnGameStop", {});
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
    }
    if (RuntimeManagerLoader) {
        Quern::LoaderFactory::ReleaseLoader(RuntimeManagerLoader, false);
        RuntimeManagerLoader.reset();
    }
    if (Quernkit::LuaModule::Instance) {
        Quernkit::LuaModule::Instance->Close();
    }
}

Engine::GameObject* Game::GetRuntimeManagerGO() {
    if (Engine::GameObject* existing = RuntimeManagerInstance.Get()) {
        return existing;
    }
    const std::string path = EngineUtils::StripAssetPrefixForBundle(RuntimeManagerPrefab);
    if (!RuntimeManagerLoader) {
        RuntimeManagerLoader = Quern::LoaderFactory::LoadObject(path, Quern::LoaderMode::Sync);
    }
    Engine::GameObject* clone = RuntimeManagerLoader->GetClone();
    if (clone != nullptr) {
        clone->GetTransform().SetParent(&GetTransform());
        clone->SetHideFlags(Engine::HideFlags::DontSave | Engine::HideFlags::DontUnloadUnusedAsset);
    }
    RuntimeManagerInstance = clone;
    return clone;
}
