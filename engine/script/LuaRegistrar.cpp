/*
 * Builds the Lua tables through which scripts reach C++ classes, enumerations and functions, with
 * the Lua stack as working state. A Begin call leaves its table on top of the stack until the
 * matching End pops it, and members are written into whatever table is on top, so registration
 * calls must leave the stack level as they found it. Opening a class fills its numbered slots,
 * member calls add closures to them, and closing it runs the Lua `close` function, which merges
 * inherited members. The module list and `current` mirror the stack and supply the names. An
 * observer, if the state has one, is told of registrations as they happen.
 */
#include "engine/script/LuaRegistrar.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaObjectTranslator.h"
#include "engine/script/LuaRegistryObserver.h"
#include "engine/script/LuaRoutine.h"
#include "engine/script/LuaSignatures.h"
#include "engine/script/NumberCast.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

// Sets t[key] = top value (popped) without metamethods; `t` is at `tableIndex` (absolute).
void RawSetTop(lua_State* L, int tableIndex, std::string_view key) {
    // lua_rawset wants the key below the value, but the value is already pushed, so the two are
    // swapped. The index must be absolute because pushing the key would shift a relative one.
    lua_pushlstring(L, key.data(), key.size());
    lua_insert(L, -2);
    lua_rawset(L, tableIndex);
}

int EnumGetter(lua_State* L) {
    // The upvalue numbers follow the order in which EnumValue pushes them: two names, the class
    // info, then the number. Both places must change together.
    auto* info = static_cast<const LuaClassInfo*>(lua_touserdata(L, lua_upvalueindex(3)));
    LuaObjectTranslator::PushEnum(L, *info, static_cast<int>(lua_tointeger(L, lua_upvalueindex(4))));
    return 1;
}

int IntToEnum(lua_State* L) {
    auto* info = static_cast<const LuaClassInfo*>(lua_touserdata(L, lua_upvalueindex(3)));
    // Testing lua_type turns away numeric strings such as "3", which lua_isnumber would accept.
    if (lua_type(L, 1) != LUA_TNUMBER) {
        return luaL_error(L, "%s expects a number", lua_tostring(L, lua_upvalueindex(1)));
    }
    LuaObjectTranslator::PushEnum(L, *info, NumberCast::ToInteger<int>(lua_tonumber(L, 1)));
    return 1;
}

int EnumToInt(lua_State* L) {
    LuaEnumValue* v = LuaObjectTranslator::ToEnum(L, 1);
    if (v == nullptr) {
        return luaL_error(L, "%s expects an enumeration value", lua_tostring(L, lua_upvalueindex(1)));
    }
    lua_pushinteger(L, v->value);
    return 1;
}

} // namespace

// Each call adds exactly one table to the stack. With "A" open, BeginModule("B") pushes a second
// copy of A, looks up B in it and removes the copy, leaving A and B. A table already stored under
// the name is reused, so a module can be reopened and extended; a value of another type is
// replaced by a new table.
void LuaRegistrar::BeginModule(std::string_view name) {
    if (name.empty()) {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    } else {
        if (modules.empty()) {
            lua_pushvalue(L, LUA_GLOBALSINDEX);
        } else {
            lua_pushvalue(L, -1);
        }
        lua_pushlstring(L, name.data(), name.size());
        lua_rawget(L, -2);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, name.data(), name.size());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        lua_remove(L, -2);
    }
    modules.emplace_back(name);
    if (LuaRegistryObserver* o = state.RegistryObserver()) {
        o->BeginModule(name);
    }
}

void LuaRegistrar::EndModule() {
    if (LuaRegistryObserver* o = state.RegistryObserver()) {
        o->EndModule();
    }
    modules.pop_back();
    lua_pop(L, 1);
}

// The global module has an empty name and adds nothing: modules "", "A" and "B" give "A.B.", with
// the trailing dot ready for a member or class name.
std::string LuaRegistrar::Prefix() const {
    std::string prefix;
    for (const std::string& m : modules) {
        if (!m.empty()) {
            prefix += m;
            prefix += '.';
        }
    }
    return prefix;
}

void LuaRegistrar::OpenClass(LuaClassInfo& info, std::string_view name) {
    info.name = name;
    info.fullName = Prefix() + std::string(name);
    lua_newtable(L);
    int c = lua_gettop(L);
    lua_pushlightuserdata(L, &info);
    lua_rawseti(L, c, LuaClassInfo::InfoSlot);
    if (info.kind == LuaClassInfo::Kind::StaticLib) {
        lua_newtable(L);
        lua_rawseti(L, c, LuaClassInfo::GetSlot);
        lua_newtable(L);
        lua_rawseti(L, c, LuaClassInfo::SetSlot);
    } else {
        // These shared lookups serve the class only while it is open; `close` later overwrites
        // both fields with functions made for this class.
        lua_rawgeti(L, LUA_REGISTRYINDEX, state.MemberLookupRef(0));
        RawSetTop(L, c, "__index");
        lua_rawgeti(L, LUA_REGISTRYINDEX, state.MemberLookupRef(1));
        RawSetTop(L, c, "__newindex");
        lua_pushcfunction(L, &LuaObjectTranslator::Gc);
        RawSetTop(L, c, "__gc");
        lua_pushcfunction(L, &LuaObjectTranslator::ToString);
        RawSetTop(L, c, "__tostring");
        if (info.kind == LuaClassInfo::Kind::EngineObject) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, state.EqRef());
            RawSetTop(L, c, "__eq");
        }
        lua_newtable(L);
        lua_rawseti(L, c, LuaClassInfo::GetSlot);
        lua_newtable(L);
        lua_rawseti(L, c, LuaClassInfo::SetSlot);
        // For a class opened before its base this is null, and the slot stays empty until
        // LinkAwaitingClasses fills it.
        if (info.base != nullptr) {
            LuaState::PushClassTable(L, *info.base);
            lua_rawseti(L, c, LuaClassInfo::BaseSlot);
        }
        if (info.kind == LuaClassInfo::Kind::Enum) {
            lua_newtable(L);
            lua_rawseti(L, c, LuaClassInfo::ValuesSlot);
            lua_newtable(L);
            lua_rawseti(L, c, LuaClassInfo::NamesSlot);
        }
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, state.StaticMetaRef());
    lua_setmetatable(L, c);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, c);
    // The slot below the class table holds the enclosing module's table, so a module must be open
    // before a class is.
    lua_rawset(L, c - 1);
    lua_pushvalue(L, c);
    info.tableRef = luaL_ref(L, LUA_REGISTRYINDEX);
    current = &info;
    if (LuaRegistryObserver* o = state.RegistryObserver()) {
        o->BeginClass(info, info.base);
    }
    // This comes after `current` is set because PushNames takes the class's full name from it.
    // IntToEnum needs the class info as a third upvalue; EnumToInt reads the number from its
    // argument and needs only the names.
    if (info.kind == LuaClassInfo::Kind::Enum) {
        PushNames("IntToEnum");
        lua_pushlightuserdata(L, &info);
        lua_pushcclosure(L, &IntToEnum, 3);
        RawSetTop(L, c, "IntToEnum");
        PushNames("ToInt");
        lua_pushcclosure(L, &EnumToInt, 2);
        RawSetTop(L, c, "ToInt");
    }
}

// Flattens the class once its members are in, then pops its table. If a base has method `f` and
// getter `x`, a derived class closed after it gets both in its own tables, so reading either takes
// one table access instead of a walk. Static libraries skip this, as they have no objects and no
// base. Waiting classes are linked last because their flattening copies from this class's finished
// tables.
void LuaRegistrar::CloseClass() {
    if (LuaRegistryObserver* o = state.RegistryObserver()) {
        o->EndClass();
    }
    lua_rawgeti(L, -1, LuaClassInfo::InfoSlot);
    auto* info = static_cast<LuaClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (info != nullptr && info->kind != LuaClassInfo::Kind::StaticLib) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, state.MemberLookupRef(kCloseLookup));
        lua_pushvalue(L, -2);
        lua_call(L, 1, 0);
        LinkAwaitingClasses(*info);
    }
    lua_pop(L, 1);
    current = nullptr;
}

// Each waiting class was already closed without its base, so `close` runs on it again, now with
// the base slot set. Classes derived from it in turn are not flattened again; they find the new
// members by walking the base chain.
void LuaRegistrar::LinkAwaitingClasses(LuaClassInfo& base) {
    const int b = lua_gettop(L);
    for (auto it = awaitingBase.begin(); it != awaitingBase.end();) {
        // Compared by value, since one type may have several type_info objects. The iterator
        // advances here or through erase, never in the loop header, so that no entry is skipped
        // after a removal.
        if (*it->first != *base.type) {
            ++it;
            continue;
        }
        LuaClassInfo& derived = *it->second;
        it = awaitingBase.erase(it);
        derived.base = &base;
        LuaState::PushClassTable(L, derived);
        lua_pushvalue(L, b);
        lua_rawseti(L, -2, LuaClassInfo::BaseSlot);
        lua_rawgeti(L, LUA_REGISTRYINDEX, state.MemberLookupRef(kCloseLookup));
        lua_pushvalue(L, -2);
        lua_call(L, 1, 0);
        lua_pop(L, 1);
    }
}

void LuaRegistrar::BeginStaticLib(std::string_view name) {
    LuaClassInfo& info = state.AddStaticLib();
    info.kind = LuaClassInfo::Kind::StaticLib;
    OpenClass(info, name);
}

// Pushes the full name first and the short one second, and the functions' error texts rely on that
// order. In class "Engine.Object", member "name" gives "Engine.Object.name" and "name"; with no
// class open, the module prefix is used instead.
void LuaRegistrar::PushNames(std::string_view member) {
    std::string full = (current != nullptr ? current->fullName + "." : Prefix()) + std::string(member);
    lua_pushlstring(L, full.data(), full.size());
    lua_pushlstring(L, member.data(), member.size());
}

bool LuaRegistrar::IsCurrentClassOrBase(const std::type_info& type) const {
    if (current == nullptr || current->kind == LuaClassInfo::Kind::StaticLib) {
        return false;
    }
    for (const LuaClassInfo* c = current; c != nullptr; c = c->base) {
        if (*c->type == type) {
            return true;
        }
    }
    // A class opened before its base has a null `base`, so the type it declared is looked up among
    // the waiting entries. Only that direct base can match here, as nothing further up is known
    // yet.
    for (const auto& [base, derived] : awaitingBase) {
        if (derived == current && *base == type) {
            return true;
        }
    }
    return false;
}

bool LuaRegistrar::IsMethodOfFirstArgument(lua_CFunction fn) const {
    const std::vector<LuaSignatures::Call>* calls = LuaSignatures::Find(fn);
    if (calls == nullptr) {
        return false;
    }
    // One matching overload is enough, so a function with several call forms counts as a method if
    // any of them takes this class or a base as its object.
    for (const LuaSignatures::Call& call : *calls) {
        if (call.object != nullptr && IsCurrentClassOrBase(*call.object)) {
            return true;
        }
    }
    return false;
}

namespace {

// The registry key of the compiled makers of twin stubs, by argument types.
const char kTwinStubs = 0;

// lua_dump delivers the bytecode in pieces, so each is appended; returning 0 tells it to go on.
int AppendChunk(lua_State*, const void* bytes, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
    return 0;
}

} // namespace

// A registry table keeps one compiled maker per `types` string, so the source is built and parsed
// once for each combination. For "ns" the stub names its arguments a1 and a2 and tests for a count
// of 2, a number and then a string. The count is tested with select because missing and nil
// arguments look alike in a1 and a2. `types` must name at least one argument, or the `local` line
// does not parse.
void LuaRegistrar::PushTwinStub(lua_State* L, std::string_view types) {
    lua_pushlightuserdata(L, const_cast<char*>(&kTwinStubs));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlightuserdata(L, const_cast<char*>(&kTwinStubs));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_pushlstring(L, types.data(), types.size());
    lua_rawget(L, -2);
    if (lua_type(L, -1) != LUA_TSTRING) {
        lua_pop(L, 1);
        // (checked, unchecked) -> function(...) that calls unchecked(a1, ..., an) for exactly n arguments
        // of the types.
        std::string names;
        std::string tests;
        for (std::size_t i = 0; i < types.size(); ++i) {
            std::string a = std::to_string(i + 1).insert(0, 1, 'a');
            if (i > 0) {
                names += ", ";
            }
            names += a;
            tests += " and type(" + a + (types[i] == 's' ? ") == 'string'" : ") == 'number'");
        }
        std::string source = "local type, select = type, select\nreturn function(checked, unchecked)\n"
                             "return function(...)\nlocal " +
                             names + " = ...\nif select('#', ...) == " + std::to_string(types.size()) +
                             tests + " then return unchecked(" + names +
                             ") end\nreturn checked(...)\nend\nend";
        if (luaL_loadbuffer(L, source.data(), source.size(), kMemberLookupsChunk) != 0) {
            throw LuaException(lua_tostring(L, -1));
        }
        std::string compiled;
        lua_dump(L, &AppendChunk, &compiled);
        lua_pop(L, 1);
        lua_pushlstring(L, compiled.data(), compiled.size());
        lua_pushlstring(L, types.data(), types.size());
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    // The cache and the compiled maker are on the stack; the maker loaded from it replaces both.
    size_t size = 0;
    // Bytecode may contain zero bytes, so its length travels with it. The pointer belongs to the
    // string on the stack, which therefore stays there until loading is done.
    const char* compiled = lua_tolstring(L, -1, &size);
    if (luaL_loadbuffer(L, compiled, size, kMemberLookupsChunk) != 0) {
        throw LuaException(lua_tostring(L, -1));
    }
    lua_call(L, 0, 1);
    // The stack holds the cache, the bytecode and the maker. The maker moves into the cache's
    // place and the bytecode is popped, so the caller sees one new value.
    lua_replace(L, -3);
    lua_pop(L, 1);
}

void LuaRegistrar::Function(std::string_view name, lua_CFunction fn) {
    if (LuaRegistryObserver* o = state.RegistryObserver()) {
        o->Member(name, LuaRegistryObserver::MemberKind::Function, fn, false);
    }
    int c = lua_gettop(L);
    PushNames(name);
    int upvalues = 2;
    if (IsMethodOfFirstArgument(fn)) {
        lua_pushboolean(L, 1);
        upvalues = LuaBindDetail::kMethodOfFirstArgument;
    }
    lua_pushcclosure(L, fn, upvalues);
    // The stub takes the place of the plain closure. Calls whose argument count and types match
    // exactly go to `unchecked`, and all others reach the checked function. lua_insert puts the
    // maker below the checked closure, so that the two closures become its arguments in the order
    // it expects.
    if (const LuaSignatures::ArgumentTwin* twin = LuaSignatures::FindArgumentTwin(fn)) {
        PushTwinStub(L, twin->types);
        lua_insert(L, -2);
        PushNames(name);
        lua_pushcclosure(L, twin->unchecked, 2);
        lua_call(L, 2, 1);
    }
    RawSetTop(L, c, name);
}

void LuaRegistrar::Var(std::string_view name, lua_CFunction get, lua_CFunction set) {
    if (LuaRegistryObserver* o = state.RegistryObserver(); o != nullptr && !inEvent) {
        o->Member(name, LuaRegistryObserver::MemberKind::Property, get, set != nullptr);
    }
    SetAccessors(name, get, set, nullptr);
}

// A null function leaves no entry. Assigning to a member without a setter therefore goes on to the
// base classes: a base's setter of the same name takes the value, and with none the script gets
// the "does not exist" error.
void LuaRegistrar::SetAccessors(std::string_view name, lua_CFunction get, lua_CFunction set,
                                const ComponentFieldAccess* field) {
    int c = lua_gettop(L);
    for (auto [slot, fn] :
         {std::pair{int(LuaClassInfo::GetSlot), get}, std::pair{int(LuaClassInfo::SetSlot), set}}) {
        if (fn != nullptr) {
            lua_rawgeti(L, c, slot);
            PushNames(name);
            int upvalues = 2;
            if (field != nullptr) {
                // These must follow the two names, because accessors find upvalues by number. The
                // constant is the position of the last one, so it also serves as the count.
                lua_pushlightuserdata(L, const_cast<ComponentFieldAccess*>(field));
                lua_pushlightuserdata(L, current);
                upvalues = LuaBindDetail::kFieldClassUpvalue;
            }
            lua_pushcclosure(L, fn, upvalues);
            RawSetTop(L, lua_gettop(L) - 1, name);
            lua_pop(L, 1);
        }
    }
}

void LuaRegistrar::Field(std::string_view name) {
    const ComponentFieldAccess* field =
        current != nullptr ? ComponentFieldAccess::Find(*current->type, name) : nullptr;
    const std::string where = (current != nullptr ? current->fullName : Prefix()) + "." + std::string(name);
    // Also reached when no class is open. Both checks run before the observer is told or anything
    // is pushed, so a failed call leaves no half-registered member.
    if (field == nullptr) {
        throw std::logic_error(where + ": the class registers no template field of that name");
    }
    const LuaFieldTypes::Accessors* accessors = LuaFieldTypes::Find(*field->value);
    if (accessors == nullptr) {
        throw std::logic_error(where + ": scripts have no form for the field's type");
    }
    if (LuaRegistryObserver* o = state.RegistryObserver()) {
        o->Member(name, LuaRegistryObserver::MemberKind::Property, accessors->get, true);
    }
    SetAccessors(name, accessors->get, accessors->set, field);
}

void LuaRegistrar::Event(std::string_view name, lua_CFunction get, lua_CFunction set) {
    if (LuaRegistryObserver* o = state.RegistryObserver()) {
        o->Member(name, LuaRegistryObserver::MemberKind::Event, get, true);
    }
    // The flag keeps Var from reporting the same member a second time, as a property.
    inEvent = true;
    Var(name, get, set);
    inEvent = false;
}

// Stores a getter under the name, which makes the enumeration value when a script reads it, and a
// reverse entry from number to name. If two names share a number, both can be read, but the
// reverse entry keeps the one registered last.
void LuaRegistrar::EnumValue(std::string_view name, int value) {
    if (LuaRegistryObserver* o = state.RegistryObserver()) {
        o->EnumValue(name, value);
    }
    int c = lua_gettop(L);
    lua_rawgeti(L, c, LuaClassInfo::GetSlot);
    PushNames(name);
    lua_pushlightuserdata(L, current);
    lua_pushinteger(L, value);
    lua_pushcclosure(L, &EnumGetter, 4);
    RawSetTop(L, lua_gettop(L) - 1, name);
    lua_pop(L, 1);
    lua_rawgeti(L, c, LuaClassInfo::NamesSlot);
    lua_pushlstring(L, name.data(), name.size());
    lua_rawseti(L, -2, value);
    lua_pop(L, 1);
}

// Writes to the table on top, so it belongs directly inside a module, with no class open.
void LuaRegistrar::ModuleFunction(std::string_view name, lua_CFunction fn) {
    if (LuaRegistryObserver* o = state.RegistryObserver()) {
        o->ModuleFunction(name, fn);
    }
    int m = lua_gettop(L);
    PushNames(name);
    lua_pushcclosure(L, fn, 2);
    RawSetTop(L, m, name);
}

namespace {

// The member lookups of class tables, in Lua so that the VM (and the JIT) runs them: the lookup and the
// object's metatable test cost less here than through C API calls. Slots as in LuaClassInfo::Slot: 2
// getters, 3 setters, 4 base class table. The chunk's argument is the accessors' token (LuaBind.h).
constexpr const char* kMemberLookups = R"(
local known = ...
local rawget, rawset, getmetatable, error, tostring, pairs, type =
    rawget, rawset, getmetatable, error, tostring, pairs, type
local function find(obj, c, key)
    while c do
        local v = rawget(c, key)
        if v ~= nil then return v end
        local f = rawget(rawget(c, 2), key)
        if f then return f(obj) end
        c = rawget(c, 4)
    end
    return nil
end
local function index(obj, key)
    return find(obj, getmetatable(obj), key)
end
local function assign(first, c, key, value)
    while c do
        local f = rawget(rawget(c, 3), key)
        if f then return f(first, value) end
        c = rawget(c, 4)
    end
    error("field or property " .. tostring(key) .. " does not exist", 3)
end
local function newindex(obj, key, value)
    assign(obj, getmetatable(obj), key, value)
end
local function staticIndex(t, key)
    local c = t
    while c do
        local f = rawget(rawget(c, 2), key)
        if f then return f(t) end
        c = rawget(c, 4)
        if c then
            local v = rawget(c, key)
            if v ~= nil then return v end
        end
    end
    return nil
end
local function staticNewIndex(t, key, value)
    assign(t, t, key, value)
end
-- Flattens a closed class: its methods and the inherited ones in one table (slot 7), inherited getters
-- and setters in its own tables, and a lookup pair of its own, so that a hit takes no walk. A
-- member added to a base afterwards is still found through the base chain.
local function close(c)
    local M, G, S, base = {}, rawget(c, 2), rawget(c, 3), rawget(c, 4)
    for k, v in pairs(c) do
        if type(k) == "string" then M[k] = v end
    end
    local bm = base and rawget(base, 7)
    if bm then
        local own = {}
        for k in pairs(M) do own[k] = true end
        for k in pairs(G) do own[k] = true end
        for k, v in pairs(bm) do
            if not own[k] then M[k] = v end
        end
        for k, f in pairs(rawget(base, 2)) do
            if not own[k] then G[k] = f end
        end
        for k, f in pairs(rawget(base, 3)) do
            if S[k] == nil then S[k] = f end
        end
    end
    rawset(c, 7, M)
    -- Getters not hidden by a method, looked at first.
    local P = {}
    for k, f in pairs(G) do
        if M[k] == nil then P[k] = f end
    end
    -- An object of this very class passes the token, so its accessor skips the object's type test.
    rawset(c, "__index", function(obj, key)
        local f = P[key]
        if f then
            if getmetatable(obj) == c then return f(obj, known) end
            return f(obj)
        end
        local v = M[key]
        if v ~= nil then return v end
        return find(obj, base, key)
    end)
    rawset(c, "__newindex", function(obj, key, value)
        local f = S[key]
        if f then
            if getmetatable(obj) == c then return f(obj, value, known) end
            return f(obj, value)
        end
        assign(obj, base, key, value)
    end)
end
return index, newindex, staticIndex, staticNewIndex, close
)";

} // namespace

// Must run before any class is opened, since OpenClass and CloseClass fetch these functions by
// reference. The chunk's one argument is the address of kKnownObject, which the lookups hand to
// accessors when an object's metatable is exactly their class.
void LuaRegistrar::CreateMemberLookups(lua_State* L, int refs[kMemberLookupCount]) {
    if (luaL_loadbuffer(L, kMemberLookups, std::char_traits<char>::length(kMemberLookups),
                        kMemberLookupsChunk) != 0) {
        throw LuaException(lua_tostring(L, -1));
    }
    lua_pushlightuserdata(L, const_cast<char*>(&LuaBindDetail::kKnownObject));
    if (lua_pcall(L, 1, kMemberLookupCount, 0) != 0) {
        throw LuaException(lua_tostring(L, -1));
    }
    // luaL_ref pops the top value, so the results are taken last to first: `close` lands in
    // refs[4], which is kCloseLookup, and the instance lookups in refs[0] and refs[1], where
    // OpenClass expects them.
    for (int i = kMemberLookupCount - 1; i >= 0; --i) {
        refs[i] = luaL_ref(L, LUA_REGISTRYINDEX);
    }
}

namespace LuaBindDetail {

// Pushes a "source:line: " prefix, or an empty string, above the message, so the caller gets one
// extra value in every case.
void PushWhere(lua_State* L) {
    // A script error that came back through a bound call already names its line and carries its
    // traceback.
    if (const char* message = lua_tostring(L, -1);
        message != nullptr && std::strstr(message, "\nstack traceback:") != nullptr) {
        lua_pushliteral(L, "");
        return;
    }
    lua_Debug ar;
    // Level 0 is the running C function, so the search starts at its caller. Lookup functions and
    // twin stubs are skipped, as both load under the members chunk name, and the script line that
    // used the member is named. Any other frame without a line, such as a C function, ends the
    // search with an empty prefix.
    for (int level = 1; lua_getstack(L, level, &ar) != 0; ++level) {
        lua_getinfo(L, "Sl", &ar);
        if (std::strcmp(ar.source, LuaRegistrar::kMemberLookupsChunk) == 0) {
            continue;
        }
        if (ar.currentline > 0) {
            lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
            return;
        }
        break;
    }
    lua_pushliteral(L, "");
}

} // namespace LuaBindDetail

} // namespace Engine

namespace Engine {

namespace {

// Statics of the object class that take any object, nil or destroyed ones doing nothing.
void DestroyNow(std::optional<Object*> obj) {
    Object::Destroy(obj.value_or(nullptr));
}
// A function of its own, because a default argument is lost once a function is passed by pointer.
void DestroyAfter(std::optional<Object*> obj, float delay) {
    Object::Destroy(obj.value_or(nullptr), delay);
}
void DestroyImmediately(std::optional<Object*> obj) {
    Object::DestroyImmediate(obj.value_or(nullptr));
}

} // namespace

// Two classes are named Object here, told apart by their modules as "Engine.Object" and
// "System.Object". Those opened and closed without members still gain a metatable with `__gc` and
// `__tostring`.
void LuaRegistrar::RegisterBaseTypes() {
    BeginModule("Engine");
    BeginClass<Object>("Object");
    Function("GetInstanceID", &LuaFunctionOf<&Object::GetInstanceID>);
    Function("Destroy", &LuaOverloads<&DestroyNow, &DestroyAfter>);
    Function("DestroyImmediate", &LuaFunctionOf<&DestroyImmediately>);
    Var("name", &LuaGetter<&Object::Name>, &LuaSetter<&Object::SetName>);
    EndClass();
    BeginClass<LuaRoutine>("LuaRoutine");
    EndClass();
    EndModule();
    BeginModule("System");
    BeginClass<LuaOpaqueObject>("Object");
    EndClass();
    EndModule();
}

} // namespace Engine
