/*
 * Drives a real Lua state through loading, error conversion, function references and search paths,
 * then checks what C++ sees. The fixture supplies the state and a temporary script folder; a test
 * writes or compiles scripts there, runs them with DoFile or DoString, and inspects the results,
 * the Lua stack height or the lookup's search list. Stack height and registry slots act as leak
 * detectors, so they are recorded before the work and compared after it.
 */
#include "ScriptFixture.h"
#include "TestBindings.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaFunction.h"
#include "foundation/LuaConst.h"
#include "foundation/settings/GameConst.h"

#include <cstdlib>
#include <fstream>
#include <thread>

using Engine::LuaException;
using Engine::LuaFunction;

namespace {

class RuntimeTest : public ScriptFixture {
protected:
    // Compiles `source` with `luajit -b` into `target`.
    static void CompileBytecode(const std::filesystem::path& source, const std::filesystem::path& target) {
        // luajit creates the output file but not its folder, so the folder has to exist first.
        std::filesystem::create_directories(target.parent_path());
        std::string command = "luajit -b '" + source.string() + "' '" + target.string() + "'";
        // A fatal assertion leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // Returns the registry slot the next luaL_ref would hand out, by taking it and giving it back
    // at once. A leaked reference makes a later call return a different number. The value pushed
    // must not be nil, since luaL_ref gives nil one fixed reference without using a slot.
    int FreshRef() {
        lua_pushboolean(state->L(), 1);
        int ref = luaL_ref(state->L(), LUA_REGISTRYINDEX);
        luaL_unref(state->L(), LUA_REGISTRYINDEX, ref);
        return ref;
    }
};

} // namespace

TEST_F(RuntimeTest, RunsSourceAndBytecodeFiles) {
    WriteScript("src/plain.lua", "return 'source', ...");
    auto results = state->DoFile("src/plain");
    // The chunk also returns its varargs, so exactly one result shows that DoFile passed no
    // arguments.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(*results[0].AsString(), "source");

    WriteScript("src/compiled.txt", "return 40 + 2");
    CompileBytecode(scripts / "src/compiled.txt", scripts / "bc/compiled.lua");
    std::ifstream in(scripts / "bc/compiled.lua", std::ios::binary);
    // A LuaJIT bytecode dump begins with the escape byte. Without this check, the test could pass
    // on a file that is still source text.
    ASSERT_EQ(in.get(), 0x1b) << "bytecode header";
    results = state->DoFile("bc/compiled.lua");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(*results[0].AsNumber(), 42);

    // The precompiled fallback folder after every pattern.
    CompileBytecode(scripts / "src/compiled.txt",
                    Engine::Application::DataPath() + "/_Code/.LuaBytecode/Late/Fallback.lua.bytes");
    // The name has no extension here; it is found as Late/Fallback.lua.bytes in the bytecode
    // folder.
    results = state->DoFile("Late/Fallback");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(*results[0].AsNumber(), 42);
}

TEST_F(RuntimeTest, MissingFileErrorListsEveryPattern) {
    // The name replaces the question mark in each pattern, and the message lists the tried paths
    // in search order.
    files->SearchPaths = {"/a/?.lua", "/b/?/init.lua"};
    try {
        state->DoFile("ui/login");
        FAIL() << "no error";
    } catch (const LuaException& e) {
        EXPECT_STREQ(e.what(), "cannot open ui/login: No such file or directory\n\tno file '/a/ui/login.lua'"
                               "\n\tno file '/b/ui/login/init.lua'");
    }
}

TEST_F(RuntimeTest, ScriptErrorsBecomeExceptionsWithTraceback) {
    state->DoString("function Boom() error('bad thing') end");
    std::optional<LuaFunction> boom = state->GetFunction("Boom");
    ASSERT_TRUE(boom);
    // Taken after GetFunction, so only the failing call can change the height.
    int top = lua_gettop(state->L());
    try {
        boom->Call();
        FAIL() << "no error";
    } catch (const LuaException& e) {
        EXPECT_NE(std::string(e.what()).find("bad thing"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("stack traceback"), std::string::npos);
    }
    EXPECT_EQ(lua_gettop(state->L()), top) << "the call sequence restores the stack";
    // A chunk that does not compile throws the same exception type as one that fails while
    // running.
    EXPECT_THROW(state->DoString("this is not lua"), LuaException);
}

// A result of the wrong type names what came back: nothing at all differs from nil.
TEST_F(RuntimeTest, AResultOfTheWrongTypeNamesWhatCameBack) {
    // Nothing returns zero values and Nil returns one. Text returns '3', which Lua arithmetic
    // would convert to a number, but Invoke<int> must still refuse it.
    state->DoString("function Nothing() end function Nil() return nil end function Text() return '3' end");
    int top = lua_gettop(state->L());
    for (auto [name, text] : {std::pair{"Nothing", "(number expected, got no value)"},
                              std::pair{"Nil", "(number expected, got nil)"},
                              std::pair{"Text", "(number expected, got string)"}}) {
        try {
            state->GetFunction(name)->Invoke<int>();
            ADD_FAILURE() << name << ": no error";
        } catch (const LuaException& e) {
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
        EXPECT_EQ(lua_gettop(state->L()), top) << name;
    }
}

TEST_F(RuntimeTest, ReferencesAreReleasedAfterUse) {
    state->DoString("Game = {Tick = function(a, b) return a + b end}");
    int before = FreshRef();
    // Each pass creates and drops one reference to the function. Were they kept, the slot seen
    // afterwards would have moved on by up to 2000.
    for (int i = 0; i < 2000; ++i) {
        std::optional<LuaFunction> tick = state->GetFunction("Game.Tick");
        ASSERT_EQ(tick->Invoke<int>(i, 1), i + 1);
    }
    EXPECT_EQ(FreshRef(), before) << "no registry slot leaked";

    // A release from another thread waits for the main thread.
    auto held = std::make_unique<LuaFunction>(*state->GetFunction("Game.Tick"));
    // The reference is dropped on the worker thread, and join makes sure that has happened before
    // the queue is counted. The slot is freed only by DrainReleases.
    std::thread([&held] { held.reset(); }).join();
    EXPECT_EQ(state->PendingReleases(), 1u);
    state->DrainReleases();
    EXPECT_EQ(state->PendingReleases(), 0u);
    EXPECT_EQ(FreshRef(), before);
}

TEST_F(RuntimeTest, ReferencesOutlivingTheStateAreHarmless) {
    state->DoString("function F() return 1 end");
    std::optional<LuaFunction> f = state->GetFunction("F");
    // Closes the state while f still refers to it. Calling f must then throw, and destroying it
    // below must not touch the closed state.
    bound.reset();
    EXPECT_FALSE(f->IsAlive());
    EXPECT_THROW(f->Call(), LuaException);
    f.reset();
}

TEST_F(RuntimeTest, PlainObjectsAreReleasedByTheCollector) {
    auto counter = std::make_shared<TestCounter>();
    std::weak_ptr<TestCounter> watch = counter;
    // Ownership passes from the local pointer to the static one and then to the script's userdata.
    // The weak pointer observes this without keeping the counter alive.
    TestCounter::Shared = counter;
    counter.reset();
    state->DoString("held = Test.Counter.SharedCounter()");
    TestCounter::Shared.reset();
    EXPECT_FALSE(watch.expired()) << "the script holds it";
    state->DoString("held = nil");
    // Clearing the global only makes the userdata unreachable; the C++ object is freed when the
    // collector runs.
    state->Collect();
    EXPECT_TRUE(watch.expired());
}

TEST_F(RuntimeTest, MissingFunctionIsNoneAndLogged) {
    EXPECT_FALSE(state->GetFunction("Nobody.Here"));
    // print is a function and not a table, so the dotted path cannot be followed past it.
    EXPECT_FALSE(state->GetFunction("print.x", false));
}

TEST_F(RuntimeTest, SearchFoldersMustBeRooted) {
    try {
        state->AddSearchPath("relative/lua");
        FAIL() << "no error";
    } catch (const LuaException& e) {
        EXPECT_STREQ(e.what(), "relative/lua is not a full path");
    }
    files->SearchPaths.clear();
    state->AddSearchPath("C:\\game\\lua");
    state->AddSearchPath("/data/lua/");
    // Backslashes become slashes, a trailing slash is not doubled, and ?.lua is appended to the
    // folder.
    EXPECT_EQ(files->SearchPaths, (std::vector<std::string>{"C:/game/lua/?.lua", "/data/lua/?.lua"}));
}

TEST_F(RuntimeTest, PackagePathMovesIntoTheLookup) {
    // After C++ and Lua unescaping the first entry is x\?.lua. The empty entry between the two
    // semicolons must be dropped.
    state->DoString("package.path = 'x\\\\?.lua;;/y/?.lua'");
    files->SearchPaths.clear();
    state->MovePackagePathToLookup();
    EXPECT_EQ(files->SearchPaths, (std::vector<std::string>{"x/?.lua", "/y/?.lua"}));
    auto path = state->DoString("return package.path");
    // The path is left empty, so the file lookup is the only place that still holds the patterns.
    EXPECT_EQ(*path[0].AsString(), "");
}
