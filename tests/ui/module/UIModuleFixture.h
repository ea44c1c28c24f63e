/*
 * Puts a window manager, its packed templates and a script state around each test. SetUp works in
 * a fixed order: fields are registered, templates packed, the resource module and the scene made,
 * then the manager, and the script state last. The helpers find windows by id through the shared
 * manager, and several of them are also bound as script functions. Clips made for windows stay in
 * a static list until TearDown.
 */
#pragma once

#include "engine/anim/Animation.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/UIFieldRegistration.h"
#include "support/BoundLuaState.h"
#include "support/PackageFixture.h"
#include "ui/ScreenFitterConfig.h"
#include "ui/ScrollRectLoop.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"
#include "ui/UIState.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// A window manager over the templates of tests/ui/module/fixtures, packed into the package, with a script
// state that has the bindings and the Probe helpers of this folder's scripts.
inline const std::filesystem::path kHere = std::filesystem::path(SALTMARCH_TEST_DIR) / "ui" / "module";

class UIModuleFixture : public FrameworkFixture {
public:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::UIFieldRegistration::Register();
        Quern::UI::ScreenFitterConfig::RegisterFields();
        // A failed pack returns from this SetUp at once and leaves lua empty, which the reset in
        // TearDown accepts.
        ASSERT_EQ(RunPacker(kHere / "fixtures" / "content", root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        Engine::Screen::SetResolution(1920, 1080);
        // The helpers below go through this pointer, so it must be set before any of them is
        // called. A new manager for each test starts with its own records.
        Quern::UI::UIModule::Instance = std::make_shared<Quern::UI::UIModule>();

        lua.emplace(std::vector<std::filesystem::path>{kHere / "lua", BoundLuaState::ScriptRuntimeLua()},
                    BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
                        // The bound helpers are static members, since a script calls them without
                        // a fixture object.
                        r.Function("Object", &Engine::LuaFunctionOf<&Object>);
                        r.Function("Defer", &Engine::LuaFunctionOf<&Defer>);
                        r.Function("Order", &Engine::LuaFunctionOf<&Order>);
                        r.Function("Childs", &Engine::LuaFunctionOf<&Childs>);
                        r.Function("NewList", &Engine::LuaFunctionOf<&NewList>);
                        r.Function("AddOpenClip", &Engine::LuaFunctionOf<&AddOpenClip>);
                    }));
    }

    void TearDown() override {
        // The list is static and would otherwise carry its clips into the next test. The script
        // state then goes before the base fixture is taken down, the reverse of SetUp.
        clips.clear();
        lua.reset();
        FrameworkFixture::TearDown();
    }

    // Runs a chunk; a script error fails the test.
    void Lua(const std::string& code) {
        lua_State* L = lua->L();
        // On an error Lua leaves the message on the stack, and it is popped so the next chunk
        // starts with a balanced stack. The test goes on after the failure is recorded.
        if (luaL_dostring(L, code.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }

    static Quern::UI::UIModule& Module() { return *Quern::UI::UIModule::Instance; }
    // Null when there is no record. The look-up can itself drop a record whose object has been
    // destroyed, so it is not a plain read.
    static Quern::UI::UIState* State(int id) { return Module().GetUI(id); }
    // Null both for an id without a record and for a record whose controller is not there.
    static Engine::GameObject* Object(int id) {
        Quern::UI::UIState* s = State(id);
        Quern::UI::UIController* c = s != nullptr ? s->Controller.Get() : nullptr;
        return c != nullptr ? &c->GetGameObject() : nullptr;
    }

    std::optional<BoundLuaState> lua;

    // fn(active, parent name) once the instance has loaded.
    static void Defer(int id, Engine::LuaFunction fn) {
        // The callback shares the script function, so it can be copied freely and keeps the
        // function alive until it is called.
        auto shared = std::make_shared<Engine::LuaFunction>(std::move(fn));
        // With no record, or with a null controller in the callback, fn is not called at all, so a
        // script has to check that it was.
        if (Quern::UI::UIState* s = State(id)) {
            s->DoCallback([shared](Quern::UI::UIController* c, const Quern::UI::UIState::ObjectArray&) {
                if (c == nullptr) {
                    return;
                }
                Engine::Transform* parent = c->GetTransform().Parent();
                shared->Call(c->GetGameObject().ActiveSelf(),
                             parent != nullptr ? parent->GetGameObject().Name() : "");
            });
        }
    }
    static ScrollRectLoop* NewList() {
        return &Engine::GameObject::Create("List").AddComponent<ScrollRectLoop>();
    }
    // An open clip ("WindowIn") of `length` seconds on the instance's object.
    static void AddOpenClip(int id, float length) {
        // The clip is handed to AddClip by reference, so the list holds on to it. The instance
        // must already be loaded, as Object(id) is used without a check.
        clips.push_back(std::make_shared<Engine::AnimationClip>(length));
        Object(id)->AddComponent<Engine::Animation>().AddClip(*clips.back(), "WindowIn");
    }
    static inline std::vector<std::shared_ptr<Engine::AnimationClip>> clips;
    // An id without a record gives -1 here and an empty list from Childs, so scripts can ask about
    // closed windows without an error.
    static int Order(int id) { return State(id) != nullptr ? State(id)->Order : -1; }
    static std::vector<int> Childs(int id) {
        return State(id) != nullptr ? State(id)->Childs : std::vector<int>{};
    }
};
