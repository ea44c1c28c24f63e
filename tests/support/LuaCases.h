#pragma once

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <lua.hpp>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

// Lua case scripts as GoogleTest cases. A script returns a table of cases, either keyed by name
// (`T["name"] = function() ... end`) or as a list of {name, function} entries (`cases.add("name", ...)`);
// cases are listed from those lines, so listing needs no script state. A case may return a frame count and
// a function: the frames are stepped, then the function runs, and so on.
class LuaCases {
public:
    struct Case {
        std::filesystem::path path;
        std::string file; // the script's stem, also its chunk name
        std::string name;

        friend void PrintTo(const Case& c, std::ostream* os) { *os << c.file << ": " << c.name; }
    };

    // The cases of the scripts in dir whose names end with suffix, in file order.
    static std::vector<Case> Find(const std::filesystem::path& dir, std::string_view suffix) {
        std::vector<std::filesystem::path> scripts;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().filename().string().ends_with(suffix)) {
                scripts.push_back(entry.path());
            }
        }
        std::sort(scripts.begin(), scripts.end());
        const std::regex caseLine(R"re(^(?:T\["([^"]+)"\]\s*=|cases\.add\("([^"]+)"))re");
        std::vector<Case> cases;
        for (const auto& path : scripts) {
            std::ifstream in(path);
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (std::regex_search(line, m, caseLine)) {
                    cases.push_back({path, path.stem().string(), m[1].matched ? m[1] : m[2]});
                }
            }
        }
        return cases;
    }

    // "<file>_<name>" with every other character than letters and digits as '_'.
    static std::string TestName(const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.file + "_" + info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    }

    // Loads the case's script in L and runs the case and its continuations, calling frame for each frame
    // stepped. Script errors fail the current test.
    static void Run(lua_State* L, const Case& c, const std::function<void()>& frame = {}) {
        const int top = lua_gettop(L);
        try {
            RunFrom(L, top, c, frame);
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.file << ": " << c.name << ": " << e.what();
        }
        lua_settop(L, top);
    }

private:
    static int Traceback(lua_State* L) {
        const char* message = lua_tostring(L, 1);
        luaL_traceback(L, L, message != nullptr ? message : "(error object is not a string)", 1);
        return 1;
    }

    static std::string ErrorText(lua_State* L) {
        const char* text = lua_tostring(L, -1);
        return text != nullptr ? text : "script error";
    }

    // Pushes the case function of the table on top, or nothing when there is no such case.
    static bool PushCase(lua_State* L, const std::string& name) {
        lua_getfield(L, -1, name.c_str());
        if (lua_isfunction(L, -1)) {
            return true;
        }
        lua_pop(L, 1);
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
            lua_rawgeti(L, -1, i);
            if (lua_istable(L, -1)) {
                lua_rawgeti(L, -1, 1);
                const bool named = lua_isstring(L, -1) && name == lua_tostring(L, -1);
                lua_pop(L, 1);
                if (named) {
                    lua_rawgeti(L, -1, 2);
                    lua_remove(L, -2);
                    if (lua_isfunction(L, -1)) {
                        return true;
                    }
                }
            }
            lua_pop(L, 1);
        }
        return false;
    }

    static void RunFrom(lua_State* L, int top, const Case& c, const std::function<void()>& frame) {
        std::ifstream in(c.path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(in.good() || in.eof()) << "cannot read " << c.path;
        const std::string chunkName = "@" + c.file;
        lua_pushcfunction(L, Traceback);
        if (luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str()) != 0 ||
            lua_pcall(L, 0, 1, top + 1) != 0) {
            FAIL() << ErrorText(L);
        }
        ASSERT_TRUE(lua_istable(L, -1)) << c.file << " returns its case table";
        ASSERT_TRUE(PushCase(L, c.name)) << c.file << " has no case " << c.name;
        lua_remove(L, -2);
        // The stack holds the traceback and the function to call next.
        while (true) {
            if (lua_pcall(L, 0, LUA_MULTRET, top + 1) != 0) {
                FAIL() << ErrorText(L);
            }
            if (lua_gettop(L) != top + 3 || lua_type(L, top + 2) != LUA_TNUMBER ||
                !lua_isfunction(L, top + 3)) {
                return;
            }
            const int frames = static_cast<int>(lua_tonumber(L, top + 2));
            const int next = luaL_ref(L, LUA_REGISTRYINDEX);
            lua_settop(L, top + 1);
            for (int i = 0; i < frames && frame; ++i) {
                frame();
            }
            lua_rawgeti(L, LUA_REGISTRYINDEX, next);
            luaL_unref(L, LUA_REGISTRYINDEX, next);
        }
    }
};
