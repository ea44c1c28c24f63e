// Bound calls against a hand-written Lua C API binding of the same class, in the same state and the same run.
// Each iteration runs the bound loop and then the hand-written loop of kCalls calls each, so a loaded machine
// slows both alike: `ratio` is bound time over hand-written time, `bound_ns` and `hand_ns` the time per call.
// The argument is 1 with the JIT compiler on, 0 with the interpreter alone.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/lua/Engine_ComponentWrap.h"
#include "engine/core/lua/Engine_GameObjectWrap.h"
#include "engine/core/lua/Engine_TransformWrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaState.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

// Measures what crossing between C++ and Lua costs, in both directions. One Fixture, reached
// through Shared(), owns the Lua state and publishes the same C++ objects as globals twice, once
// through the engine's binding and once through the Hand functions. RunLoops sets the JIT mode,
// compiles one loop body against each set of globals and passes both to RunPair, which times them
// in turn. CallIntoScript skips the Lua loops and calls a small script function from C++ instead.
// State persists between benchmarks, so each one sets the JIT mode itself before timing.
constexpr int kCalls = 1000;

// The methods do next to no work, so the time measured is mostly that of the call itself. Their
// signatures cover the shapes under test: number, object, string, mixed numbers, property and
// overload.
class Target {
public:
    double Scale(double x) const { return x * factor; }
    // Both fixture objects have the factor 1.5, so the benchmark's result is 0, the same value a
    // null argument gives.
    double Gap(const Target* other) const { return other != nullptr ? factor - other->factor : 0; }
    int Value() const { return value; }
    void SetValue(int v) { value = v; }
    static double Mix(int a, float b, double c) { return a + b * c; }
    static int Length(std::string_view s) { return static_cast<int>(s.size()); }
    int Pick(int n) const { return n + 1; }
    int Pick(std::string_view s) const { return static_cast<int>(s.size()); }

private:
    double factor = 1.5;
    int value = 0;
};

// Pick is overloaded, so &Target::Pick alone does not say which one is meant. These two free
// functions give each overload its own name to use as a template argument.
int PickInt(Target* t, int n) {
    return t->Pick(n);
}
int PickText(Target* t, std::string_view s) {
    return t->Pick(s);
}

// Finds no script files. The benchmarks pass their Lua source as text to DoString instead.
class NullLookup : public Engine::LuaFileLookup {
public:
    std::optional<std::string> ReadFile(std::string_view) override { return std::nullopt; }
    std::string FindFileError(std::string_view) override { return {}; }
    bool AddSearchPath(const std::string&, bool) override { return true; }
};

// The hand-written binding: a userdata holding a raw pointer, checked against its own metatable, which
// holds the methods; properties are recognised by name in __index and __newindex.
constexpr const char* kHandMeta = "HandTarget";

// luaL_checkudata raises a Lua error unless the value carries this metatable, so the cast is
// reached with a matching userdata. The pointer inside owns nothing: the Fixture's shared_ptrs
// keep the targets alive, and the metatable has no __gc.
Target* HandCheck(lua_State* L, int index) {
    return *static_cast<Target**>(luaL_checkudata(L, index, kHandMeta));
}
int HandScale(lua_State* L) {
    Target* t = HandCheck(L, 1);
    lua_pushnumber(L, t->Scale(luaL_checknumber(L, 2)));
    return 1;
}
// A nil second argument raises an error in HandCheck, so the null branch of Gap is not reached
// from here.
int HandGap(lua_State* L) {
    Target* t = HandCheck(L, 1);
    lua_pushnumber(L, t->Gap(HandCheck(L, 2)));
    return 1;
}
// __index is a function, so a method call such as hand:Scale(i) passes through here too, and pays
// for the comparison with "Value" before its method is found.
int HandIndex(lua_State* L) {
    Target* t = HandCheck(L, 1);
    const char* key = luaL_checkstring(L, 2);
    if (std::strcmp(key, "Value") == 0) {
        lua_pushinteger(L, t->Value());
        return 1;
    }
    // The methods sit in the metatable itself. An unknown key yields nil, and the metatable left
    // below the result does no harm, since Lua takes just the one value returned.
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, key);
    return 1;
}
int HandNewIndex(lua_State* L) {
    Target* t = HandCheck(L, 1);
    if (std::strcmp(luaL_checkstring(L, 2), "Value") == 0) {
        t->SetValue(static_cast<int>(luaL_checkinteger(L, 3)));
        return 0;
    }
    return luaL_error(L, "no such field");
}
int HandMix(lua_State* L) {
    lua_pushnumber(L, Target::Mix(static_cast<int>(luaL_checkinteger(L, 1)),
                                  static_cast<float>(luaL_checknumber(L, 2)), luaL_checknumber(L, 3)));
    return 1;
}
// The same function with the tests the bound one makes: argument count, and numbers only (a numeric string
// is refused), so that the two differ by the template layer alone.
int HandMixChecked(lua_State* L) {
    if (lua_gettop(L) != 3) {
        return luaL_error(L, "expected 3 arguments");
    }
    // Once each type is known to be a number, the plain lua_tonumber calls below cannot fail and
    // need no further test.
    for (int i = 1; i <= 3; ++i) {
        if (lua_type(L, i) != LUA_TNUMBER) {
            return luaL_error(L, "number expected");
        }
    }
    lua_pushnumber(L, Target::Mix(static_cast<int>(lua_tonumber(L, 1)),
                                  static_cast<float>(lua_tonumber(L, 2)), lua_tonumber(L, 3)));
    return 1;
}
int HandLength(lua_State* L) {
    size_t n = 0;
    // The length comes from Lua, so a string with embedded zeros is measured in full.
    const char* s = luaL_checklstring(L, 1, &n);
    lua_pushinteger(L, Target::Length(std::string_view(s, n)));
    return 1;
}
// The count of 2 includes self. lua_type does not convert, so the number 5 goes to the int
// overload and gives 6, while the string '5' goes to the text overload and gives 1.
int HandPick(lua_State* L) {
    Target* t = HandCheck(L, 1);
    if (lua_gettop(L) == 2 && lua_type(L, 2) == LUA_TNUMBER) {
        lua_pushinteger(L, t->Pick(static_cast<int>(lua_tointeger(L, 2))));
        return 1;
    }
    if (lua_gettop(L) == 2 && lua_type(L, 2) == LUA_TSTRING) {
        size_t n = 0;
        const char* s = lua_tolstring(L, 2, &n);
        lua_pushinteger(L, t->Pick(std::string_view(s, n)));
        return 1;
    }
    return luaL_error(L, "invalid arguments");
}

// Engine objects by hand: a userdata holding a weak handle, locked on each access as a hand-written binding
// that must not touch a destroyed object would; `position` builds the same value table as the bound getter.
constexpr const char* kHandObjectMeta = "HandObject";
constexpr const char* kHandTransformMeta = "HandTransform";

// The metatable name is all that ties the userdata to T, so callers must pass a matching pair. An
// object can be marked destroyed while something still holds its memory, hence the second test
// after lock(). The pointer returned does not keep the object alive: another owner must do so for
// the rest of the call.
template <class T> T* HandEngine(lua_State* L, int index, const char* meta) {
    auto* handle = static_cast<std::weak_ptr<Engine::Object>*>(luaL_checkudata(L, index, meta));
    auto locked = handle->lock();
    if (!locked || locked->WasDestroyed()) {
        luaL_error(L, "attempt to index a destroyed object");
    }
    return static_cast<T*>(locked.get());
}
int HandObjectNewIndex(lua_State* L) {
    auto* go = HandEngine<Engine::GameObject>(L, 1, kHandObjectMeta);
    if (std::strcmp(luaL_checkstring(L, 2), "layer") == 0) {
        go->SetLayer(static_cast<int>(luaL_checkinteger(L, 3)));
        return 0;
    }
    return luaL_error(L, "no such field");
}
int HandTransformIndex(lua_State* L) {
    auto* t = HandEngine<Engine::Transform>(L, 1, kHandTransformMeta);
    if (std::strcmp(luaL_checkstring(L, 2), "position") == 0) {
        Engine::Vector3 p = t->Position();
        // Each read makes a new table, sized for three named fields so that filling it does not
        // rehash.
        lua_createtable(L, 0, 3);
        int meta = Engine::LuaState::From(L).ValueTypeMetaRef(Engine::LuaValueType::Vector3);
        // LUA_NOREF means no metatable is registered for vectors; the result is then a plain
        // table.
        if (meta != LUA_NOREF) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, meta);
            lua_setmetatable(L, -2);
        }
        lua_pushnumber(L, p.x);
        lua_setfield(L, -2, "x");
        lua_pushnumber(L, p.y);
        lua_setfield(L, -2, "y");
        lua_pushnumber(L, p.z);
        lua_setfield(L, -2, "z");
        return 1;
    }
    return luaL_error(L, "no such field");
}
// Leaves the new userdata on the stack for the caller to store. obj must be owned by a shared_ptr,
// or weak_from_this() is empty and each later access reports a destroyed object.
void PushHandEngine(lua_State* L, Engine::Object& obj, const char* meta, lua_CFunction index,
                    lua_CFunction newIndex) {
    // lua_newuserdata returns raw memory, so the weak_ptr has to be constructed in place before
    // anything assigns to it or locks it.
    std::construct_at(static_cast<std::weak_ptr<Engine::Object>*>(
                          lua_newuserdata(L, sizeof(std::weak_ptr<Engine::Object>))),
                      obj.weak_from_this());
    // True just the first time a name is used; later calls push the existing table. The handlers
    // of the first call therefore stay in force for that name.
    if (luaL_newmetatable(L, meta)) {
        lua_pushcfunction(L, index);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, newIndex);
        lua_setfield(L, -2, "__newindex");
        // Lua frees the block without running C++ destructors. Without this handler the weak_ptr
        // would never give up its share of the control block.
        lua_pushcfunction(L, [](lua_State* S) {
            std::destroy_at(static_cast<std::weak_ptr<Engine::Object>*>(lua_touserdata(S, 1)));
            return 0;
        });
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
}

// state is declared first and so destroyed last. target and other have default initialisers, so
// they already exist when the constructor body pushes them.
class Fixture {
public:
    Fixture() : state(std::make_shared<NullLookup>()) {
        state.OpenBaseLibs();
        Engine::LuaRegistrar r(state);
        // Begin and End calls must nest. The empty name opens the root, which the last EndModule
        // closes after Bench and Engine.
        r.BeginModule("");
        r.BeginModule("Bench");
        r.BeginClass<Target>("Target");
        r.Function("Scale", &Engine::LuaFunctionOf<&Target::Scale>);
        r.Function("Gap", &Engine::LuaFunctionOf<&Target::Gap>);
        r.Function("Mix", &Engine::LuaFunctionOf<&Target::Mix>);
        r.Function("Length", &Engine::LuaFunctionOf<&Target::Length>);
        r.Function("Pick", &Engine::LuaOverloads<&PickInt, &PickText>);
        r.Var("Value", &Engine::LuaGetter<&Target::Value>, &Engine::LuaSetter<&Target::SetValue>);
        r.EndClass();
        r.EndModule();
        r.BeginModule("Engine");
        Engine::Engine_ComponentWrap::Register(r);
        Engine::Engine_TransformWrap::Register(r);
        Engine::Engine_GameObjectWrap::Register(r);
        r.EndModule();
        r.EndModule();
        lua_State* L = state.L();
        Engine::SceneManager::CreateScene("Bench", Engine::LoadSceneMode::Single);
        Engine::GameObject& go = Engine::GameObject::Create("bench");
        Engine::LuaType<Engine::GameObject*>::Push(L, &go);
        lua_setglobal(L, "boundObject");
        Engine::LuaType<Engine::Transform*>::Push(L, &go.GetTransform());
        lua_setglobal(L, "boundTransform");
        // Both userdata get the same two handlers, but each handler accepts one metatable: layer
        // is written through handObject, and position is read through handTransform. The opposite
        // use raises a type error.
        PushHandEngine(L, go, kHandObjectMeta, HandTransformIndex, HandObjectNewIndex);
        lua_setglobal(L, "handObject");
        PushHandEngine(L, go.GetTransform(), kHandTransformMeta, HandTransformIndex, HandObjectNewIndex);
        lua_setglobal(L, "handTransform");
        Engine::LuaType<std::shared_ptr<Target>>::Push(L, target);
        lua_setglobal(L, "bound");
        Engine::LuaType<std::shared_ptr<Target>>::Push(L, other);
        lua_setglobal(L, "boundOther");

        luaL_newmetatable(L, kHandMeta);
        const luaL_Reg methods[] = {{"Scale", HandScale},         {"Gap", HandGap},
                                    {"Pick", HandPick},           {"__index", HandIndex},
                                    {"__newindex", HandNewIndex}, {nullptr, nullptr}};
        // With a null name luaL_register fills the table on top of the stack. Methods and
        // metamethods thus share the metatable, which is where HandIndex looks them up.
        luaL_register(L, nullptr, methods);
        lua_pop(L, 1);
        // These are the same two C++ objects the bound globals refer to, so both sides read and
        // write the same data.
        for (auto [name, object] : {std::pair{"hand", target.get()}, std::pair{"handOther", other.get()}}) {
            *static_cast<Target**>(lua_newuserdata(L, sizeof(Target*))) = object;
            luaL_getmetatable(L, kHandMeta);
            lua_setmetatable(L, -2);
            lua_setglobal(L, name);
        }
        // Same depth as the bound class: module, class, function.
        lua_newtable(L);
        lua_newtable(L);
        const luaL_Reg statics[] = {{"Length", HandLength}, {"Mix", HandMix}, {nullptr, nullptr}};
        luaL_register(L, nullptr, statics);
        lua_setfield(L, -2, "Target");
        lua_setglobal(L, "Hand");
        // Holds Mix at the same depth as Hand does, so a loop body written as Bench.Target.Mix
        // runs unchanged when this table takes the place of Bench.
        lua_newtable(L);
        lua_newtable(L);
        lua_pushcfunction(L, HandMixChecked);
        lua_setfield(L, -2, "Mix");
        lua_setfield(L, -2, "Target");
        lua_setglobal(L, "HandChecked");
        state.DoString("function add(a, b) return a + b end");
    }

    // A loop `body` run kCalls times, as a compiled function; `bound, boundOther, Bench` stand for the
    // side's own objects and class tables, `names`.
    Engine::LuaFunction Loop(const std::string& body, const std::string& names) {
        // For the body "bound:Scale(i)" and names starting with "hand", the chunk returns a
        // function that sets local bound = hand and then runs bound:Scale(i) n times. Copying the
        // globals into locals first keeps global lookups out of the loop. names must list five
        // values in the order of the locals.
        auto f =
            state.DoString("return function(n) local bound, boundOther, Bench, object, transform = " + names +
                           " for i = 1, n do " + body + " end end");
        return Engine::LuaFunction(f[0].AsRef()->Clone());
    }

    // The flush drops traces compiled by earlier benchmarks, so none of them carries over into the
    // next one, in either mode.
    void SetJit(bool on) { state.DoString(on ? "jit.flush() jit.on()" : "jit.flush() jit.off()"); }

    Engine::LuaState state;
    std::shared_ptr<Target> target = std::make_shared<Target>();
    std::shared_ptr<Target> other = std::make_shared<Target>();
};

// Built on the first call, so the engine and Lua set-up runs inside the first benchmark rather
// than before main.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

using Clock = std::chrono::steady_clock;

// Times `bound` and `hand` alternately and reports both per call and their ratio.
template <class Bound, class Hand> void RunPair(benchmark::State& bs, Bound&& bound, Hand&& hand) {
    double boundTime = 0;
    double handTime = 0;
    for (auto _ : bs) {
        auto t0 = Clock::now();
        bound();
        // One reading ends the bound half and starts the hand-written half, so nothing falls
        // between them.
        auto t1 = Clock::now();
        hand();
        auto t2 = Clock::now();
        boundTime += std::chrono::duration<double>(t1 - t0).count();
        handTime += std::chrono::duration<double>(t2 - t1).count();
        // The manual time is the sum of both halves, and the library picks its iteration count
        // from it. The split per side is found in the counters alone.
        bs.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    // With 2,000 iterations this is 2,000,000 calls, so 0.1 s of bound time comes out as 50 ns per
    // call.
    double calls = static_cast<double>(bs.iterations()) * kCalls;
    bs.counters["bound_ns"] = boundTime * 1e9 / calls;
    bs.counters["hand_ns"] = handTime * 1e9 / calls;
    bs.counters["ratio"] = boundTime / handTime;
}

// The same loop body on both bindings; `hand` names the hand-written side's module table.
void RunLoops(benchmark::State& bs, const std::string& body, const std::string& hand = "Hand") {
    // Comes before the loops are compiled and run, so both start without old traces and in the
    // mode the argument asks for.
    Shared().SetJit(bs.range(0) != 0);
    Engine::LuaFunction boundLoop =
        Shared().Loop(body, "bound, boundOther, Bench, boundObject, boundTransform");
    Engine::LuaFunction handLoop =
        Shared().Loop(body, "hand, handOther, " + hand + ", handObject, handTransform");
    // Each half enters Lua once and loops there, so the cost of Call itself is spread over kCalls
    // calls.
    RunPair(
        bs, [&] { boundLoop.Call(kCalls); }, [&] { handLoop.Call(kCalls); });
}

void BM_Method(benchmark::State& s) {
    RunLoops(s, "bound:Scale(i)");
}
void BM_ObjectArgument(benchmark::State& s) {
    RunLoops(s, "bound:Gap(boundOther)");
}
void BM_PropertyGet(benchmark::State& s) {
    // Lua does not accept a bare expression as a statement, so the value goes into a local that is
    // then dropped.
    RunLoops(s, "local v = bound.Value");
}
void BM_PropertySet(benchmark::State& s) {
    RunLoops(s, "bound.Value = i");
}
// Engine objects, whose handles read as nil once destroyed.
void BM_EnginePropertySet(benchmark::State& s) {
    RunLoops(s, "object.layer = 5");
}
void BM_TransformPosition(benchmark::State& s) {
    RunLoops(s, "local p = transform.position");
}
void BM_StaticThreeNumbers(benchmark::State& s) {
    // The three arguments convert to int, float and double; for i = 4 the result is 4 + 0.5 * 2 =
    // 5.
    RunLoops(s, "Bench.Target.Mix(i, 0.5, 2)");
}
// Against a hand-written function making the same argument tests.
void BM_StaticThreeNumbersSameChecks(benchmark::State& s) {
    RunLoops(s, "Bench.Target.Mix(i, 0.5, 2)", "HandChecked");
}
void BM_StaticString(benchmark::State& s) {
    RunLoops(s, "Bench.Target.Length('hello')");
}
void BM_Overload(benchmark::State& s) {
    // The body makes two calls, one per overload, but is counted as one, so bound_ns and hand_ns
    // give the time of the pair. The ratio is not affected.
    RunLoops(s, "bound:Pick(i) bound:Pick('ab')");
}

// C++ calling a script function: LuaFunction against the raw protected-call sequence, or with
// `sameChecks` against the same sequence with what the bound call adds: the error handler that gives script
// errors their traceback, and the result's type test.
void CallIntoScript(benchmark::State& bs, bool sameChecks) {
    Shared().SetJit(bs.range(0) != 0);
    lua_State* L = Shared().state.L();
    Engine::LuaFunction add = *Shared().state.GetFunction("add");
    lua_getglobal(L, "add");
    // luaL_ref pops the function and keeps it in the registry, so the raw loop fetches it by
    // integer key and not by global name.
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    int handler = Shared().state.TracebackRef();
    double sum = 0;
    auto bound = [&] {
        for (int i = 0; i < kCalls; ++i) {
            sum += add.Invoke<double>(1.0, 2.0);
        }
    };
    // The choice is made once out here, which keeps the branch out of the timed loops.
    if (!sameChecks) {
        RunPair(bs, bound, [&] {
            for (int i = 0; i < kCalls; ++i) {
                // A call leaves one value behind, a result or an error message. Going back to the
                // saved top drops either, so the stack does not grow over the loop.
                int top = lua_gettop(L);
                lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
                lua_pushnumber(L, 1.0);
                lua_pushnumber(L, 2.0);
                if (lua_pcall(L, 2, 1, 0) == 0) {
                    sum += lua_tonumber(L, -1);
                }
                lua_settop(L, top);
            }
        });
    } else {
        RunPair(bs, bound, [&] {
            for (int i = 0; i < kCalls; ++i) {
                int top = lua_gettop(L);
                lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
                lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
                lua_pushnumber(L, 1.0);
                lua_pushnumber(L, 2.0);
                // The handler is pushed first and so sits at top + 1: from an empty stack it is at
                // 1, the function at 2 and the arguments at 3 and 4. lua_pcall leaves it in place,
                // and lua_settop removes it along with the result.
                if (lua_pcall(L, 2, 1, top + 1) == 0 && lua_type(L, -1) == LUA_TNUMBER) {
                    sum += lua_tonumber(L, -1);
                }
                lua_settop(L, top);
            }
        });
    }
    // Releases the registry slot taken above, so repeated runs do not pile up entries. The
    // handler's reference came from the state and is left alone.
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
    // Both sides add 3 per call to sum; using it here keeps the compiler from discarding the
    // results.
    benchmark::DoNotOptimize(sum);
}
void BM_CallIntoScript(benchmark::State& bs) {
    CallIntoScript(bs, false);
}
void BM_CallIntoScriptSameChecks(benchmark::State& bs) {
    CallIntoScript(bs, true);
}

} // namespace

// UseManualTime makes the library use the value given to SetIterationTime, and Arg supplies what
// range(0) reads. The same holds for the registrations below.
BENCHMARK(BM_Method)->Arg(1)->Arg(0)->UseManualTime();
BENCHMARK(BM_ObjectArgument)->Arg(1)->Arg(0)->UseManualTime();
BENCHMARK(BM_PropertyGet)->Arg(1)->Arg(0)->UseManualTime();
BENCHMARK(BM_PropertySet)->Arg(1)->Arg(0)->UseManualTime();
BENCHMARK(BM_EnginePropertySet)->Arg(1)->Arg(0)->UseManualTime();
BENCHMARK(BM_TransformPosition)->Arg(1)->Arg(0)->UseManualTime();
BENCHMARK(BM_StaticThreeNumbers)->Arg(1)->Arg(0)->UseManualTime();
BENCHMARK(BM_StaticThreeNumbersSameChecks)->Arg(1)->Arg(0)->UseManualTime();
BENCHMARK(BM_StaticString)->Arg(1)->Arg(0)->UseManualTime();
BENCHMARK(BM_Overload)->Arg(1)->Arg(0)->UseManualTime();
BENCHMARK(BM_CallIntoScript)->Arg(1)->Arg(0)->UseManualTime();
BENCHMARK(BM_CallIntoScriptSameChecks)->Arg(1)->Arg(0)->UseManualTime();

BENCHMARK_MAIN();
