/*
 * Gives the script tests a running Lua environment on top of the framework fixture. SetUp prepares
 * an empty scene and the Lua file search, but the module starts only when a test calls
 * StartScripts, so files and settings can be prepared first. Run and Text use the module's state
 * and therefore need StartScripts before them.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaState.h"
#include "foundation/LuaFileUtils.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/settings/GameQualitySettings.h"
#include "scripthost/LuaModule.h"
#include "support/FrameworkFixture.h"
#include "support/SuiteLayer.h"
#include "support/TestGameRoot.h"

#include <filesystem>
#include <fstream>
#include <string>

// A game root whose Lua module has started with `Main.lua` from the document folder, as the client runs it.
class ScriptRootFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        // The old instance is disposed of before the shared pointer is fetched, so that files
        // refers to the instance used from here on.
        LuaFileUtils::Instance()->Dispose();
        files = LuaFileUtils::Instance();
        files->BeZip = false;
        files->AddSearchPath(std::string(SALTMARCH_TEST_DIR) + "/../content/runtime/?.lua", false);
    }
    // Closes the module before the file utilities it loads scripts through. The module is null in
    // tests that never called StartScripts.
    void CloseScripts() override {
        if (module) {
            module->Close();
        }
        module.reset();
        files->Dispose();
    }

    // Creates the game root and starts its module with `main` as Main.lua.
    void StartScripts(const std::string& main = "") {
        std::string lua = Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol() + "lua";
        std::filesystem::create_directories(lua);
        // The given text follows the stub, so a test may replace OnLuaInit or add globals of its
        // own.
        std::ofstream(lua + "/Main.lua") << "function OnLuaInit() end\n" << main;
        gameRoot = &Engine::GameObject::Create("Game").AddComponent<TestGameRoot>();
        // The binder has to be set before Init runs, since it supplies the bindings for the new
        // state.
        Quernkit::LuaModule::binder = &SuiteBindings::Bind;
        module = Quernkit::LuaModule::Instance = std::make_shared<Quernkit::LuaModule>();
        gameRoot->StartRoutine(module->Init());
        // Init is a routine that advances with the player loop; ten frames bound the wait.
        for (int i = 0; i < 10 && !module->HasInitCompleted(); ++i) {
            Engine::PlayerLoop::RunFrame();
        }
        ASSERT_TRUE(module->HasInitCompleted());
    }
    std::vector<Engine::LuaValue> Run(const std::string& chunk) { return module->State()->DoString(chunk); }
    // Evaluates an expression and returns it as Lua prints it, so nil and booleans come back as
    // "nil", "true" or "false". If the expression gives several values, the first is used.
    std::string Text(const std::string& expr) {
        auto r = Run("return tostring(" + expr + ")");
        return *r.at(0).AsString();
    }

    std::shared_ptr<LuaFileUtils> files;
    TestGameRoot* gameRoot = nullptr;
    std::shared_ptr<Quernkit::LuaModule> module;
};
