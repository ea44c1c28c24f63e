#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/script/LuaLooper.h"
#include "engine/script/LuaValue.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Engine {
class AssetBundle;
class LuaState;
} // namespace Engine

namespace Quernkit {

// The one script state of the process: created on the main thread, its libraries and bindings filled on a
// worker thread while start-up goes on, then started by the Init routine.
class LuaModule {
public:
    static inline std::shared_ptr<LuaModule> Instance;
    // Enters the framework's bindings into a new state: the binding registry, which lies above the script
    // host, sets it once when start-up begins; without it a state gets the base libraries only.
    using Binder = void (*)(Engine::LuaState& state);
    static inline Binder binder = nullptr;

    LuaModule() = default;
    ~LuaModule();
    LuaModule(const LuaModule&) = delete;
    LuaModule& operator=(const LuaModule&) = delete;

    // Creates the state here and fills it inline or on a new worker thread; nothing when a state exists.
    void PreInit(bool inNewThread);
    // The worker's body: libraries, bindings, script waits, then the completion flag.
    void InitLua();
    void OpenLibs();
    void OpenCJson();
    // Step one: the script map and the wait for the worker; step two: paths, start, Main.lua, looper.
    Engine::Routine Init();
    void InitLuaBundle();
    void AddLuaBundle(std::string_view bundleName, Engine::AssetBundle* bundle, bool isNewest);
    void InitLuaPath();
    void StartMain();
    void StartLooper();
    std::vector<Engine::LuaValue> DoFile(std::string_view filename);
    bool HasLuaScript(std::string_view filename);
    // Calls a global function by dotted name; none when there is no such function.
    std::optional<std::vector<Engine::LuaValue>> CallFunction(std::string_view funcName,
                                                              const std::vector<Engine::LuaValue>& args);
    void LuaGC();
    // Joins the worker, destroys the looper and disposes the state.
    void Close();

    bool HasInitCompleted() const { return hasInitCompleted; }
    // True once Close has run, until a later PreInit.
    bool IsClosed() const { return closed; }
    // The completion flag read with acquire semantics.
    bool HasLuaBindDone() const;
    const std::shared_ptr<Engine::LuaState>& State() const { return lua; }
    Engine::LuaLooper* Looper() const { return loop.Get(); }

    static const std::string& LuaBundleFolder();
    static const std::string& LuaAssetPrefix();

private:
    // The state once the worker is done with it; throws before that or after Close.
    Engine::LuaState& Ready();

    std::shared_ptr<Engine::LuaState> lua;
    Engine::Ref<Engine::LuaLooper> loop;
    std::thread worker;
    // The frame in which the worker started.
    int workerFrame = -1;
    std::atomic<bool> hasLuaBindDone{false};
    // Written by the worker before it raises the flag.
    std::string bindError;
    bool hasInitCompleted = false;
    bool closed = false;
    static inline std::optional<std::string> _luaBundlePrefix;
    static inline std::optional<std::string> _luaAssetPrefix;
};

} // namespace Quernkit
