#pragma once

#include "engine/core/Object.h"
#include "engine/script/LuaClassInfo.h"
#include "engine/script/LuaUserObject.h"

#include <lua.hpp>
#include <memory>
#include <string>
#include <typeinfo>

namespace Engine {

// Moves objects across the boundary. The same live object always pushes the same userdata: a weak-valued
// cache maps engine objects by instance id and plain objects by address to their userdata.
class LuaObjectTranslator {
public:
    // Pushes the cached userdata of an engine object; false (nothing pushed) when there is none.
    static bool PushCachedEngine(lua_State* L, int instanceId);
    static void PushNewEngine(lua_State* L, Object& obj, void* asClass, const LuaClassInfo& cls);
    static void PushPlain(lua_State* L, std::shared_ptr<void> owner, void* asClass, const LuaClassInfo& cls);
    static void PushEnum(lua_State* L, const LuaClassInfo& cls, int value);

    // The object or enumeration payload at `index` when it is a userdata of this run time, else null.
    static LuaUserObject* ToObject(lua_State* L, int index);
    // ToObject for a value whose type is already known to be a userdata (or a table, which gives null).
    static LuaUserObject* UserdataObject(lua_State* L, int index);
    static LuaEnumValue* ToEnum(lua_State* L, int index);
    // A registered class; throws when `type` was never registered.
    static const LuaClassInfo& ClassOf(lua_State* L, const std::type_info& type);
    static const LuaClassInfo* FindClass(lua_State* L, const std::type_info& type);

    // "Transform", "number", "nil" ... for error texts.
    static std::string TypeName(lua_State* L, int index);
    [[noreturn]] static void ThrowType(lua_State* L, int index, std::string_view expected);

    // The metamethods shared by every class table.
    static int Gc(lua_State* L);
    static int Eq(lua_State* L);
    static int ToString(lua_State* L);
};

// The payload of the argument at `index`, whose Lua type `type` was read once for both the nil test and this.
inline LuaUserObject* LuaArgObject(lua_State* L, int index, int type) {
    return type == LUA_TUSERDATA ? LuaObjectTranslator::UserdataObject(L, index) : nullptr;
}

// The engine object of payload `u` (of the value at `index`) as T, null when destroyed; throws when `u` is
// null or not an engine object's.
template <class T> T* LuaEngineOf(lua_State* L, int index, LuaUserObject* u) {
    if (u == nullptr || u->cls->kind != LuaClassInfo::Kind::EngineObject) {
        LuaObjectTranslator::ThrowType(L, index, LuaObjectTranslator::ClassOf(L, typeid(T)).name);
    }
    void* live = u->Live();
    if (live == nullptr) {
        return nullptr;
    }
    if (void* p = u->cls->Cast(live, typeid(T))) {
        return static_cast<T*>(p);
    }
    if (T* t = dynamic_cast<T*>(u->object)) {
        return t;
    }
    LuaObjectTranslator::ThrowType(L, index, LuaObjectTranslator::ClassOf(L, typeid(T)).name);
}

// An engine object as T, null when nil or destroyed; throws for a value of another type.
template <class T> T* LuaCheckEngine(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TNIL) {
        return nullptr;
    }
    return LuaEngineOf<T>(L, index, LuaArgObject(L, index, type));
}

template <class T> bool LuaTestEngine(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TNIL) {
        return true;
    }
    LuaUserObject* u = LuaArgObject(L, index, type);
    if (u == nullptr || u->cls->kind != LuaClassInfo::Kind::EngineObject) {
        return false;
    }
    void* live = u->Live();
    return live == nullptr || u->cls->Cast(live, typeid(T)) != nullptr ||
           dynamic_cast<T*>(u->object) != nullptr;
}

template <class T> void LuaPushEngine(lua_State* L, T* obj) {
    if (obj == nullptr || obj->WasDestroyed()) {
        lua_pushnil(L);
        return;
    }
    if (LuaObjectTranslator::PushCachedEngine(L, obj->GetInstanceID())) {
        return;
    }
    if (const LuaClassInfo* cls = LuaObjectTranslator::FindClass(L, typeid(*obj))) {
        LuaObjectTranslator::PushNewEngine(L, *obj, dynamic_cast<void*>(obj), *cls);
    } else if ((cls = LuaObjectTranslator::FindClass(L, typeid(T)))) {
        LuaObjectTranslator::PushNewEngine(L, *obj, obj, *cls);
    } else {
        LuaObjectTranslator::PushNewEngine(L, *obj, static_cast<Object*>(obj),
                                           LuaObjectTranslator::ClassOf(L, typeid(Object)));
    }
}

// The plain object of payload `u` (of the value at `index`) as T; throws when `u` is null or not a plain
// object's of that class.
template <class T>
T* LuaPlainOf(lua_State* L, int index, LuaUserObject* u, std::shared_ptr<void>* owner = nullptr) {
    void* p = u != nullptr && u->cls->kind == LuaClassInfo::Kind::PlainObject
                  ? u->cls->Cast(u->ptr, typeid(T))
                  : nullptr;
    if (p == nullptr) {
        LuaObjectTranslator::ThrowType(L, index, LuaObjectTranslator::ClassOf(L, typeid(T)).name);
    }
    if (owner != nullptr) {
        *owner = u->owner;
    }
    return static_cast<T*>(p);
}

// A plain object as T; null for nil; throws for a value of another type.
template <class T> T* LuaCheckPlain(lua_State* L, int index, std::shared_ptr<void>* owner = nullptr) {
    const int type = lua_type(L, index);
    if (type == LUA_TNIL) {
        return nullptr;
    }
    return LuaPlainOf<T>(L, index, LuaArgObject(L, index, type), owner);
}

// The payload of a value whose metatable is known to be a class table of this run time: null for a table or
// a userdata not made here that was given such a metatable.
inline LuaUserObject* LuaKnownObject(lua_State* L, int index) {
    return LuaObjectTranslator::UserdataObject(L, index);
}

template <class T> bool LuaTestPlain(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TNIL) {
        return true;
    }
    LuaUserObject* u = LuaArgObject(L, index, type);
    return u != nullptr && u->cls->kind == LuaClassInfo::Kind::PlainObject &&
           u->cls->Cast(u->ptr, typeid(T)) != nullptr;
}

// The run time's own class ("System.Object") of plain objects whose class is not registered: scripts can
// hold, compare and pass them on, but reach no member.
struct LuaOpaqueObject {};

template <class T> void LuaPushPlain(lua_State* L, const std::shared_ptr<T>& obj) {
    if (!obj) {
        lua_pushnil(L);
        return;
    }
    if constexpr (std::is_polymorphic_v<T>) {
        if (const LuaClassInfo* cls = LuaObjectTranslator::FindClass(L, typeid(*obj))) {
            LuaObjectTranslator::PushPlain(L, obj, dynamic_cast<void*>(obj.get()), *cls);
            return;
        }
    }
    const LuaClassInfo* cls = LuaObjectTranslator::FindClass(L, typeid(T));
    if (cls == nullptr) {
        cls = &LuaObjectTranslator::ClassOf(L, typeid(LuaOpaqueObject));
    }
    LuaObjectTranslator::PushPlain(L, obj, obj.get(), *cls);
}

} // namespace Engine
