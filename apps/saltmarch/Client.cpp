#include "apps/saltmarch/Client.h"

#include "apps/saltmarch/AccountAutopilot.h"
#include "apps/saltmarch/TerminalDialogs.h"
#include "bindings/ProjectSettings.h"
#include "diagnostics/DeveloperRecording.h"
#include "engine/assets/AndroidAssetBridge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputReplay.h"
#include "engine/platform/Application.h"
#include "foundation/log/BrixOutLog.h"
#include "foundation/settings/GameConst.h"
#include "kits/DeviceServiceShells.h"
#include "kits/PartnerShellActivity.h"
#include "sdk/Notify_Pylon_Common.h"
#include "sdk/PylonDefine.h"
#include "sdk/account/AccountSettings.h"
#include "sdk/account/RillSDKAccount.h"
#include "startup/Game.h"

#include <cstdio>
#include <mutex>
#include <optional>

namespace Saltmarch {

namespace {

// The shader variant collection the start scene's game root warms up.
constexpr const char* kShaderVariantsPath = "Assets/BundleResources/Shaders/ShaderVariants.shadervariants";

const char* KindName(Engine::LogType type) {
    switch (type) {
    case Engine::LogType::Error:
        return "error";
    case Engine::LogType::Assert:
        return "assert";
    case Engine::LogType::Warning:
        return "warning";
    case Engine::LogType::Exception:
        return "exception";
    default:
        return "info";
    }
}

LogLevel LevelOf(Engine::LogType type) {
    switch (type) {
    case Engine::LogType::Warning:
        return LogLevel::Warning;
    case Engine::LogType::Log:
        return LogLevel::Info;
    default:
        return LogLevel::Error;
    }
}

} // namespace

int Client::Run(const ClientOptions& options, std::string& error) {
    std::error_code ec;
    if (options.package.empty() || !std::filesystem::exists(options.package, ec)) {
        error = "package not found: " + options.package.string();
        return 2;
    }
    // A desktop package is a folder, an Android one a zip file.
    const bool android = options.platform == Engine::RuntimePlatform::Android;
    if (android ? !std::filesystem::is_regular_file(options.package, ec)
                : !std::filesystem::is_directory(options.package, ec)) {
        error = std::string(android ? "package is not a file: " : "package is not a folder: ") +
                options.package.string();
        return 2;
    }
    std::optional<Engine::InputReplay> replay;
    if (!options.replay.empty()) {
        std::string why;
        replay = Engine::InputReplay::Load(options.replay, &why);
        if (!replay) {
            error = "bad replay file " + options.replay.string() + ": " + why;
            return 2;
        }
    }

    Engine::MainThread::Bind();
    static std::mutex stderrMutex;
    LogLevel threshold = options.logLevel;
    int stderrSink = Engine::Log::Subscribe(
        [threshold](std::string_view message, std::string_view, Engine::LogType type) {
            if (LevelOf(type) > threshold) {
                return;
            }
            std::lock_guard lock(stderrMutex);
            std::fprintf(stderr, "[%s] %.*s\n", KindName(type), static_cast<int>(message.size()),
                         message.data());
        },
        true);

    Engine::ApplicationSettings settings;
    settings.packagePath = options.package;
    settings.dataHome = options.data;
    settings.platform = options.platform;
#ifdef SALTMARCH_DEVELOPMENT_BUILD
    settings.developmentBuild = true;
    settings.developmentScripts = SALTMARCH_DEVELOPMENT_SCRIPTS;
#endif
    Engine::Application::Configure(settings);
    // The simulated Android device: the package's asset helper, the partner shell's activity and the
    // device's services.
    std::optional<PartnerShellActivity> partnerShell;
    std::optional<Kits::DeviceServiceShells> deviceServices;
    if (options.platform == Engine::RuntimePlatform::Android) {
        Engine::AndroidAssetBridge::Register();
        partnerShell.emplace(std::string(PylonDefine::JAVA_PLAYER_CLASS));
        partnerShell->Install();
        partnerShell->SetMessageSink(
            [](const std::string& target, const std::string& receiver, const std::string& text) {
                Notify_Pylon_Common::SendMessage(target, receiver, text);
            });
        deviceServices.emplace().Install();
    }
    ProjectSettings::Apply();
    LuaEngine::GameConst::StaticInit();

    if (options.realtime) {
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::WallClock>(1.0 / 60.0));
    } else {
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>());
    }
    Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    // The start scene's root object: the console log board and the game root, with the game root's scene
    // values set before it wakes.
    Engine::GameObject& root = Engine::GameObject::Create("Game");
    root.SetActive(false);
    root.AddComponent<BrixFramework::BrixOutLog>();
    auto& dialogs = root.AddComponent<TerminalDialogs>();
    Game::Offline = options.offline;
    Game& game = root.AddComponent<Game>();
    game.ShaderVariantsPath = kShaderVariantsPath;
    dialogs.Attach(game, options.yes);
    root.SetActive(true);
    if (!options.accountServer.empty()) {
        RillSDK::AccountSettings::Configure({"", options.allowHttp});
        RillSDK::RillSDKAccount::Instance().SetUrlBase(options.accountServer);
        if (options.yes) {
            root.AddComponent<AccountAutopilot>();
        }
    }
    if (options.logLevel == LogLevel::Debug) {
        root.AddComponent<DeveloperRecording>();
    }
    if (replay) {
        replay->Start();
    }
    int frames = Engine::PlayerLoop::Run(options.frames);
    if (replay) {
        replay->Stop();
    }
    Engine::Log::Info("client stopped after " + std::to_string(frames) + " frames");
    Engine::Log::Unsubscribe(stderrSink);
    return Engine::Application::ExitCode();
}

} // namespace Saltmarch
