/*
 * Owns one Lua state from creation to closing and gives C++ the means to load, run and look up
 * script code in it. The order is constructor, OpenBaseLibs, registration, then Start, which runs
 * the bootstrap script and fetches the value-type metatables. Script text comes from the file
 * lookup, for C++ calls as well as for the script's own require and dofile, and chunks started
 * from C++ run in RunLoaded. Long-lived script values are held as integer references in the Lua
 * registry; releases queued in the shared core wait there until DrainReleases.
 */
#include "engine/script/LuaState.h"

#include "engine/core/Log.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaEventOp.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaValue.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

// Address used as the registry key of the owning LuaState.
char stateKey;

// Must stay in the order of LuaValueType, because Start uses the position as the enum value: index
// 1 is Vector3.
constexpr const char* valueTypeNames[] = {"Engine.Vector2",    "Engine.Vector3", "Engine.Vector4",
                                          "Engine.Quaternion", "Engine.Color",   "Engine.Rect",
                                          "Engine.Ray",        "Engine.Bounds"};

// Message handler for protected calls: it runs before the stack unwinds, so the failing frames can
// still be listed. An error value that is not text or a number is reported by its type name, such
// as "table".
int Traceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (msg == nullptr) {
        msg = luaL_typename(L, 1);
    }
    // An error raised again on its way out keeps the one traceback it has.
    if (std::strstr(msg, "\nstack traceback:") != nullptr) {
        lua_pushstring(L, msg);
        return 1;
    }
    // Level 1 leaves this handler itself out of the listing.
    luaL_traceback(L, L, msg, 1);
    return 1;
}

bool IsRooted(std::string_view path) {
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
           (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])));
}

// The `require` searcher: module name with '.' as '/', read through the lookup.
int LookupLoader(lua_State* L) {
    // "game.ui.Main" is read as "game/ui/Main", and its chunk is named "@game/ui/Main"; the '@'
    // makes Lua show the rest as a file name in messages.
    std::string name = luaL_checkstring(L, 1);
    std::replace(name.begin(), name.end(), '.', '/');
    LuaState& state = LuaState::From(L);
    std::optional<std::string> bytes;
    std::string miss;
    bool failed = false;
    try {
        bytes = state.Lookup().ReadFile(name);
        if (!bytes) {
            miss = state.Lookup().FindFileError(name);
        }
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
        // The error is only noted here and raised after the handler has ended, so lua_error does
        // not leave from inside a live catch block.
        failed = true;
    }
    if (failed) {
        return lua_error(L);
    }
    if (!bytes) {
        // Returning a string instead of raising lets `require` try its other searchers and join
        // the texts into its final message.
        lua_pushlstring(L, miss.data(), miss.size());
        return 1;
    }
    std::string chunkName = "@" + name;
    if (luaL_loadbuffer(L, bytes->data(), bytes->size(), chunkName.c_str()) != 0) {
        return luaL_error(L, "error loading module '%s':\n\t%s", lua_tostring(L, 1), lua_tostring(L, -1));
    }
    return 1;
}

// Global dofile through the lookup.
int LookupDoFile(lua_State* L) {
    // The name goes to the lookup as given; dots are not turned into slashes as they are for
    // `require`.
    std::string name = luaL_checkstring(L, 1);
    LuaState& state = LuaState::From(L);
    std::optional<std::string> bytes;
    bool failed = false;
    try {
        bytes = state.Lookup().ReadFile(name);
        if (!bytes) {
            std::string msg =
                "cannot open " + name + ": No such file or directory" + state.Lookup().FindFileError(name);
            lua_pushlstring(L, msg.data(), msg.size());
            failed = true;
        }
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
        failed = true;
    }
    if (failed) {
        return lua_error(L);
    }
    std::string chunkName = "@" + name;
    // Taken before the chunk is pushed. With the name in slot 1, top is 1; the call replaces the
    // chunk with its results, so two results make the height 3 and 3 - 1 = 2 is returned.
    int top = lua_gettop(L);
    if (luaL_loadbuffer(L, bytes->data(), bytes->size(), chunkName.c_str()) != 0) {
        return lua_error(L);
    }
    // The compiled chunk no longer needs the source, so the text is freed before a script that may
    // run long.
    bytes.reset();
    // An unprotected call: an error in the file passes on to whoever called dofile.
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - top;
}

} // namespace

LuaState::LuaState(std::shared_ptr<LuaFileLookup> fileLookup)
    : core(std::make_shared<LuaStateCore>()), lookup(std::move(fileLookup)) {
    // The array starts as zeros, which would not compare equal to LUA_NOREF, the mark for a type
    // without a metatable.
    valueTypeMeta.fill(LUA_NOREF);
    core->L = luaL_newstate();
    if (core->L == nullptr) {
        throw LuaException("cannot create the script state");
    }
    // Files this object under the address of stateKey, where From finds it again. The address is
    // unique in the process, so it cannot clash with a string key or a luaL_ref number.
    lua_pushlightuserdata(core->L, &stateKey);
    lua_pushlightuserdata(core->L, this);
    lua_rawset(core->L, LUA_REGISTRYINDEX);
    lua_pushcfunction(core->L, &Traceback);
    tracebackRef = NewRef(core->L);
    core->tracebackRef = tracebackRef;
}

LuaState::~LuaState() {
    // Kept in a local because core->L is cleared before the close.
    lua_State* L = core->L;
    // References released while the state closes (by collected objects) become no-ops.
    core->L = nullptr;
    lua_close(L);
    // The queued references belonged to the registry that has just gone, so they are dropped
    // without luaL_unref. The lock is needed because the core is shared and can outlive this
    // object.
    std::lock_guard lock(core->pendingMutex);
    core->pending.clear();
}

// Works from a coroutine too, since all threads of a state share one registry. `L` must belong to
// a state made by LuaState, as the result is dereferenced without a test.
LuaState& LuaState::From(lua_State* L) {
    lua_pushlightuserdata(L, &stateKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* state = static_cast<LuaState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *state;
}

// Pops the value on top of the stack and returns its registry number, so callers push first and
// need no pop afterwards.
int LuaState::NewRef(lua_State* L) {
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void LuaState::OpenBaseLibs() {
    lua_State* L = core->L;
    luaL_openlibs(L);

    // Identity cache: weak values, so a userdata lives only while the script holds it.
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    cacheRef = NewRef(L);

    // One closure for every engine class: the script compares __eq metamethods by identity.
    lua_pushcfunction(L, &LuaObjectTranslator::Eq);
    eqRef = NewRef(L);

    // Must come before the static metatable below, which takes entries 2 and 3 as its __index and
    // __newindex.
    LuaRegistrar::CreateMemberLookups(L, memberLookups.data());
    lua_newtable(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, memberLookups[2]);
    lua_setfield(L, -2, "__index");
    lua_rawgeti(L, LUA_REGISTRYINDEX, memberLookups[3]);
    lua_setfield(L, -2, "__newindex");
    staticMetaRef = NewRef(L);

    LuaEventOp::CreateMetatables(L);
    // NewRef takes from the top, so these two lines must keep this order: the operation metatable
    // lies above the proxy metatable.
    eventOpMetaRef = NewRef(L);
    eventProxyMetaRef = NewRef(L);

    // Live script delegates by function (weak keys).
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    delegateRecordRef = NewRef(L);

    InstallLoaders();
    LuaRegistrar(*this).RegisterBaseTypes();
    // Clears the whole stack, so this must not be called while the caller still keeps values on
    // it.
    lua_settop(L, 0);
}

// Needs the package table, so it runs after luaL_openlibs.
void LuaState::InstallLoaders() {
    lua_State* L = core->L;
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    lua_pushcfunction(L, &LookupLoader);
    // Slot 2 is where Lua keeps its own searcher for script files. Replacing it leaves slot 1,
    // package.preload, to be asked first.
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);
    lua_pushcfunction(L, &LookupDoFile);
    lua_setglobal(L, "dofile");
}

void LuaState::OpenLib(lua_CFunction open) {
    lua_State* L = core->L;
    int top = lua_gettop(L);
    lua_pushcfunction(L, open);
    if (lua_pcall(L, 0, 0, 0) != 0) {
        // The message is copied into the exception before the stack is cut, because Lua may free
        // the string once nothing refers to it.
        LuaException error(lua_tostring(L, -1));
        lua_settop(L, top);
        throw error;
    }
    lua_settop(L, top);
}

void LuaState::OpenLibAs(lua_CFunction open, const char* name) {
    lua_State* L = core->L;
    int top = lua_gettop(L);
    // The registry field _LOADED is the same table as package.loaded, so `require` finds the
    // library under `name`.
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushcfunction(L, open);
    // Asks for exactly one result: an open function that returns nothing yields nil, and the entry
    // stays empty.
    if (lua_pcall(L, 0, 1, 0) != 0) {
        LuaException error(lua_tostring(L, -1));
        lua_settop(L, top);
        throw error;
    }
    lua_setfield(L, -2, name);
    lua_settop(L, top);
}

// "C:\Game\Lua" becomes "C:/Game/Lua/?.lua". The rooted test also refuses an empty folder, which
// back() below relies on.
void LuaState::AddSearchPath(std::string_view folder) {
    if (!IsRooted(folder)) {
        throw LuaException(std::string(folder) + " is not a full path");
    }
    std::string pattern(folder);
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    if (pattern.back() != '/') {
        pattern += '/';
    }
    pattern += "?.lua";
    lookup->AddSearchPath(pattern, false);
}

void LuaState::MovePackagePathToLookup() {
    lua_State* L = core->L;
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    std::string path = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    size_t start = 0;
    // Splits at ';' and skips empty parts: "./?.lua;;/x/?.lua" gives two patterns. The last part
    // has no ';' after it and ends the loop.
    while (start <= path.size()) {
        size_t end = path.find(';', start);
        std::string entry = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!entry.empty()) {
            std::replace(entry.begin(), entry.end(), '\\', '/');
            lookup->AddSearchPath(entry, false);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    lua_pushstring(L, "");
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
}

// If the bootstrap script fails, DoFile throws and the state stays marked as not started. Value
// types pushed before the loop below has run get no metatable.
void LuaState::Start() {
    DoFile(BootstrapFile);
    lua_State* L = core->L;
    for (size_t i = 0; i < valueTypeMeta.size(); ++i) {
        PushPath(L, valueTypeNames[i]);
        if (lua_istable(L, -1)) {
            valueTypeMeta[i] = NewRef(L);
        } else {
            // The script does not define this type: its slot stays LUA_NOREF and its values go out
            // as plain tables.
            lua_pop(L, 1);
        }
    }
    started = true;
}

void LuaState::LoadChunk(lua_State* L, std::string_view bytes, std::string_view fileName) {
    std::string chunkName = std::string(fileName).insert(0, 1, '@');
    if (luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str()) != 0) {
        LuaException error(lua_tostring(L, -1));
        lua_pop(L, 1);
        throw error;
    }
}

// Expects the compiled chunk at top + 1 with nothing above it, and puts the stack back to `top` on
// success and on failure alike.
std::vector<LuaValue> LuaState::RunLoaded(lua_State* L, int top) {
    if (LuaCallScope::TooDeep()) {
        lua_settop(L, top);
        throw LuaException(LuaCallScope::kTooDeepMessage);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, tracebackRef);
    // Slides the handler under the chunk: with top 0 the handler is in slot 1 and the chunk in 2.
    // The call replaces the chunk with its results, so they start at top + 2.
    lua_insert(L, top + 1);
    if (lua_pcall(L, 0, LUA_MULTRET, top + 1) != 0) {
        LuaException error(lua_tostring(L, -1));
        lua_settop(L, top);
        throw error;
    }
    std::vector<LuaValue> results;
    for (int i = top + 2; i <= lua_gettop(L); ++i) {
        results.push_back(LuaValue::From(L, i));
    }
    lua_settop(L, top);
    return results;
}

std::vector<LuaValue> LuaState::DoFile(std::string_view fileName) {
    // Read before the stack is touched, so a missing file throws with nothing to undo.
    std::optional<std::string> bytes = lookup->ReadFile(fileName);
    if (!bytes) {
        throw LuaException("cannot open " + std::string(fileName) + ": No such file or directory" +
                           lookup->FindFileError(fileName));
    }
    lua_State* L = Current();
    int top = lua_gettop(L);
    LoadChunk(L, *bytes, fileName);
    return RunLoaded(L, top);
}

std::vector<LuaValue> LuaState::DoString(std::string_view chunk, std::string_view chunkName) {
    lua_State* L = Current();
    int top = lua_gettop(L);
    // The chunk name is passed without '@', so Lua quotes it in messages as [string "chunk"]
    // rather than as a file.
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), std::string(chunkName).c_str()) != 0) {
        LuaException error(lua_tostring(L, -1));
        lua_settop(L, top);
        throw error;
    }
    return RunLoaded(L, top);
}

// Leaves exactly one value on the stack. "Game.OnGameStart" goes from the globals to Game to its
// OnGameStart; if Game is neither a table nor a userdata, the result is nil.
void LuaState::PushPath(lua_State* L, std::string_view dottedName) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    while (true) {
        size_t dot = dottedName.find('.', start);
        std::string_view part = dottedName.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (!lua_istable(L, -1) && !lua_isuserdata(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_pushlstring(L, part.data(), part.size());
        // Honours metamethods, so a lookup may run script code and can raise an error.
        lua_gettable(L, -2);
        // Drops the parent, so only the current step stays on the stack.
        lua_remove(L, -2);
        if (dot == std::string_view::npos) {
            return;
        }
        start = dot + 1;
    }
}

std::optional<LuaFunction> LuaState::GetFunction(std::string_view dottedName, bool logMiss) {
    lua_State* L = Current();
    PushPath(L, dottedName);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        if (logMiss) {
            Log::Warning("Lua function " + std::string(dottedName) + " not exists");
        }
        return std::nullopt;
    }
    LuaFunction f(L, -1);
    lua_pop(L, 1);
    return f;
}

std::optional<LuaTable> LuaState::GetTable(std::string_view dottedName) {
    lua_State* L = Current();
    PushPath(L, dottedName);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return std::nullopt;
    }
    LuaTable t(L, -1);
    lua_pop(L, 1);
    return t;
}

void LuaState::Collect() {
    // Released first, so that objects held only by queued references can go in this same cycle.
    DrainReleases();
    lua_gc(Current(), LUA_GCCOLLECT, 0);
}

void LuaState::DrainReleases() {
    std::vector<int> refs;
    {
        std::lock_guard lock(core->pendingMutex);
        // Takes the whole queue under the lock and releases it outside, so other threads wait only
        // for the swap. References queued meanwhile stay for the next drain.
        refs.swap(core->pending);
    }
    lua_State* L = Current();
    for (int ref : refs) {
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
    }
}

size_t LuaState::PendingReleases() {
    std::lock_guard lock(core->pendingMutex);
    return core->pending.size();
}

// Asking again for a type returns its existing record. Records are allocated one by one, so
// references to them stay valid when the map grows.
LuaClassInfo& LuaState::AddClass(const std::type_info& type) {
    auto& slot = classes[std::type_index(type)];
    if (!slot) {
        slot = std::make_unique<LuaClassInfo>();
        slot->type = &type;
    }
    return *slot;
}

const LuaClassInfo* LuaState::FindClass(const std::type_info& type) const {
    auto it = classes.find(std::type_index(type));
    return it != classes.end() ? it->second.get() : nullptr;
}

int LuaState::RememberDelegate(const std::shared_ptr<LuaDelegate>& d) {
    // Now and then clears out dead entries: at 128, 192 and so on, not at 64 itself, so the map
    // does not keep growing with expired delegates.
    if (delegates.size() > 64 && delegates.size() % 64 == 0) {
        std::erase_if(delegates, [](const auto& p) { return p.second.expired(); });
    }
    // Stored as a weak pointer, so this record does not keep the delegate alive.
    delegates[nextDelegateId] = d;
    return nextDelegateId++;
}

// Gives null both for an unknown id and for a delegate that has since been destroyed.
std::shared_ptr<LuaDelegate> LuaState::FindDelegate(int id) {
    auto it = delegates.find(id);
    return it != delegates.end() ? it->second.lock() : nullptr;
}

// Adds a new record on each call. These records stand apart from the class map, so FindClass does
// not search them; void marks the lack of a C++ type.
LuaClassInfo& LuaState::AddStaticLib() {
    staticLibs.push_back(std::make_unique<LuaClassInfo>());
    staticLibs.back()->type = &typeid(void);
    return *staticLibs.back();
}

} // namespace Engine
