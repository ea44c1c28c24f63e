#pragma once

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/script/LuaValue.h"
#include "support/BoundLuaState.h"
#include "support/PackageFixture.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"
#include "ui/UIState.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

inline const std::filesystem::path kWidgetsDir = std::filesystem::path(SALTMARCH_TEST_DIR) / "ui" / "widgets";

// The templates of tests/ui/widgets/fixtures (with a system font added) packed into the package, a window
// manager, and a script state with the framework's bindings. `Open()` creates the window "Widgets" (or
// another) from a script, which keeps its controller in the global `ctrl`.
class WidgetsFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        const auto content = root / "content";
        std::filesystem::copy(kWidgetsDir / "fixtures" / "content", content,
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(content / "assets" / "fonts");
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   content / "assets" / "fonts" / "Base.ttf");
        ASSERT_EQ(RunPacker(content, root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        Engine::Screen::SetResolution(1280, 720);
        Quern::UI::UIModule::Instance = std::make_shared<Quern::UI::UIModule>();

        lua.emplace(std::vector<std::filesystem::path>{BoundLuaState::ScriptRuntimeLua()});
        Run(R"(
          function OpenWidgets(name)
            local t = {OnCtorEnd = function(self, id, c) ctrl = c end}
            return Quern.UI.UIModule.CreateUIWindow(name or "Widgets", t, true, 0)
          end)");
    }

    void TearDown() override {
        lua.reset();
        FrameworkFixture::TearDown();
    }

    std::vector<Engine::LuaValue> Run(const std::string& code) { return lua->State().DoString(code, "case"); }

    // The controller of a new window of the template "ui/<name>.prefab".
    Quern::UI::UIController& Open(const std::string& name = "Widgets") {
        auto result = Run("return OpenWidgets('" + name + "')");
        const int id =
            !result.empty() && result[0].AsNumber() != nullptr ? static_cast<int>(*result[0].AsNumber()) : 0;
        Quern::UI::UIState* ui = Quern::UI::UIModule::Instance->GetUI(id);
        Quern::UI::UIController* c = ui != nullptr ? ui->Controller.Get() : nullptr;
        if (c == nullptr) {
            throw std::runtime_error("the window did not open");
        }
        return *c;
    }

    // Left button pressed and released at a screen point, through the event system.
    static void Click(Engine::Vector2 at) {
        Engine::Input::InjectMousePosition(at);
        Frames(1);
        Engine::Input::InjectMouseButton(0, true);
        Frames(1);
        Engine::Input::InjectMouseButton(0, false);
        Frames(1);
    }

    std::optional<BoundLuaState> lua;
};
