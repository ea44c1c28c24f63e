#pragma once

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIFieldRegistration.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"
#include "support/BoundLuaState.h"
#include "support/PackageFixture.h"
#include "ui/ScrollRectCorrector.h"
#include "ui/ScrollRectLoop.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"
#include "ui/UIState.h"

#include <filesystem>
#include <optional>
#include <string>

// The list window of tests/ui/list/fixtures, packed and opened through the window manager, with its cells
// created and filled by the script of lua/ListWindow.lua.
inline const std::filesystem::path kListHere = std::filesystem::path(SALTMARCH_TEST_DIR) / "ui" / "list";

class ListFixture : public FrameworkFixture {
public:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::UIFieldRegistration::Register();
        ScrollRectLoop::RegisterFields();
        ScrollRectCorrector::RegisterFields();
        ASSERT_EQ(RunPacker(kListHere / "fixtures" / "content", root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        Engine::Screen::SetResolution(1920, 1080);
        Quern::UI::UIModule::Instance = std::make_shared<Quern::UI::UIModule>();
        lua.emplace(std::vector<std::filesystem::path>{kListHere / "lua", BoundLuaState::ScriptRuntimeLua()});
    }

    void CloseScripts() override { lua.reset(); }

    // Opens the window with the script table W listening to the list `path` (control-type `code`).
    template <class List> List& Open(std::string_view path, int code) {
        Lua("W = require('ListWindow').New('" + std::string(path) + "', " + std::to_string(code) +
            ") WID = Quern.UI.UIModule.CreateUIWindow('Test/ListWindow', W, true, 0)");
        windowId = static_cast<int>(Number("WID"));
        Quern::UI::UIState* state = Quern::UI::UIModule::Instance->GetUI(windowId);
        Engine::Transform* t = state->Controller->GetTransform().Find(path);
        return *t->GetGameObject().GetComponent<List>();
    }

    // Runs a chunk; a script error fails the test.
    void Lua(const std::string& code) {
        lua_State* L = lua->L();
        if (luaL_dostring(L, code.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }
    std::string String(const std::string& expr) {
        lua_State* L = lua->L();
        Lua("__value = tostring(" + expr + ")");
        lua_getglobal(L, "__value");
        std::string out = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return out;
    }
    double Number(const std::string& expr) { return std::stod(String(expr)); }
    // The cell events the script saw since the last call.
    std::string Events() { return String("W:Take()"); }

    // The names of the content's children in order.
    static std::string Cells(ScrollRectLoop& list) {
        std::string out;
        Engine::Transform& content = list.content()->GetTransform();
        for (int i = 0; i < content.ChildCount(); ++i) {
            out += (i > 0 ? " " : "") + content.GetChild(i).GetGameObject().Name();
        }
        return out;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::PlayerLoop::RunFrame();
        }
    }

    // A press at `position` seen through the UI camera.
    static Engine::PointerEventData Pointer(Engine::Vector2 position) {
        Engine::PointerEventData e;
        e.position = position;
        e.pointerPressRaycast.camera = Quern::UI::UIModule::Get2DCamera();
        return e;
    }
    // Screen pixels per list unit along y.
    static float PixelsPerUnit(ScrollRectLoop& list) {
        Engine::PointerEventData e = Pointer({});
        auto a = Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            Engine::RectTransform::Of(list.GetGameObject()), {960, 540}, e.PressEventCamera());
        auto b = Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            Engine::RectTransform::Of(list.GetGameObject()), {960, 640}, e.PressEventCamera());
        return 100 / (b->y - a->y);
    }

    std::optional<BoundLuaState> lua;
    int windowId = 0;
};
