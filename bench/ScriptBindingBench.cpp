// Bound calls against hand-written Lua C functions for the same C++ members. Each benchmark iteration runs
// a script loop of kCalls calls.
#include "engine/script/LuaBind.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaState.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr int kCalls = 1000;

class Target {
public:
    double Scale(double x) const { return x * factor; }
    int Value() const { return value; }
    void SetValue(int v) { value = v; }
    static int Length(std::string_view s) { return static_cast<int>(s.size()); }
    int Pick(int n) const { return n + 1; }
    int Pick(std::string_view s) const { return static_cast<int>(s.size()); }

private:
    double factor = 1.5;
    int value = 0;
};

int PickInt(Target* t, int n) {
    return t->Pick(n);
}
int PickText(Target* t, std::string_view s) {
    return t->Pick(s);
}

class NullLookup : public Engine::LuaFileLookup {
public:
    std::optional<std::string> ReadFile(std::string_view) override { return std::nullopt; }
    std::string FindFileError(std::string_view) override { return {}; }
    bool AddSearchPath(const std::string&, bool) override { return true; }
};

// Hand-written bindings: a userdata holding a raw pointer, checked against its own metatable.
constexpr const char* kHandMeta = "HandTarget";

Target* HandSelf(lua_State* L) {
    return *static_cast<Target**>(luaL_checkudata(L, 1, kHandMeta));
}
int HandScale(lua_State* L) {
    Target* t = HandSelf(L);
    lua_pushnumber(L, t->Scale(luaL_checknumber(L, 2)));
    return 1;
}
int HandIndex(lua_State* L) {
    Target* t = HandSelf(L);
    const char* key = luaL_checkstring(L, 2);
    if (std::strcmp(key, "Value") == 0) {
        lua_pushinteger(L, t->Value());
        return 1;
    }
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, key);
    return 1;
}
int HandNewIndex(lua_State* L) {
    Target* t = HandSelf(L);
    if (std::strcmp(luaL_checkstring(L, 2), "Value") == 0) {
        t->SetValue(static_cast<int>(luaL_checkinteger(L, 3)));
        return 0;
    }
    return luaL_error(L, "no such field");
}
int HandLength(lua_State* L) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    lua_pushinteger(L, Target::Length(std::string_view(s, n)));
    return 1;
}
int HandPick(lua_State* L) {
    Target* t = HandSelf(L);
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

class Fixture {
public:
    Fixture() : state(std::make_shared<NullLookup>()) {
        state.OpenBaseLibs();
        Engine::LuaRegistrar r(state);
        r.BeginModule("");
        r.BeginModule("Bench");
        r.BeginClass<Target>("Target");
        r.Function("Scale", &Engine::LuaFunctionOf<&Target::Scale>);
        r.Function("Length", &Engine::LuaFunctionOf<&Target::Length>);
        r.Function("Pick", &Engine::LuaOverloads<&PickInt, &PickText>);
        r.Var("Value", &Engine::LuaGetter<&Target::Value>, &Engine::LuaSetter<&Target::SetValue>);
        r.EndClass();
        r.EndModule();
        r.EndModule();
        lua_State* L = state.L();
        Engine::LuaType<std::shared_ptr<Target>>::Push(L, target);
        lua_setglobal(L, "bound");

        *static_cast<Target**>(lua_newuserdata(L, sizeof(Target*))) = target.get();
        luaL_newmetatable(L, kHandMeta);
        const luaL_Reg methods[] = {{"Scale", HandScale}, {"Pick", HandPick}, {nullptr, nullptr}};
        luaL_register(L, nullptr, methods);
        lua_pushcfunction(L, HandIndex);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, HandNewIndex);
        lua_setfield(L, -2, "__newindex");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "hand");
        // Same depth as the bound class: module, class, function.
        lua_newtable(L);
        lua_newtable(L);
        lua_pushcfunction(L, HandLength);
        lua_setfield(L, -2, "Length");
        lua_setfield(L, -2, "Target");
        lua_setglobal(L, "Hand");
        state.DoString("function add(a, b) return a + b end");
    }

    // A loop `body` run kCalls times, as a compiled function.
    Engine::LuaFunction Loop(const std::string& body) {
        auto f =
            state.DoString("return function(n) local bound, hand, Bench, Hand = bound, hand, Bench, Hand "
                           "for i = 1, n do " +
                           body + " end end");
        return Engine::LuaFunction(f[0].AsRef()->Clone());
    }

    Engine::LuaState state;
    std::shared_ptr<Target> target = std::make_shared<Target>();
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void RunLoop(benchmark::State& bs, const std::string& body) {
    Engine::LuaFunction loop = Shared().Loop(body);
    for (auto _ : bs) {
        loop.Call(kCalls);
    }
    bs.SetItemsProcessed(bs.iterations() * kCalls);
}

void BM_MethodBound(benchmark::State& s) {
    RunLoop(s, "bound:Scale(i)");
}
void BM_MethodHand(benchmark::State& s) {
    RunLoop(s, "hand:Scale(i)");
}
void BM_PropertyBound(benchmark::State& s) {
    RunLoop(s, "bound.Value = bound.Value + 1");
}
void BM_PropertyHand(benchmark::State& s) {
    RunLoop(s, "hand.Value = hand.Value + 1");
}
void BM_StaticBound(benchmark::State& s) {
    RunLoop(s, "Bench.Target.Length('hello')");
}
void BM_StaticHand(benchmark::State& s) {
    RunLoop(s, "Hand.Target.Length('hello')");
}
void BM_OverloadBound(benchmark::State& s) {
    RunLoop(s, "bound:Pick(i) bound:Pick('ab')");
}
void BM_OverloadHand(benchmark::State& s) {
    RunLoop(s, "hand:Pick(i) hand:Pick('ab')");
}

void BM_CallIntoScriptBound(benchmark::State& bs) {
    Engine::LuaFunction add = *Shared().state.GetFunction("add");
    double sum = 0;
    for (auto _ : bs) {
        sum += add.Invoke<double>(1.0, 2.0);
    }
    benchmark::DoNotOptimize(sum);
}

void BM_CallIntoScriptHand(benchmark::State& bs) {
    lua_State* L = Shared().state.L();
    lua_getglobal(L, "add");
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    double sum = 0;
    for (auto _ : bs) {
        int top = lua_gettop(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pushnumber(L, 1.0);
        lua_pushnumber(L, 2.0);
        if (lua_pcall(L, 2, 1, 0) == 0) {
            sum += lua_tonumber(L, -1);
        }
        lua_settop(L, top);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
    benchmark::DoNotOptimize(sum);
}

} // namespace

BENCHMARK(BM_MethodBound);
BENCHMARK(BM_MethodHand);
BENCHMARK(BM_PropertyBound);
BENCHMARK(BM_PropertyHand);
BENCHMARK(BM_StaticBound);
BENCHMARK(BM_StaticHand);
BENCHMARK(BM_OverloadBound);
BENCHMARK(BM_OverloadHand);
BENCHMARK(BM_CallIntoScriptBound);
BENCHMARK(BM_CallIntoScriptHand);

BENCHMARK_MAIN();
