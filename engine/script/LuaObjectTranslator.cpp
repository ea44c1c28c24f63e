/*
 * Creates the userdata that stand for C++ objects and enumeration values in scripts, and reads
 * them back. A push looks for an existing userdata first and otherwise seals a new payload, gives
 * it the class table as metatable and caches it. In the other direction a payload's class is read
 * only after its size and seal are checked, and the class kind then decides which payload type it
 * is cast to. Engine objects are held weakly and plain objects through a shared owner, so only the
 * latter are kept alive by scripts.
 */
#include "engine/script/LuaObjectTranslator.h"

#include "engine/script/LuaException.h"
#include "engine/script/LuaState.h"

#include <cstdio>
#include <memory>
#include <random>

namespace Engine {

// Two draws fill the upper and lower 32 bits, once per process before main.
const uintptr_t LuaPayload::secret = [] {
    std::random_device device;
    return (static_cast<uintptr_t>(device()) << 32) ^ device();
}();

namespace {

// Leaves a new userdata holding `payload` with the class table as metatable.
template <class P> P* NewUserdata(lua_State* L, const LuaClassInfo& cls) {
    void* mem = lua_newuserdata(L, sizeof(P));
    P* p = std::construct_at(static_cast<P*>(mem));
    p->cls = &cls;
    // The class is set before sealing and the metatable comes last, so the collector cannot run Gc
    // on a payload that is half built.
    p->Seal();
    LuaState::PushClassTable(L, cls);
    lua_setmetatable(L, -2);
    return p;
}

// Stores the userdata on top under `key` (pushed by `pushKey`) in the identity cache.
template <class K> void Remember(lua_State* L, K pushKey) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LuaState::From(L).CacheRef());
    pushKey();
    // With the cache at -2 and the key at -1, the userdata is now at -3. After the copy is pushed,
    // -3 is the cache, which is what lua_rawset needs.
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

} // namespace

bool LuaObjectTranslator::PushCachedEngine(lua_State* L, int instanceId) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LuaState::From(L).CacheRef());
    // Instance ids are number keys and plain addresses are light userdata keys, so the two cannot
    // collide in the shared cache.
    lua_rawgeti(L, -1, instanceId);
    lua_remove(L, -2);
    // The entry is nil when the object was never pushed or its userdata has been collected.
    if (lua_isuserdata(L, -1)) {
        return true;
    }
    lua_pop(L, 1);
    return false;
}

// Does not look in the cache: the caller tries PushCachedEngine first, or the object would get a
// second userdata that replaces the first in the cache.
void LuaObjectTranslator::PushNewEngine(lua_State* L, Object& obj, void* asClass, const LuaClassInfo& cls) {
    LuaUserObject* u = NewUserdata<LuaUserObject>(L, cls);
    // `ptr` is the address as the bound class sees it, which can differ from that of the Object
    // base. `object` keeps the base for dynamic_cast, and `engine` tells whether the object still
    // exists without owning it.
    u->ptr = asClass;
    u->engine = obj.weak_from_this();
    u->object = &obj;
    int id = obj.GetInstanceID();
    Remember(L, [L, id] { lua_pushinteger(L, id); });
}

void LuaObjectTranslator::PushPlain(lua_State* L, std::shared_ptr<void> owner, void* asClass,
                                    const LuaClassInfo& cls) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LuaState::From(L).CacheRef());
    lua_pushlightuserdata(L, asClass);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_isuserdata(L, -1)) {
        // The existing userdata keeps the class and owner it was made with; the ones passed in are
        // dropped.
        return;
    }
    lua_pop(L, 1);
    LuaUserObject* u = NewUserdata<LuaUserObject>(L, cls);
    u->ptr = asClass;
    // The userdata shares ownership until Gc destroys the payload, so a script can hold the object
    // after C++ has let go of it.
    u->owner = std::move(owner);
    Remember(L, [L, asClass] { lua_pushlightuserdata(L, asClass); });
}

void LuaObjectTranslator::PushEnum(lua_State* L, const LuaClassInfo& cls, int value) {
    // Each enumeration caches its values in its table, so a value is always one userdata.
    LuaState::PushClassTable(L, cls);
    lua_rawgeti(L, -1, LuaClassInfo::ValuesSlot);
    lua_rawgeti(L, -1, value);
    if (lua_isuserdata(L, -1)) {
        // The stack holds the class table, the values table and the value. Moving the value over
        // the class table and popping the values table leaves just the value.
        lua_replace(L, -3);
        lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    LuaEnumValue* v = NewUserdata<LuaEnumValue>(L, cls);
    v->value = value;
    // lua_rawseti pops what it stores, so a copy is stored and the original stays as the result.
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, value);
    lua_replace(L, -3);
    lua_pop(L, 1);
}

namespace {

// The class of a full userdata made by this run time, read only once its size and seal say it is one.
const LuaClassInfo* UserdataClass(lua_State* L, int index, void* payload) {
    // The length test comes before the payload is read, so a smaller userdata from another library
    // is not read past its end. A light userdata has length 0 and is refused here too.
    if (payload == nullptr || lua_objlen(L, index) < sizeof(LuaPayload)) {
        return nullptr;
    }
    const auto* p = static_cast<const LuaPayload*>(payload);
    return p->Sealed() ? p->cls : nullptr;
}

const LuaClassInfo* OwnClass(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA) {
        return nullptr;
    }
    return UserdataClass(L, index, lua_touserdata(L, index));
}

} // namespace

LuaUserObject* LuaObjectTranslator::UserdataObject(lua_State* L, int index) {
    void* payload = lua_touserdata(L, index);
    const LuaClassInfo* cls = UserdataClass(L, index, payload);
    // An enumeration's payload is a LuaEnumValue, so the cast below would misread it.
    if (cls == nullptr || cls->kind == LuaClassInfo::Kind::Enum ||
        cls->kind == LuaClassInfo::Kind::StaticLib) {
        return nullptr;
    }
    return static_cast<LuaUserObject*>(payload);
}

LuaUserObject* LuaObjectTranslator::ToObject(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TUSERDATA ? UserdataObject(L, index) : nullptr;
}

LuaEnumValue* LuaObjectTranslator::ToEnum(lua_State* L, int index) {
    const LuaClassInfo* cls = OwnClass(L, index);
    if (cls == nullptr || cls->kind != LuaClassInfo::Kind::Enum) {
        return nullptr;
    }
    return static_cast<LuaEnumValue*>(lua_touserdata(L, index));
}

const LuaClassInfo* LuaObjectTranslator::FindClass(lua_State* L, const std::type_info& type) {
    return LuaState::From(L).FindClass(type);
}

const LuaClassInfo& LuaObjectTranslator::ClassOf(lua_State* L, const std::type_info& type) {
    if (const LuaClassInfo* cls = FindClass(L, type)) {
        return *cls;
    }
    throw LuaException(std::string("type not registered: ") + type.name());
}

std::string LuaObjectTranslator::TypeName(lua_State* L, int index) {
    if (const LuaClassInfo* cls = OwnClass(L, index)) {
        return cls->fullName;
    }
    return luaL_typename(L, index);
}

void LuaObjectTranslator::ThrowType(lua_State* L, int index, std::string_view expected) {
    // A number passed second where a Transform is wanted gives "bad argument #2 (Transform
    // expected, got number)".
    throw LuaException("bad argument #" + std::to_string(index) + " (" + std::string(expected) +
                       " expected, got " + TypeName(L, index) + ")");
}

int LuaObjectTranslator::Gc(lua_State* L) {
    const LuaClassInfo* cls = OwnClass(L, 1);
    if (cls == nullptr) {
        return 0;
    }
    // Unsealed first: a script calling __gc itself leaves a userdata that no longer reads as ours.
    auto* payload = static_cast<LuaPayload*>(lua_touserdata(L, 1));
    payload->seal = 0;
    // The payload type must match the one NewUserdata constructed. Destroying a LuaUserObject also
    // releases its share of a plain object.
    if (cls->kind == LuaClassInfo::Kind::Enum) {
        std::destroy_at(static_cast<LuaEnumValue*>(payload));
    } else {
        std::destroy_at(static_cast<LuaUserObject*>(payload));
    }
    return 0;
}

int LuaObjectTranslator::Eq(lua_State* L) {
    LuaUserObject* a = ToObject(L, 1);
    LuaUserObject* b = ToObject(L, 2);
    auto live = [](LuaUserObject* u) -> const Object* {
        if (u == nullptr) {
            return nullptr;
        }
        auto obj = u->engine.lock();
        // The lock ends with this return, so the pointer may be compared but not followed.
        return obj && !obj->WasDestroyed() ? obj.get() : nullptr;
    };
    // A destroyed engine object reads as null, so the userdata of two destroyed objects compare
    // equal.
    lua_pushboolean(L, live(a) == live(b) ? 1 : 0);
    return 1;
}

int LuaObjectTranslator::ToString(lua_State* L) {
    const LuaClassInfo* cls = OwnClass(L, 1);
    if (cls == nullptr) {
        lua_pushstring(L, luaL_typename(L, 1));
        return 1;
    }
    if (cls->kind == LuaClassInfo::Kind::Enum) {
        int value = static_cast<LuaEnumValue*>(lua_touserdata(L, 1))->value;
        LuaState::PushClassTable(L, *cls);
        lua_rawgeti(L, -1, LuaClassInfo::NamesSlot);
        lua_rawgeti(L, -1, value);
        // A value without a name, such as a combination of flags, is shown as its number. The
        // tables left below do not matter, since Lua takes only the top value.
        if (!lua_isstring(L, -1)) {
            lua_pushinteger(L, value);
        }
        return 1;
    }
    auto* u = static_cast<LuaUserObject*>(lua_touserdata(L, 1));
    if (cls->kind == LuaClassInfo::Kind::EngineObject) {
        // The lock keeps the object alive while its name is read.
        auto obj = u->engine.lock();
        if (!obj || obj->WasDestroyed()) {
            lua_pushstring(L, "null");
        } else {
            std::string text = obj->Name() + " (" + cls->fullName + ")";
            // The length is passed along, so a name holding a zero byte is not cut short.
            lua_pushlstring(L, text.data(), text.size());
        }
        return 1;
    }
    char buf[64];
    // Plain objects have no name to show, so the class is followed by the address, which tells two
    // instances apart.
    std::snprintf(buf, sizeof buf, "%p", u->ptr);
    std::string text = cls->fullName + ": " + buf;
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

} // namespace Engine
