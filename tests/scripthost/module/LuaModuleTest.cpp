/*
 * Follows a script module from preparing its Lua state, with or without a worker, through running
 * Main and OnLuaInit to closing it. The fixture provides a scene, a loose-file lookup and a game
 * root that runs routines. Typically a test writes Main.lua into the document folder, drives Init
 * frame by frame with RunInit and reads Lua globals back through Eval. A state being built by the
 * worker must not be used until the module reports it done, and modules are closed before the
 * lookup is disposed.
 */
#include "scripthost/LuaModule.h"

#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaLooper.h"
#include "engine/script/LuaRoutine.h"
#include "engine/script/LuaState.h"
#include "foundation/LuaConst.h"
#include "foundation/LuaFileUtils.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/settings/GameConst.h"
#include "support/FrameworkFixture.h"
#include "support/SuiteLayer.h"
#include "support/TestGameRoot.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

using Quernkit::LuaModule;

namespace {

class LuaModuleTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        // The lookup is a shared instance, so the one at hand is disposed and asked for again
        // before this test adds its own paths.
        LuaFileUtils::Instance()->Dispose();
        files = LuaFileUtils::Instance();
        files->BeZip = false;
        files->AddSearchPath(std::string(SALTMARCH_TEST_DIR) + "/../content/runtime/?.lua", false);
        rootObject = &Engine::GameObject::Create("Game");
        gameRoot = &rootObject->AddComponent<TestGameRoot>();
        // A static member, so it also serves the further modules that some tests create. It is set
        // before the first PreInit can need it.
        LuaModule::binder = &SuiteBindings::Bind;
        module = std::make_shared<LuaModule>();
        documentLua = Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol() + "lua";
        std::filesystem::create_directories(documentLua);
    }
    // Closes the module outright instead of leaving that to its last owner, since some tests also
    // store it in LuaModule::Instance. Close has to bear being called twice: several tests have
    // already closed the module when this runs.
    void CloseScripts() override {
        module->Close();
        module.reset();
        files->Dispose();
    }
    void WriteMain(const std::string& text) { std::ofstream(documentLua + "/Main.lua") << text; }
    // Runs the Init routine on the game root for at most `frames` frames.
    void RunInit(int frames = 5) {
        gameRoot->StartRoutine(module->Init());
        // Ends quietly when the frames run out, so callers have to check HasInitCompleted
        // themselves; the test without OnLuaInit relies on this.
        for (int i = 0; i < frames && !module->HasInitCompleted(); ++i) {
            Engine::PlayerLoop::RunFrame();
        }
    }
    // Takes an expression, not statements, because "return " is put in front of it. Only the first
    // result counts, and both no result and one without a text form give "", so expressions that
    // may be nil are wrapped in tostring.
    std::string Eval(const std::string& chunk) {
        auto results = module->State()->DoString("return " + chunk);
        return results.empty() || !results[0].AsString() ? "" : *results[0].AsString();
    }

    std::shared_ptr<LuaFileUtils> files;
    Engine::GameObject* rootObject = nullptr;
    TestGameRoot* gameRoot = nullptr;
    std::shared_ptr<LuaModule> module;
    // Has no trailing slash; users append "/Main.lua" or "/?.lua".
    std::string documentLua;
};

} // namespace

TEST_F(LuaModuleTest, WorkerOpensTheLibrariesInOrderThenRaisesItsFlag) {
    module->PreInit(true);
    auto* first = module->State().get();
    module->PreInit(true);
    EXPECT_EQ(module->State().get(), first) << "a second PreInit does nothing";
    // A Lua state may be used by one thread at a time, so no chunk may run on it until the worker
    // has raised its flag. Up to here only the state's address has been looked at.
    while (!module->HasLuaBindDone()) {
        std::this_thread::yield();
    }
    // One string covers eight libraries: a library that cannot be loaded raises an error, and one
    // that returns something other than a table changes the list.
    EXPECT_EQ(
        Eval("table.concat({type(require 'protobuf.c'), type(require 'libconapi'), type(require 'lpeg'),"
             " type(require 'struct'), type(require 'cjson'), type(require 'cjson.safe'),"
             " type(require 'profiler'), type(ffi or require 'ffi')}, ',')"),
        "table,table,table,table,table,table,table,table");
    EXPECT_EQ(Eval("require('cjson').encode({1, 2})"), "[1,2]");
    // The safe variant returns nil for malformed JSON where plain cjson raises an error.
    EXPECT_EQ(Eval("tostring(require('cjson.safe').decode('{bad'))"), "nil");
    EXPECT_EQ(Eval("type(Quernkit.LuaModule) .. type(Engine.GameObject) .. type(QBehaviour) .. "
                   "type(Quern.QController)"),
              "tabletabletabletable");
    // An empty stack shows that neither the set-up nor the evaluations above left values behind.
    EXPECT_EQ(lua_gettop(module->State()->L()), 0);
}

// The worker's state comes back at the next frame boundary, where a fixed step waits for it: the scripts
// start on the same frame however long the binding takes, on an idle machine and with every core busy.
TEST_F(LuaModuleTest, ScriptsStartOnTheSameFrameUnderAnyLoad) {
    WriteMain("function OnLuaInit() InitFrame = Engine.Time.frameCount end");
    // Measures the frames between PreInit and OnLuaInit. The frame count at the start is
    // subtracted because the second run begins later: begun at 12 and started at 13 gives 1, the
    // same as begun at 0 and started at 1.
    auto startFrame = [&] {
        module->Close();
        module = std::make_shared<LuaModule>();
        module->PreInit(true);
        const int begun = Engine::Time::FrameCount();
        // The limit is far above the one frame expected, so a late start shows up as a wrong
        // difference and not merely as an Init that did not finish.
        RunInit(100);
        EXPECT_TRUE(module->HasInitCompleted());
        return static_cast<int>(*module->State()->DoString("return InitFrame").at(0).AsNumber()) - begun;
    };
    const int idle = startFrame();
    EXPECT_EQ(idle, 1);
    std::atomic<bool> stop{false};
    std::vector<std::jthread> spinners;
    // One spinner per hardware thread, but at least two, because hardware_concurrency may return 0
    // when the number is unknown.
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i) {
        spinners.emplace_back([&stop] {
            // Volatile keeps the compiler from dropping the counting, which has no other effect.
            volatile unsigned long n = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                n = n + 1;
            }
        });
    }
    EXPECT_EQ(startFrame(), idle);
    // The jthread destructors join the spinners, which watch only this flag, so it has to be set
    // before they go out of scope. The flag is declared before the vector and therefore outlives
    // the threads that read it.
    stop = true;
}

TEST_F(LuaModuleTest, CloseJoinsARunningWorker) {
    module->PreInit(true);
    // No wait and no frame come between the two calls, so the worker may still be binding when
    // Close is called.
    module->Close();
    EXPECT_EQ(module->State(), nullptr);
    EXPECT_EQ(module->Looper(), nullptr);
}

TEST_F(LuaModuleTest, InitRunsMainAndOnLuaInitThenAttachesTheLooper) {
    // Init passes this text to OnLuaInit, and the script keeps it in the global Received for the
    // check below.
    LuaEngine::GameConst::LuaHeadCode = "head-code-text";
    WriteMain("function OnLuaInit(head) Received = head end");
    RunInit();
    ASSERT_TRUE(module->HasInitCompleted());
    EXPECT_EQ(Eval("Received"), "head-code-text");
    Engine::LuaLooper* looper = rootObject->GetComponent<Engine::LuaLooper>();
    ASSERT_NE(looper, nullptr);
    EXPECT_EQ(module->Looper(), looper);
    // The document folder is expected at the very end of the search list, while the resource
    // folder may stand anywhere in it.
    EXPECT_EQ(files->SearchPaths.back(), documentLua + "/?.lua");
    EXPECT_NE(
        std::find(files->SearchPaths.begin(), files->SearchPaths.end(), LuaConst::luaResDir() + "/?.lua"),
        files->SearchPaths.end());
    module->Close();
    EXPECT_EQ(module->State(), nullptr);
}

// With bundles, a development build reads loose scripts from the folder its build names and nowhere else:
// not the working folder, not LUA_PATH, not the system's Lua folders.
TEST_F(LuaModuleTest, BundledScriptsReadLooseOnesOnlyFromTheNamedDevelopmentFolder) {
    // Each Main.lua stores its own origin in Source, so the value read later tells which of the
    // files was run.
    auto main = [](const std::filesystem::path& folder, const std::string& source) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Main.lua") << "function OnLuaInit() end Source = '" << source << "'";
    };
    main(root / "cwd", "working folder");
    main(root / "env", "LUA_PATH");
    main(root / "dev", "development folder");
    const std::filesystem::path before = std::filesystem::current_path();
    // Puts the decoys in reach: a relative search would now find the script in cwd, and a state
    // that honours LUA_PATH would find the one in env.
    std::filesystem::current_path(root / "cwd");
    ::setenv("LUA_PATH", (root / "env" / "?.lua").c_str(), 1);
    ::setenv("LUA_CPATH", (root / "env" / "?.so").c_str(), 1);
    struct Case {
        std::filesystem::path developmentScripts;
        std::string expected;
    } cases[] = {{"", "package"}, {root / "dev", "development folder"}};
    // The packed "main" is present in both rounds. With no development folder it has to be the one
    // that runs; with the folder named, the loose script there has to win over it even though
    // BeZip is on.
    for (const Case& c : cases) {
        Engine::ApplicationSettings settings;
        settings.packagePath = root / "package";
        settings.dataHome = root / "data";
        settings.developmentBuild = true;
        settings.developmentScripts = c.developmentScripts;
        Engine::Application::Configure(settings);
        LuaEngine::GameConst::IsPublishVersion = false;
        files->BeZip = true;
        files->ZipMap.clear();
        files->AddLuaFileBuffer("main", "function OnLuaInit() end Source = 'package'", false);
        module = std::make_shared<LuaModule>();
        RunInit();
        ASSERT_TRUE(module->HasInitCompleted()) << c.expected;
        EXPECT_EQ(Eval("Source"), c.expected);
        // Both of Lua's own search strings must be empty, which leaves just the bar between them.
        EXPECT_EQ(Eval("package.path .. '|' .. package.cpath"), "|");
        for (const std::string& pattern : files->SearchPaths) {
            EXPECT_EQ(pattern.find(root.string() + "/env"), std::string::npos) << pattern;
            EXPECT_TRUE(pattern.starts_with('/')) << "only full paths: " << pattern;
        }
        module->Close();
    }
    ::unsetenv("LUA_PATH");
    ::unsetenv("LUA_CPATH");
    // This flag and the working folder belong to the whole process, so they are put back for the
    // tests that follow.
    LuaEngine::GameConst::IsPublishVersion = true;
    std::filesystem::current_path(before);
}

TEST_F(LuaModuleTest, InitWithoutOnLuaInitDoesNotComplete) {
    WriteMain("x = 1");
    RunInit();
    // Main defines no OnLuaInit, so all five frames pass without completion and no looper is
    // attached.
    EXPECT_FALSE(module->HasInitCompleted());
    EXPECT_EQ(rootObject->GetComponent<Engine::LuaLooper>(), nullptr);
}

TEST_F(LuaModuleTest, CallFunctionByDottedName) {
    WriteMain("function OnLuaInit() end Game = {Sum = function(a, b, c) return a + b + c, 'done' end}");
    RunInit();
    ASSERT_TRUE(module->HasInitCompleted());
    // The dotted name leads through the global table Game to its field Sum, and both return values
    // come back in order: 1 + 2 + 3 = 6, then "done".
    auto results = module->CallFunction("Game.Sum", {1, 2, 3});
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ(*(*results)[0].AsNumber(), 6);
    EXPECT_EQ(*(*results)[1].AsString(), "done");
    // An unknown function gives an empty result and no exception; a script calling the same way
    // gets nil, as checked at the end.
    EXPECT_FALSE(module->CallFunction("Game.Missing", {}));
    // The chunk below reaches the module through this static, so it has to be set first. In Lua
    // the results are indexed from 1, so r[1] is 4 + 5 + 6 = 15.
    LuaModule::Instance = module;
    auto fromScript = module->State()->DoString(
        "local m = Quernkit.LuaModule.Instance local r = m:CallFunction('Game.Sum', 4, 5, 6)"
        " return r[1], m:CallFunction('Game.Nope')");
    ASSERT_EQ(fromScript.size(), 2u);
    EXPECT_EQ(*fromScript[0].AsNumber(), 15);
    EXPECT_TRUE(fromScript[1].IsNil());
}

TEST_F(LuaModuleTest, DoFileRunsThroughTheLookup) {
    WriteMain("function OnLuaInit() end");
    std::filesystem::create_directories(documentLua + "/Logic");
    std::ofstream(documentLua + "/Logic/Game.lua") << "Game = {Loaded = true} return 7";
    RunInit();
    // The whole name replaces the ? of a search pattern, so "Logic/Game" leads to Logic/Game.lua
    // in the document folder. The 7 is the file's own return value.
    auto results = module->DoFile("Logic/Game");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(*results[0].AsNumber(), 7);
    EXPECT_TRUE(module->HasLuaScript("Logic/Game"));
    EXPECT_FALSE(module->HasLuaScript("Logic/Nope"));
    // DoFile throws for a script that HasLuaScript merely reports as absent.
    EXPECT_THROW(module->DoFile("Logic/Nope"), std::exception);
}

TEST_F(LuaModuleTest, ScriptBundlesFillTheScriptMap) {
    // The demo package's top-level script bundle, packed from Lua sources with bytecode inside.
    const std::string path = std::string(SALTMARCH_BINARY_DIR) +
                             "/packages/demo/StreamingAssets/bundles/Linux/lua64/lua.luabundle.q";
    Engine::AssetBundle* bundle = Engine::AssetBundle::LoadFromFile(path);
    ASSERT_NE(bundle, nullptr) << path;
    files->AddLuaFileBuffer("main", "older", false);
    module->AddLuaBundle("ignored", bundle, false);
    // A null bundle has to be accepted and leave the entries from the call above in place.
    module->AddLuaBundle("ignored", nullptr, false);
    // The bundle is unloaded before the map is read, so the entries must not depend on its memory.
    bundle->Unload(true);
    ASSERT_TRUE(files->ZipMap.contains("main")) << "prefix and ending removed, lower-cased";
    ASSERT_TRUE(files->ZipMap.contains("engineruntime"));
    // LuaJIT bytecode begins with the escape character followed by "LJ", which Lua source text
    // never does.
    EXPECT_EQ(files->ZipMap["main"].buffer.substr(0, 3), "\x1bLJ") << "bytecode replaced the older entry";

    // Bundle mode: the map serves the scripts; the bytecode runs.
    files->BeZip = true;
    // Without the worker the state can be used as soon as PreInit returns, so there is no waiting
    // loop here.
    module->PreInit(false);
    auto results = module->State()->DoString("dofile('Main') return type(OnLuaInit)");
    EXPECT_EQ(*results[0].AsString(), "function");
}

TEST_F(LuaModuleTest, ScriptsGetTheStartRoutineAndItStartsOnce) {
    WriteMain("function OnLuaInit() end");
    // Two modules take part: this one lends a running Lua state to the script calls, while the
    // fixture's module, reached through Instance, is the one whose Init gets started from there.
    auto scriptSide = std::make_shared<LuaModule>();
    scriptSide->PreInit(false);
    LuaModule::Instance = module;
    lua_State* L = scriptSide->State()->L();
    Engine::LuaPush(L, static_cast<Engine::Behaviour*>(gameRoot));
    lua_setglobal(L, "root");
    // The routine is kept in a global because later chunks use the same object, first to start it
    // and then to try a second start.
    ASSERT_EQ(luaL_dostring(L, "routine = Quernkit.LuaModule.Instance:Init()"), 0) << lua_tostring(L, -1);
    EXPECT_FALSE(module->HasInitCompleted()) << "nothing runs before the start";
    ASSERT_EQ(luaL_dostring(L, "root:StartCoroutine(routine)"), 0) << lua_tostring(L, -1);
    for (int i = 0; i < 5 && !module->HasInitCompleted(); ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    EXPECT_TRUE(module->HasInitCompleted());
    // On failure luaL_dostring returns non-zero and leaves the message on top of the stack, so it
    // is read before lua_settop clears it. The routine has already finished by now and is still
    // refused.
    ASSERT_NE(luaL_dostring(L, "root:StartCoroutine(routine)"), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("the routine has already been started"),
              std::string::npos);
    lua_settop(L, 0);
    EXPECT_NE(luaL_dostring(L, "root:StartCoroutine(nil)"), 0);
    lua_settop(L, 0);
    EXPECT_NE(luaL_dostring(L, "return Quernkit.LuaModule.Init(nil)"), 0);
    lua_settop(L, 0);
    // The fixture closes only its own module, so this one has to be closed here, while the lookup
    // it uses still exists.
    scriptSide->Close();
}
