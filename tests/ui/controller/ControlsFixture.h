#pragma once

#include "engine/core/Clock.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Screen.h"
#include "render/audio/AudioFactory.h"
#include "render/audio/AudioHub.h"
#include "support/BoundLuaState.h"
#include "support/LoopbackServer.h"
#include "support/PackageFixture.h"
#include "support/SilentWav.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"
#include "ui/UIState.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

inline const std::filesystem::path kControlsDir =
    std::filesystem::path(SALTMARCH_TEST_DIR) / "ui" / "controller";

// The templates of tests/ui/controller/fixtures packed into the package, a window manager, a loopback
// server for pictures, and a script state with the framework's bindings, on a fixed 0.125 s step (exact in
// binary). `OpenPanel()` in scripts opens the window "Panel" and keeps its controller in the global `ctrl`;
// `Probe.Url(path)` is the server's address of a path, `Probe.Sound()` the UI sound playing.
class ControlsFixture : public FrameworkFixture {
public:
    static std::string ServerUrl(const std::string& path) { return server->Url(path); }

    // Name of the UI sound playing now, or empty.
    static std::string PlayingSound() {
        const Engine::AudioClip* clip = BrixFramework::AudioHub::UISource().clip.Get();
        return clip != nullptr && BrixFramework::AudioHub::UISource().IsClipPlaying() ? clip->Name() : "";
    }

protected:
    static void SetUpTestSuite() { server = std::make_unique<LoopbackServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        FrameworkFixture::SetUp();
        const auto content = root / "content";
        std::filesystem::copy(kControlsDir / "fixtures" / "content", content,
                              std::filesystem::copy_options::recursive);
        WriteWav(content / "assets" / "Audios/SFX/UI/pop.wav", 0.5f);
        WriteWav(content / "assets" / "Audios/SFX/UI/ui_open.ogg", 0.25f);
        ASSERT_EQ(RunPacker(content, root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        Engine::Screen::SetResolution(1280, 720);
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(0.125));
        BrixFramework::AudioFactory::Init();
        BrixFramework::AudioHub::LoadAudioSync = true;
        Quern::UI::UIModule::Instance = std::make_shared<Quern::UI::UIModule>();

        lua.emplace(std::vector<std::filesystem::path>{BoundLuaState::ScriptRuntimeLua()},
                    BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
                        r.Function("Url", &Engine::LuaFunctionOf<&ServerUrl>);
                        r.Function("Sound", &Engine::LuaFunctionOf<&PlayingSound>);
                    }));
        Run(R"(
          function OpenPanel(t)
            t = t or {}
            t.OnCtorEnd = function(self, id, c) ctrl = c end
            return Quern.UI.UIModule.CreateUIWindow("Panel", t, true, 0)
          end)");
    }

    void CloseScripts() override { lua.reset(); }

    std::vector<Engine::LuaValue> Run(const std::string& code) { return lua->State().DoString(code, "case"); }

    // The controller of a new window "Panel".
    Quern::UI::UIController& Open() {
        auto result = Run("return OpenPanel()");
        const int id =
            !result.empty() && result[0].AsNumber() != nullptr ? static_cast<int>(*result[0].AsNumber()) : 0;
        Quern::UI::UIState* ui = Quern::UI::UIModule::Instance->GetUI(id);
        Quern::UI::UIController* c = ui != nullptr ? ui->Controller.Get() : nullptr;
        if (c == nullptr) {
            throw std::runtime_error("the window did not open");
        }
        return *c;
    }

    // One frame once every running transfer has finished, so a reply arrives in the frame after its request.
    static void SettledFrame() {
        Engine::WebRequest::WaitForTransfers(10000);
        Engine::PlayerLoop::RunFrame();
    }

    std::optional<BoundLuaState> lua;
    static inline std::unique_ptr<LoopbackServer> server;
};
