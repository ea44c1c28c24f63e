#pragma once

#include "engine/script/LuaClassInfo.h"
#include "engine/script/LuaFileLookup.h"
#include "engine/script/LuaStateCore.h"

#include <array>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class LuaDelegate;
class LuaFunction;
class LuaRegistryObserver;
class LuaTable;
class LuaValue;

// Script-side value types; their metatables come from the run time's bootstrap script.
enum class LuaValueType { Vector2, Vector3, Vector4, Quaternion, Color, Rect, Ray, Bounds, Count };

// One script state: creation and closing, files through the script file lookup, references, the class
// registry used by the bindings and the delayed-release queue.
class LuaState {
public:
    // The bootstrap script, read through the lookup when the state starts.
    static constexpr std::string_view BootstrapFile = "EngineRuntime";

    // Creates the raw state on the calling thread; nothing is opened yet.
    explicit LuaState(std::shared_ptr<LuaFileLookup> lookup);
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // The main state: setting up (opening libraries, registering, starting) runs on it before any script.
    lua_State* L() const { return core->L; }
    // The thread to work on now (LuaStateCore::Current).
    lua_State* Current() const { return core->Current(); }
    const std::shared_ptr<LuaStateCore>& Core() const { return core; }
    LuaFileLookup& Lookup() const { return *lookup; }
    // The LuaState of a raw state or one of its threads.
    static LuaState& From(lua_State* L);

    // The standard libraries, the script-file loaders and the run time's own base types. Stack top 0 after.
    void OpenBaseLibs();
    // Calls a library's open function and leaves the stack as it was.
    void OpenLib(lua_CFunction open);
    // Calls `open` and stores its result in package.loaded[name].
    void OpenLibAs(lua_CFunction open, const char* name);

    // Turns a rooted folder into a search pattern appended to the lookup; throws for a relative folder.
    void AddSearchPath(std::string_view folder);
    // Moves every entry of package.path into the lookup and empties package.path.
    void MovePackagePathToLookup();
    // Runs the bootstrap script, then looks up the value types it defines.
    void Start();
    bool Started() const { return started; }

    // Runs a script file found through the lookup and returns its results. Running, calling and collecting
    // happen on the current thread.
    std::vector<LuaValue> DoFile(std::string_view fileName);
    std::vector<LuaValue> DoString(std::string_view chunk, std::string_view chunkName = "chunk");
    // A global function by dotted name ("Game.OnGameStart"), or none; a miss is logged when asked.
    std::optional<LuaFunction> GetFunction(std::string_view dottedName, bool logMiss = true);
    std::optional<LuaTable> GetTable(std::string_view dottedName);
    // Pushes the value at a dotted global path onto `L` (nil when a step is missing).
    static void PushPath(lua_State* L, std::string_view dottedName);

    // One full collection cycle.
    void Collect();
    // Releases the queued references; main thread only.
    void DrainReleases();
    size_t PendingReleases();

    // Class registry.
    LuaClassInfo& AddClass(const std::type_info& type);
    const LuaClassInfo* FindClass(const std::type_info& type) const;
    // Static libraries have no C++ type.
    LuaClassInfo& AddStaticLib();
    // Pushes the registered table of a class onto `L`.
    static void PushClassTable(lua_State* L, const LuaClassInfo& info) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, info.tableRef);
    }

    // The state's record of live script delegates, by id.
    int RememberDelegate(const std::shared_ptr<LuaDelegate>& d);
    std::shared_ptr<LuaDelegate> FindDelegate(int id);

    // Handlers that scripts added to one event, with the delegate each was made from.
    std::vector<std::pair<int, std::shared_ptr<LuaDelegate>>>& EventHandlers(const void* event) {
        return eventHandlers[event];
    }

    // Registry slots the bindings use.
    int CacheRef() const { return cacheRef; }
    int EqRef() const { return eqRef; }
    int StaticMetaRef() const { return staticMetaRef; }
    int MemberLookupRef(int i) const { return memberLookups[static_cast<size_t>(i)]; }
    int TracebackRef() const { return tracebackRef; }

    // Told of what registrars enter into this state from now on; null for none (not owned).
    void SetRegistryObserver(LuaRegistryObserver* observer) { registryObserver = observer; }
    LuaRegistryObserver* RegistryObserver() const { return registryObserver; }
    int EventProxyMetaRef() const { return eventProxyMetaRef; }
    int EventOpMetaRef() const { return eventOpMetaRef; }
    int DelegateRecordRef() const { return delegateRecordRef; }
    // The metatable of a value type, LUA_NOREF until the state started.
    int ValueTypeMetaRef(LuaValueType t) const { return valueTypeMeta[static_cast<size_t>(t)]; }

private:
    LuaRegistryObserver* registryObserver = nullptr;
    static void LoadChunk(lua_State* L, std::string_view bytes, std::string_view fileName);
    std::vector<LuaValue> RunLoaded(lua_State* L, int base);
    void InstallLoaders();
    int NewRef(lua_State* L);

    std::shared_ptr<LuaStateCore> core;
    std::shared_ptr<LuaFileLookup> lookup;
    std::unordered_map<std::type_index, std::unique_ptr<LuaClassInfo>> classes;
    std::vector<std::unique_ptr<LuaClassInfo>> staticLibs;
    int cacheRef = LUA_NOREF;
    int eqRef = LUA_NOREF;
    int staticMetaRef = LUA_NOREF;
    std::array<int, 5> memberLookups{};
    int tracebackRef = LUA_NOREF;
    int eventProxyMetaRef = LUA_NOREF;
    int eventOpMetaRef = LUA_NOREF;
    int delegateRecordRef = LUA_NOREF;
    std::array<int, static_cast<size_t>(LuaValueType::Count)> valueTypeMeta{};
    std::unordered_map<int, std::weak_ptr<LuaDelegate>> delegates;
    int nextDelegateId = 1;
    std::unordered_map<const void*, std::vector<std::pair<int, std::shared_ptr<LuaDelegate>>>> eventHandlers;
    bool started = false;
};

} // namespace Engine
