/*
 * Turns the parsed options into one complete run of the game and its exit status. Run checks the
 * input files, sets up log output, application settings, platform shells, window, recorder, sound,
 * renderer and clock, builds the root object and hands control to the player loop. After the loop
 * it reports on the run and takes the pieces down again. The order matters: the window comes
 * before the render device that draws on it, and goes after it.
 */
#include "apps/saltmarch/Client.h"

#include "apps/saltmarch/AccountAutopilot.h"
#include "apps/saltmarch/PacedStepClock.h"
#include "apps/saltmarch/TerminalDialogs.h"
#include "bindings/ProjectSettings.h"
#include "diagnostics/DeveloperRecording.h"
#include "engine/assets/AndroidAssetBridge.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/platform/Application.h"
#include "engine/platform/window/Window.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Screen.h"
#include "engine/render/device/RenderDevice.h"
#include "engine/render/device/gles/GlesRenderDevice.h"
#include "foundation/log/BrixOutLog.h"
#include "foundation/settings/GameConst.h"
#include "kits/DeviceServiceShells.h"
#include "kits/PartnerShellActivity.h"
#include "sdk/account/AccountSettings.h"
#include "sdk/account/RillSDKAccount.h"
#include "sdk/channel/Notify_Pylon_Common.h"
#include "sdk/channel/PylonDefine.h"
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

// Errors, asserts and exceptions all fall to Error, the lowest value, so they pass every
// threshold.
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
    // The error_code overloads do not throw, so a path that cannot be examined also ends as an
    // ordinary message with status 2.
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
    // Loaded before any engine state is touched, so a bad file ends the run with nothing to undo.
    // Playing starts only just before the loop.
    std::optional<Engine::InputReplay> replay;
    if (!options.replay.empty()) {
        std::string why;
        replay = Engine::InputReplay::Load(options.replay, &why);
        if (!replay) {
            error = "bad replay file " + options.replay.string() + ": " + why;
            return 2;
        }
    }
    // The record goes to a plain file: a device or pipe would take it where the run's output goes.
    if (!options.record.empty() && std::filesystem::exists(options.record, ec) &&
        !std::filesystem::is_regular_file(options.record, ec)) {
        error = "--record is not a regular file: " + options.record.string();
        return 2;
    }

    Engine::MainThread::Bind();
    // Keeps lines logged from different threads whole. Being static, it outlives this call and the
    // callback needs no capture for it.
    static std::mutex stderrMutex;
    LogLevel threshold = options.logLevel;
    int stderrSink = Engine::Log::Subscribe(
        [threshold](std::string_view message, std::string_view, Engine::LogType type) {
            // Levels grow with detail, from Error 0 to Debug 3: with a threshold of Warning (1),
            // an Info message (2) is dropped.
            if (LevelOf(type) > threshold) {
                return;
            }
            std::lock_guard lock(stderrMutex);
            // A string_view need not end in a null character, so the length is passed along, as
            // the int that the precision of %.*s requires.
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
    settings.developmentScripts =
        options.scripts.empty() ? std::filesystem::path(SALTMARCH_DEVELOPMENT_SCRIPTS) : options.scripts;
#endif
    Engine::Application::Configure(settings);
    // The simulated Android device: the package's asset helper, the partner shell's activity and the
    // device's services.
    std::optional<PartnerShellActivity> partnerShell;
    // Both shells are held in optionals of this function: on Android they live until Run returns,
    // on a desktop run they are never constructed.
    std::optional<Kits::DeviceServiceShells> deviceServices;
    if (options.platform == Engine::RuntimePlatform::Android) {
        Engine::AndroidAssetBridge::Register();
        partnerShell.emplace(std::string(PylonDefine::JAVA_PLAYER_CLASS));
        partnerShell->Install();
        // Passes what the shell sends on to the channel code, with target, receiver and text
        // unchanged.
        partnerShell->SetMessageSink(
            [](const std::string& target, const std::string& receiver, const std::string& text) {
                Notify_Pylon_Common::SendMessage(target, receiver, text);
            });
        deviceServices.emplace().Install();
    }
    ProjectSettings::Apply();
    LuaEngine::GameConst::StaticInit();
    // The window below takes its size from Screen, so the resolution has to be set first.
    Engine::Screen::SetResolution(options.width, options.height);
    // The window opens before anything draws, and the device then draws on its context; without --window
    // SDL is never started.
    std::shared_ptr<Engine::Window> window;
    if (options.window) {
        window = Engine::Window::Open(Engine::Application::ProductName(), Engine::Screen::Width(),
                                      Engine::Screen::Height(), error);
        if (!window) {
            Engine::Log::Unsubscribe(stderrSink);
            return 2;
        }
    }
    // Frames of the record count from the first frame of the loop, as a replay's do.
    Engine::InputRecorder recorder;
    if (!options.record.empty()) {
        std::string why;
        if (!recorder.Start(options.record, &why)) {
            error = "--record: " + why;
            Engine::Log::Unsubscribe(stderrSink);
            return 2;
        }
    }
    std::string audioNote;
    // Trouble with the device comes back as a note, which is only logged as a warning; the run
    // goes on with the device the factory returned.
    Engine::AudioOutput::SetDevice(Engine::AudioDeviceFactory::Open(
        options.audio, Engine::AudioOutput::DefaultRate, Engine::AudioOutput::DefaultVoices, audioNote));
    if (!audioNote.empty()) {
        Engine::Log::Warning(audioNote);
    }
    // Recording is set up after the device it records from. When it fails, the device is already
    // installed, so the audio output is reset too.
    if (!options.audioOut.empty() && !Engine::AudioOutput::RecordTo(options.audioOut, error)) {
        Engine::Log::Unsubscribe(stderrSink);
        Engine::AudioOutput::Reset();
        return 2;
    }
    // The one place the render device is chosen.
    if (options.render == "gles") {
        std::string why;
        std::unique_ptr<Engine::GlesRenderDevice> device;
        if (window) {
            device = std::make_unique<Engine::GlesRenderDevice>(window);
        } else {
            device = Engine::GlesRenderDevice::CreateHeadless(why);
        }
        // Only the headless path can leave the device null. The run then carries on without
        // drawing instead of failing.
        if (device) {
            Engine::Log::Info("rendering with OpenGL ES (" + device->Description() + ") at " +
                              std::to_string(options.width) + "x" + std::to_string(options.height));
            Engine::RenderDevice::Install(std::move(device));
        } else {
            Engine::Log::Warning("no OpenGL ES context (" + why + "): rendering with the null device");
        }
    }
    if (!options.capture.empty()) {
        std::string why;
        // Asks the installed device whether it draws, so this has to follow the choice above. A
        // capture without drawing is a warning, not a failed start.
        if (!Engine::RenderDevice::Current().Draws()) {
            Engine::Log::Warning("--capture writes nothing with the null render device");
        } else if (!Engine::FrameCapture::Start(options.capture, options.captureEvery, why)) {
            error = why;
            return 2;
        }
    }

    // A window plays on the wall clock; a recorded one on fixed steps paced on it, so that its record
    // replays headless to the same frames.
    if (options.realtime || (options.window && options.record.empty())) {
        // --realtime takes this branch even together with --window and --record; the paced steps
        // below need those two without it.
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::WallClock>(1.0 / 60.0));
    } else if (options.window) {
        Engine::PlayerLoop::SetClock(std::make_unique<PacedStepClock>());
    } else {
        // A headless run gets the plain fixed steps that the paced clock also hands out, so the
        // two agree frame by frame.
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>());
    }
    Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    // The start scene's root object: the console log board and the game root, with the game root's scene
    // values set before it wakes.
    Engine::GameObject& root = Engine::GameObject::Create("Game");
    // Components of an inactive object do not wake yet, which leaves time to fill in the game and
    // attach the dialogs. SetActive(true) below then wakes them.
    root.SetActive(false);
    root.AddComponent<BrixFramework::BrixOutLog>();
    auto& dialogs = root.AddComponent<TerminalDialogs>();
    // A static member, so it can be set before the component exists.
    Game::Offline = options.offline;
    Game& game = root.AddComponent<Game>();
    // The game may be destroyed while the loop runs, so the check after the loop goes through this
    // Ref, which can come back null, and not through the plain reference.
    const Engine::Ref<Game> gameRef(&game);
    game.ShaderVariantsPath = kShaderVariantsPath;
    // Done before activation, so that a box shown while the game wakes already has a handler.
    dialogs.Attach(game, options.yes);
    root.SetActive(true);
    if (!options.accountServer.empty()) {
        // The setting for plain http is in place before the address is handed over.
        RillSDK::AccountSettings::Configure({"", options.allowHttp});
        RillSDK::RillSDKAccount::Instance().SetUrlBase(options.accountServer);
        // Without an account server there is no login to answer, so --yes alone does not add the
        // autopilot.
        if (options.yes) {
            root.AddComponent<AccountAutopilot>();
        }
    }
    // LevelOf never yields Debug, so on standard error this level prints the same as Info; what it
    // adds is this component.
    if (options.logLevel == LogLevel::Debug) {
        root.AddComponent<DeveloperRecording>();
    }
    // Started last, so that the first frame of the replay is the first frame of the loop.
    if (replay) {
        replay->Start();
    }
    // With the default of -1 there is no frame budget, and the loop runs until the application
    // quits.
    int frames = Engine::PlayerLoop::Run(options.frames);
    recorder.Stop();
    if (replay) {
        replay->Stop();
    }
    // Quitting during start-up is a normal end. The warning is for a run that used up its frames
    // while a stage was still named.
    if (Game* started = gameRef.Get();
        started != nullptr && !started->StartupStage().empty() && !Engine::Application::IsQuitting()) {
        Engine::Log::Warning("the run ended after " + std::to_string(frames) +
                             " frames while start-up was still waiting for " + started->StartupStage());
    }
    Engine::Log::Info("client stopped after " + std::to_string(frames) + " frames");
    if (!options.audioOut.empty()) {
        std::string why;
        const double seconds = Engine::AudioOutput::DspTime();
        if (Engine::AudioOutput::StopRecording(why)) {
            char length[32];
            std::snprintf(length, sizeof length, "%.2f", seconds);
            Engine::Log::Info("audio mix written to " + std::filesystem::absolute(options.audioOut).string() +
                              " (" + length + " s)");
        } else {
            Engine::Log::Error("audio mix not written: " + why);
        }
    }
    // The device closes before the process's own teardown.
    Engine::AudioOutput::Reset();
    // These reports come before the teardown below, while the drawing device and its counts are
    // still there.
    if (Engine::RenderDevice& device = Engine::RenderDevice::Current(); device.Draws()) {
        Engine::Log::Info("last frame: " + std::to_string(device.DrawCount()) + " draws, " +
                          std::to_string(device.TriangleCount()) + " triangles");
    }
    if (!options.capture.empty() && Engine::RenderDevice::Current().Draws()) {
        Engine::Log::Info("captured " + std::to_string(Engine::FrameCapture::Written()) + " frames into " +
                          options.capture.string());
    }
    Engine::FrameCapture::Stop();
    // Device objects go while their context lives, the window's included.
    Engine::RenderDevice::Install(nullptr);
    window.reset();
    // The sink goes last, so that messages logged during the teardown still reach standard error.
    Engine::Log::Unsubscribe(stderrSink);
    return Engine::Application::ExitCode();
}

} // namespace Saltmarch
