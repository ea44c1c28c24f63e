#include "startup/Game.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "render/BrixShaderModule.h"
#include "scripthost/LuaModule.h"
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
    LuaModuleInstance()->PreInit(true);
    BrixShaderModuleInstance()->ShaderVariantsPath = ShaderVariantsPath;
    GlobalEnrtyStart();
}

void Game::GlobalEnrtyStart() {
    PylonSDK::InitSDK();
    // The document bundle folder: data folder, bundle folder name, lower-cased platform folder name.
    std::string platform = Engine::Application::PlatformFolderName();
    std::transform(platform.begin(), platform.end(), platform.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    _persistentPath = Engine::Application::PersistentDataPath() + "/" +
                      Quern::AppEngine::GetConfig(Quern::QuernDefaultConfigs::StreamingBundlesFolderName)
                          .value_or("bundles") +
                      "/" + platform + "/";
    std::error_code ec;
    std::filesystem::create_directories(_persistentPath, ec);
    if (ec) {
        Engine::Log::Error("cannot create the document bundle folder " + _persistentPath + ": " +
                           ec.message());
    }
    Quern::AppEngine::CreateNewAe(GetGameObject(), this);
}

Engine::Routine Game::OnBeforeInit() {
    co_return;
}

Engine::Routine Game::OnGameStart() {
    if (Engine::Transform* splash = GetTransform().Find("SplashChild")) {
        Engine::Object::Destroy(&splash->GetGameObject());
    }
    isGameStarted = true;
    co_await Engine::NextFrame{};
}

void Game::Update() {}

void Game::OnApplicationPause(bool) {}

void Game::OnDestroy() {
    if (Quernkit::LuaModule::Instance) {
        Quernkit::LuaModule::Instance->Close();
    }
}
