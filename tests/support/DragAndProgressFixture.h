#pragma once

#include "BoundLuaState.h"
#include "PackageFixture.h"
#include "WindowClones.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/loaders/LoaderObject.h"
#include "kits/Tween.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The widget templates of fixtures/content packed into the package, the progress shaders preloaded as the
// client preloads its shaders, and a script state with the framework's bindings. Scripts record what they
// see in the global list `calls`.
class DragAndProgressFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        ASSERT_EQ(RunPacker(std::filesystem::path(SALTMARCH_TEST_DIR) / "ui" / "drag_progress" / "fixtures" /
                                "content",
                            root / "package"),
                  0);
        Quern::QResourceModule::CreateQResourceModule();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        Engine::Screen::SetResolution(1280, 720);
        for (const char* shader : {"shaders/ProgressBar.shader", "shaders/ProgressCircle.shader"}) {
            const auto& loader = held.Hold(Quern::LoaderFactory::LoadFile(shader, Quern::LoaderMode::Sync));
            ASSERT_TRUE(loader->IsSuccess()) << shader;
        }

        lua.emplace();
        Run(R"(
calls = {}
function Log(...)
  local parts = {}
  for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  calls[#calls + 1] = table.concat(parts, ' ')
end)");
    }

    void TearDown() override {
        Kits::Tween::KillAll();
        held.Release();
        lua.reset();
        FrameworkFixture::TearDown();
    }

    // A clone of "ui/<name>.prefab" with a window controller, known to scripts as `ctrl`.
    Quern::UI::UIController& Clone(const std::string& name) {
        auto& ctrl = held.Clone(name);
        SetGlobal("ctrl", &ctrl);
        return ctrl;
    }

    std::vector<Engine::LuaValue> Run(const std::string& code) { return lua->State().DoString(code, "case"); }

    // The number the chunk returns, or NaN.
    double Number(const std::string& code) {
        auto out = Run(code);
        return out.empty() || out[0].AsNumber() == nullptr ? std::nan("") : *out[0].AsNumber();
    }

    std::string Calls() { return lua->Calls(); }

    template <class T> void SetGlobal(const char* name, T* value) { lua->SetGlobal(name, value); }

    std::optional<BoundLuaState> lua;
    WindowClones held;
};
