/*
 * Registers each case of the Lua files as a separate GoogleTest test and runs it in the state that
 * ScriptFixture provides. The names come from scanning the source text, so a file with a syntax
 * error still yields tests, which then fail on loading. The body loads the file, fetches the
 * function by name and calls it, then keeps stepping frames and calling continuations for as long
 * as the case returns them.
 */
#include "ScriptFixture.h"
#include "engine/core/PlayerLoop.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

// Runs the Lua-facing cases of tests/script_runtime/lua/*_cases.lua. Each file returns a table of cases
// written `T["name"] = function() ... end`; each case is its own test. A case may return a frame count
// and a function: the frames are stepped, then the function runs (for waits and per-frame beats).

namespace {

struct ScriptCase {
    std::string file;
    std::string name;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.file << ": " << c.name;
}

std::vector<ScriptCase> DiscoverCases() {
    std::vector<ScriptCase> cases;
    const std::filesystem::path dir = std::filesystem::path(SALTMARCH_TEST_DIR) / "script_runtime" / "lua";
    std::vector<std::filesystem::path> filesFound;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().ends_with("_cases.lua")) {
            filesFound.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order, so the files are sorted to keep the test order
    // stable.
    std::sort(filesFound.begin(), filesFound.end());
    // The pattern is tied to the line start and to double quotes; a case written in another form
    // would not be registered.
    const std::regex caseLine(R"re(^T\["([^"]+)"\]\s*=)re");
    for (const auto& path : filesFound) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, caseLine)) {
                cases.push_back({path.stem().string(), m[1]});
            }
        }
    }
    return cases;
}

class ScriptCases : public ScriptFixture, public ::testing::WithParamInterface<ScriptCase> {};

} // namespace

TEST_P(ScriptCases, Passes) {
    const ScriptCase& c = GetParam();
    lua_State* L = state->L();
    std::vector<Engine::LuaValue> loaded = state->DoFile(c.file);
    ASSERT_EQ(loaded.size(), 1u) << c.file << " returns its case table";
    ASSERT_NE(loaded[0].AsRef(), nullptr);
    loaded[0].AsRef()->Push(L);
    // A name found in the text may still be absent from the returned table, so the type is checked
    // before the function object is made.
    lua_getfield(L, -1, c.name.c_str());
    ASSERT_TRUE(lua_isfunction(L, -1)) << c.name;
    Engine::LuaFunction fn(L, -1);
    lua_pop(L, 2);
    std::vector<Engine::LuaValue> results;
    try {
        results = fn.CallValues({});
    } catch (const std::exception& e) {
        // Turns a script error into a test failure carrying its message, and FAIL leaves the body,
        // so no continuation runs afterwards.
        FAIL() << e.what();
    }
    // Returning 2 and a function steps two frames before the call. A count of 0 calls it at once,
    // and a result of any other shape ends the test.
    while (results.size() == 2 && results[0].AsNumber() != nullptr && results[1].AsRef() != nullptr) {
        for (int i = 0; i < static_cast<int>(*results[0].AsNumber()); ++i) {
            Engine::PlayerLoop::RunFrame();
        }
        Engine::LuaFunction next(results[1].AsRef()->Clone());
        try {
            results = next.CallValues({});
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lua, ScriptCases, ::testing::ValuesIn(DiscoverCases()),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) {
                             // The file name is part of the test name, so equal case names in two
                             // files stay distinct.
                             std::string name = info.param.file + "_" + info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });
