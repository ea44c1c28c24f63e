#pragma once

#include "engine/core/ComponentFieldAccess.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaFieldTypes.h"

#include <string>
#include <typeinfo>

// Accessors of component fields bound by name from the template-field registration
// (LuaRegistrar::Field): the value crosses as a LuaGetter or LuaSetter of a member of its type would
// cross, with the same conversions and error texts.

namespace Engine {

class Component;

namespace LuaBindDetail {

// Upvalues of a field accessor after the two names: the field (ComponentFieldAccess) and the class it is
// bound in (LuaClassInfo), as light userdata.
constexpr int kFieldUpvalue = 3;
constexpr int kFieldClassUpvalue = 4;

// The component of a field accessor (argument 1), null when nil or destroyed; throws for a value that is
// not of the field's class. `token` is the index where the member lookup's token may be.
Component* FieldSelf(lua_State* L, int token);

inline const ComponentFieldAccess& FieldOf(lua_State* L) {
    return *static_cast<const ComponentFieldAccess*>(lua_touserdata(L, lua_upvalueindex(kFieldUpvalue)));
}

} // namespace LuaBindDetail

template <class V> int LuaFieldGetter(lua_State* L) {
    return LuaBindDetail::Guarded(L, [L] {
        Component* self = LuaBindDetail::FieldSelf(L, 2);
        if (self == nullptr) {
            LuaBindDetail::ThrowNilObject(LuaBindDetail::KeyName(L));
        }
        V value{};
        LuaBindDetail::FieldOf(L).get(*self, &value);
        LuaBindDetail::PushResult<V&>(L, value);
        return 1;
    });
}

template <class V> int LuaFieldSetter(lua_State* L) {
    return LuaBindDetail::Guarded(L, [L] {
        constexpr int v = LuaBindDetail::kSetterValue;
        Component* self = LuaBindDetail::FieldSelf(L, v + 1);
        if (self == nullptr) {
            LuaBindDetail::ThrowNilObject(LuaBindDetail::KeyName(L));
        }
        V value = LuaBindDetail::Arg<V>::Get(L, v);
        LuaBindDetail::FieldOf(L).set(*self, &value);
        return 0;
    });
}

// Enters the accessors of fields of type V (LuaFieldTypes), before main.
template <class V>
inline const bool kFieldType = LuaFieldTypes::Add(typeid(V), {&LuaFieldGetter<V>, &LuaFieldSetter<V>});

} // namespace Engine
