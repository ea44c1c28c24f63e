// Runs the Lua test scripts under lua/: each *_test.lua returns a list of {name, function} cases, and each
// case runs as its own test in a fresh Lua state with both modules available.
#include "engine/script/LuaStruct.h"
#include "engine/script/ProtobufModule.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct ScriptCase {
    std::string script; // file name under lua/
    std::string name;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter in its
// output.
void PrintTo(const ScriptCase& scriptCase, std::ostream* out) {
    *out << scriptCase.script << ": " << scriptCase.name;
}

// lud(n): a light userdata with address n. address(v): the address of a light userdata, or of a string's
// bytes, as a number.
int MakePointer(lua_State* L) {
    // luaL_checkinteger raises a Lua error when the argument is not a number, so a wrong call
    // fails the case.
    lua_pushlightuserdata(L, reinterpret_cast<void*>(static_cast<uintptr_t>(luaL_checkinteger(L, 1))));
    return 1;
}

int AddressOf(lua_State* L) {
    // Strings are told apart by type because lua_tostring would also accept a number and convert
    // it in place. A value that is neither string nor userdata gives address 0.
    const void* address = lua_type(L, 1) == LUA_TSTRING ? lua_tostring(L, 1) : lua_touserdata(L, 1);
    lua_pushnumber(L, static_cast<lua_Number>(reinterpret_cast<uintptr_t>(address)));
    return 1;
}

using State = std::unique_ptr<lua_State, decltype(&lua_close)>;

State NewState() {
    State state(luaL_newstate(), &lua_close);
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_struct(L);
    // Drops the value the open function leaves, so the stack is empty before the package table is
    // pushed.
    lua_pop(L, 1);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    // With an entry in package.preload, require("protobuf.c") calls this opener instead of
    // searching for a file.
    lua_pushcfunction(L, luaopen_protobuf_c);
    lua_setfield(L, -2, "protobuf.c");
    lua_pop(L, 1);
    // Replaces the default path, so Lua modules are looked up in the test directory only. The
    // preload table has been popped by now, which leaves package at index -2 for the next call.
    lua_pushstring(L, SCRIPT_LUA_DIR "/?.lua");
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
    lua_pushstring(L, SCRIPT_PB_DIR);
    lua_setglobal(L, "FIXTURES");
    lua_newtable(L);
    lua_pushcfunction(L, MakePointer);
    lua_setfield(L, -2, "lud");
    lua_pushcfunction(L, AddressOf);
    lua_setfield(L, -2, "address");
    lua_setglobal(L, "testhost");
    return state;
}

int Traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    // Runs as the message handler, before the failed call's stack is unwound, so the trace still
    // shows where the error arose. Level 1 leaves this function itself out.
    luaL_traceback(L, L, message ? message : "(error object is not a string)", 1);
    return 1;
}

// Runs the script and leaves its case list on the stack; returns an error text on failure.
std::string LoadCases(lua_State* L, const std::string& script) {
    lua_pushcfunction(L, Traceback);
    std::string path = std::string(SCRIPT_LUA_DIR) + "/" + script;
    // The handler lies just below the chunk, hence index -2. On failure the stack is not tidied;
    // the callers stop using that state.
    if (luaL_loadfile(L, path.c_str()) != 0 || lua_pcall(L, 0, 1, -2) != 0)
        return lua_tostring(L, -1) ? lua_tostring(L, -1) : "script failed";
    lua_remove(L, -2);
    if (!lua_istable(L, -1))
        return script + " did not return a case list";
    return {};
}

std::vector<ScriptCase> ListCases() {
    std::vector<std::string> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(SCRIPT_LUA_DIR)) {
        std::string name = entry.path().filename().string();
        if (name.ends_with("_test.lua"))
            scripts.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::sort(scripts.begin(), scripts.end());
    std::vector<ScriptCase> cases;
    for (const auto& script : scripts) {
        State state = NewState();
        lua_State* L = state.get();
        if (!LoadCases(L, script).empty()) {
            // A script that fails to load still gets one case, which fails in the test body with
            // the load error. Without it the script would silently drop out of the run.
            cases.push_back({script, "load"});
            continue;
        }
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
            lua_rawgeti(L, -1, i);
            lua_rawgeti(L, -1, 1);
            if (const char* name = lua_tostring(L, -1))
                cases.push_back({script, name});
            lua_pop(L, 2);
        }
    }
    return cases;
}

class LuaScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(LuaScript, Case) {
    const ScriptCase& scriptCase = GetParam();
    State state = NewState();
    lua_State* L = state.get();
    std::string loadError = LoadCases(L, scriptCase.script);
    ASSERT_EQ(loadError, "");
    lua_pushcfunction(L, Traceback);
    bool found = false;
    // The stack holds the case list and then the handler, so the list is at -2. The loop ends with
    // the matching entry left on top.
    for (int i = 1; i <= static_cast<int>(lua_objlen(L, -2)) && !found; ++i) {
        lua_rawgeti(L, -2, i);
        lua_rawgeti(L, -1, 1);
        found = lua_tostring(L, -1) && scriptCase.name == lua_tostring(L, -1);
        lua_pop(L, 1);
        if (!found)
            lua_pop(L, 1);
    }
    ASSERT_TRUE(found) << "no case " << scriptCase.name;
    lua_rawgeti(L, -1, 2);
    // Removing the entry leaves list, handler, function, so -2 in the call below is the handler.
    lua_remove(L, -2);
    if (lua_pcall(L, 0, 0, -2) != 0)
        ADD_FAILURE() << lua_tostring(L, -1);
}

std::string CaseName(const testing::TestParamInfo<ScriptCase>& info) {
    // GoogleTest allows only letters, digits and underscores here, and names must be unique.
    // Script "a_test.lua" with case "b c" becomes "a_b_c"; cases differing only in punctuation
    // would clash.
    std::string name =
        info.param.script.substr(0, info.param.script.size() - std::string("_test.lua").size());
    name += "_" + info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, LuaScript, testing::ValuesIn(ListCases()), CaseName);

} // namespace
