#pragma once

#include "engine/script/LuaBind.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaObjectTranslator.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaValue.h"
#include "foundation/LuaFileUtils.h"
#include "support/SuiteLayer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A started script state with the suite's bindings (its subsystem's and what lies below it) over a fresh
// loose-file lookup that searches the given folders, then the run time's content folder. `beforeStart` enters
// test functions into the state before it starts. Going away, it drops the state, then the lookup.
class BoundLuaState {
public:
    using Registration = std::function<void(Engine::LuaState&)>;

    explicit BoundLuaState(const std::vector<std::filesystem::path>& folders = {},
                           const Registration& beforeStart = {}) {
        if (auto old = LuaFileUtils::Instance()) {
            old->Dispose();
        }
        files = LuaFileUtils::Instance();
        files->BeZip = false;
        for (const auto& folder : folders) {
            files->AddSearchPath((folder / "?.lua").string(), false);
        }
        files->AddSearchPath(std::string(SALTMARCH_TEST_DIR) + "/../content/runtime/?.lua", false);
        state = std::make_shared<Engine::LuaState>(files);
        state->OpenBaseLibs();
        SuiteBindings::Bind(*state);
        if (beforeStart) {
            beforeStart(*state);
        }
        state->Start();
    }
    explicit BoundLuaState(const Registration& beforeStart) : BoundLuaState({}, beforeStart) {}
    ~BoundLuaState() {
        state.reset();
        files->Dispose();
    }
    BoundLuaState(const BoundLuaState&) = delete;
    BoundLuaState& operator=(const BoundLuaState&) = delete;

    // The shared scripts of tests/bindings/engine/script/runtime/lua.
    static std::filesystem::path ScriptRuntimeLua() {
        return std::filesystem::path(SALTMARCH_TEST_DIR) / "bindings" / "engine" / "script" / "runtime" /
               "lua";
    }

    // A registration entering the functions `add` declares as the static library "Probe".
    static Registration Probe(std::function<void(Engine::LuaRegistrar&)> add) {
        return [add = std::move(add)](Engine::LuaState& state) {
            Engine::LuaRegistrar r(state);
            r.BeginModule("");
            r.BeginStaticLib("Probe");
            add(r);
            r.EndStaticLib();
            r.EndModule();
        };
    }

    Engine::LuaState& State() const { return *state; }
    const std::shared_ptr<Engine::LuaState>& Shared() const { return state; }
    LuaFileUtils& Files() const { return *files; }
    lua_State* L() const { return state->L(); }

    // Runs a chunk; its first result as text, or empty text when that is not a string.
    std::string Lua(const std::string& chunk) const {
        const auto values = state->DoString(chunk);
        const std::string* text = values.empty() ? nullptr : values[0].AsString();
        return text != nullptr ? *text : "";
    }

    // The error text of a chunk that must fail, or "no error".
    std::string Error(const std::string& chunk) const {
        try {
            state->DoString(chunk);
        } catch (const Engine::LuaException& e) {
            return e.what();
        }
        return "no error";
    }

    // Makes an engine object known to scripts as the global `name`.
    // The calls a script recorded in its global list `calls` since the last read, comma separated; the list
    // starts over.
    std::string Calls() const { return Lua("local s = table.concat(calls, ','); calls = {}; return s"); }

    template <class T> void SetGlobal(const char* name, T* obj) const {
        Engine::LuaPushEngine<T>(state->L(), obj);
        lua_setglobal(state->L(), name);
    }

private:
    std::shared_ptr<LuaFileUtils> files;
    std::shared_ptr<Engine::LuaState> state;
};
