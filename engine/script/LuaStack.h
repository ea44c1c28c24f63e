/*
 * Converts values between C++ and the Lua stack through one traits template, picked at compile
 * time by type. Test only looks at a slot and may be stricter or looser than Check, which converts
 * the value or throws; Push adds one value on top. Containers and optionals build on the traits of
 * their element types, so a new element type works in them once its own traits exist. Some types
 * have only part of the set, such as push-only references to engine objects.
 */
#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/script/LuaObjectTranslator.h"
#include "engine/script/LuaState.h"
#include "engine/script/NumberCast.h"

#include <lua.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// How one C++ type crosses the boundary: Test (an overload's type test), Check (checked conversion that
// throws LuaException) and Push. Specialisations for the run time's own types live beside those types.
template <class T, class Enable = void> struct LuaType;

// Does not return, so the code after a failed test in a Check can rely on the slot's type.
[[noreturn]] void LuaThrowArg(lua_State* L, int index, std::string_view expected);

template <> struct LuaType<bool> {
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
    static bool Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "boolean");
        }
        return lua_toboolean(L, i) != 0;
    }
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
};

// Integers: a number argument is truncated toward zero; values beyond the type's range are clamped.
template <class T> struct LuaType<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "number");
        }
        return NumberCast::ToInteger<T>(lua_tonumber(L, i));
    }
    // Scripts hold numbers as lua_Number; where that is a double, integers beyond 2^53 lose their
    // low digits here.
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

template <class T> struct LuaType<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "number");
        }
        return static_cast<T>(lua_tonumber(L, i));
    }
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

// Strings: nil reads as empty text; a number is not taken as a string.
template <> struct LuaType<std::string_view> {
    // A missing argument is LUA_TNONE, not nil, so it fails here although an explicit nil passes.
    static bool Test(lua_State* L, int i) {
        int t = lua_type(L, i);
        return t == LUA_TSTRING || t == LUA_TNIL;
    }
    // The view points into memory owned by Lua: it holds only while the string stays reachable,
    // for example in its stack slot. Use std::string to keep the text longer.
    static std::string_view Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "string");
        }
        size_t n = 0;
        // Gives null for nil, which becomes the empty view below. Numbers were refused above, so
        // this call does not convert the slot in place.
        const char* s = lua_tolstring(L, i, &n);
        return s != nullptr ? std::string_view(s, n) : std::string_view();
    }
    static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};

// Same rules as string_view, but Check copies the text, so the result outlives the stack slot.
template <> struct LuaType<std::string> {
    static bool Test(lua_State* L, int i) { return LuaType<std::string_view>::Test(L, i); }
    static std::string Check(lua_State* L, int i) {
        return std::string(LuaType<std::string_view>::Check(L, i));
    }
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
};

// Push only. A null pointer becomes nil, so a script can tell it from empty text.
template <> struct LuaType<const char*> {
    static void Push(lua_State* L, const char* v) {
        if (v == nullptr) {
            lua_pushnil(L);
        } else {
            lua_pushstring(L, v);
        }
    }
};

// Engine objects by handle.
template <class T> struct LuaType<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static bool Test(lua_State* L, int i) { return LuaTestEngine<T>(L, i); }
    static T* Check(lua_State* L, int i) { return LuaCheckEngine<T>(L, i); }
    // Check for a value whose metatable the caller has compared with a class table.
    static T* Known(lua_State* L, int i) { return LuaEngineOf<T>(L, i, LuaKnownObject(L, i)); }
    static void Push(lua_State* L, T* v) { LuaPushEngine<T>(L, v); }
};

// Engine objects passed by reference (event and delegate arguments) push as their handle.
template <class T> struct LuaType<T, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static void Push(lua_State* L, T& v) { LuaPushEngine<T>(L, &v); }
};

// Plain objects by shared ownership.
template <class T> struct LuaType<std::shared_ptr<T>, std::enable_if_t<!std::is_base_of_v<Object, T>>> {
    static bool Test(lua_State* L, int i) { return LuaTestPlain<T>(L, i); }
    // Gives null when the checked pointer is null; otherwise the result shares ownership with the
    // script's object.
    static std::shared_ptr<T> Check(lua_State* L, int i) {
        std::shared_ptr<void> owner;
        T* p = LuaCheckPlain<T>(L, i, &owner);
        // The aliasing constructor shares the count of `owner` but points at `p`, so no second
        // control block is made for the same object.
        return p != nullptr ? std::shared_ptr<T>(owner, p) : nullptr;
    }
    static void Push(lua_State* L, const std::shared_ptr<T>& v) { LuaPushPlain<T>(L, v); }
};

// The raw pointer is borrowed: unlike the shared_ptr traits, Check hands the caller no ownership,
// so the object must be kept alive by something else.
template <class T> struct LuaType<T*, std::enable_if_t<!std::is_base_of_v<Object, T> && std::is_class_v<T>>> {
    static bool Test(lua_State* L, int i) { return LuaTestPlain<T>(L, i); }
    static T* Check(lua_State* L, int i) { return LuaCheckPlain<T>(L, i); }
    static T* Known(lua_State* L, int i) { return LuaPlainOf<T>(L, i, LuaKnownObject(L, i)); }
};

// Registered enumerations.
template <class E> struct LuaType<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Accepts only an enum value of exactly this type. A plain number fails here although Check
    // takes it, so an overload with an enum parameter is not matched by a number.
    static bool Test(lua_State* L, int i) {
        LuaEnumValue* v = LuaObjectTranslator::ToEnum(L, i);
        return v != nullptr && *v->cls->type == typeid(E);
    }
    static E Check(lua_State* L, int i) {
        if (lua_type(L, i) == LUA_TNUMBER) {
            // Truncated and clamped to int like other integers, with no test that the result names
            // an enumerator: 2.9 becomes the enumeration value 2.
            return static_cast<E>(NumberCast::ToInteger<int>(lua_tonumber(L, i)));
        }
        LuaEnumValue* v = LuaObjectTranslator::ToEnum(L, i);
        if (v == nullptr || *v->cls->type != typeid(E)) {
            LuaThrowArg(L, i, LuaObjectTranslator::ClassOf(L, typeid(E)).name);
        }
        return static_cast<E>(v->value);
    }
    static void Push(lua_State* L, E v) {
        LuaObjectTranslator::PushEnum(L, LuaObjectTranslator::ClassOf(L, typeid(E)), static_cast<int>(v));
    }
};

// Value types as tables of floats, with the bootstrap script's metatable once the state has started.
struct LuaValueTable {
    // Looks at the table type alone, so overloads that differ only in Vector3 against Color cannot
    // be told apart by their tests.
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
    // Reads through lua_getfield, so metamethods apply. A missing or non-numeric field gives 0: {x
    // = 1} checked as a Vector3 is (1, 0, 0).
    static float Field(lua_State* L, int i, const char* key);
    // Begin must come first: Set writes into the table on top of the stack.
    static void Begin(lua_State* L, LuaValueType type, int fields);
    static void Set(lua_State* L, const char* key, float v);
};

template <> struct LuaType<Vector3> {
    static bool Test(lua_State* L, int i) { return LuaValueTable::Test(L, i); }
    static Vector3 Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "Vector3");
        }
        // Field leaves the stack as it found it, so a negative index still names the same table
        // for the next component.
        return {LuaValueTable::Field(L, i, "x"), LuaValueTable::Field(L, i, "y"),
                LuaValueTable::Field(L, i, "z")};
    }
    static void Push(lua_State* L, Vector3 v) {
        LuaValueTable::Begin(L, LuaValueType::Vector3, 3);
        LuaValueTable::Set(L, "x", v.x);
        LuaValueTable::Set(L, "y", v.y);
        LuaValueTable::Set(L, "z", v.z);
    }
};

template <> struct LuaType<Quaternion> {
    static bool Test(lua_State* L, int i) { return LuaValueTable::Test(L, i); }
    static Quaternion Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "Quaternion");
        }
        return {LuaValueTable::Field(L, i, "x"), LuaValueTable::Field(L, i, "y"),
                LuaValueTable::Field(L, i, "z"), LuaValueTable::Field(L, i, "w")};
    }
    static void Push(lua_State* L, Quaternion q) {
        LuaValueTable::Begin(L, LuaValueType::Quaternion, 4);
        LuaValueTable::Set(L, "x", q.x);
        LuaValueTable::Set(L, "y", q.y);
        LuaValueTable::Set(L, "z", q.z);
        LuaValueTable::Set(L, "w", q.w);
    }
};

template <> struct LuaType<Color> {
    static bool Test(lua_State* L, int i) { return LuaValueTable::Test(L, i); }
    static Color Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "Color");
        }
        return {LuaValueTable::Field(L, i, "r"), LuaValueTable::Field(L, i, "g"),
                LuaValueTable::Field(L, i, "b"), LuaValueTable::Field(L, i, "a")};
    }
    static void Push(lua_State* L, Color c) {
        LuaValueTable::Begin(L, LuaValueType::Color, 4);
        LuaValueTable::Set(L, "r", c.r);
        LuaValueTable::Set(L, "g", c.g);
        LuaValueTable::Set(L, "b", c.b);
        LuaValueTable::Set(L, "a", c.a);
    }
};

// An optional value: nil gives none, none pushes nil.
template <class T> struct LuaType<std::optional<T>> {
    // A missing argument is not nil to lua_isnil, so it is left to the inner type's test, while
    // Check reads it as none.
    static bool Test(lua_State* L, int i) { return lua_isnil(L, i) || LuaType<T>::Test(L, i); }
    static std::optional<T> Check(lua_State* L, int i) {
        // Tested before the inner Check, so nil for an optional string gives none instead of empty
        // text.
        if (lua_isnoneornil(L, i)) {
            return std::nullopt;
        }
        return LuaType<T>::Check(L, i);
    }
    static void Push(lua_State* L, const std::optional<T>& v) {
        if (v) {
            LuaType<T>::Push(L, *v);
        } else {
            lua_pushnil(L);
        }
    }
};

// Turns a relative index into an absolute one, so it stays right while values are pushed: with top
// 5, -1 becomes 5 and -2 becomes 4. Pseudo-indices such as the registry pass through unchanged.
inline int LuaAbsIndex(lua_State* L, int i) {
    return i < 0 && i > LUA_REGISTRYINDEX ? lua_gettop(L) + i + 1 : i;
}

// Lists as sequence tables (1..n); every element must pass the element type's test.
template <class T> struct LuaType<std::vector<T>> {
    // Only the table itself is tested; the elements wait until Check. Overloads taking lists of
    // different element types therefore match the same argument.
    static bool Test(lua_State* L, int i) { return lua_istable(L, i); }
    static std::vector<T> Check(lua_State* L, int i) {
        i = LuaAbsIndex(L, i);
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "table");
        }
        std::vector<T> out;
        // The raw length, without metamethods. For a table with holes Lua may report any border,
        // so later elements can be left out.
        int n = static_cast<int>(lua_objlen(L, i));
        out.reserve(static_cast<size_t>(n));
        for (int k = 1; k <= n; ++k) {
            lua_rawgeti(L, i, k);
            // Elements must pass Test and not just Check, so a list of enums refuses plain
            // numbers.
            if (!LuaType<T>::Test(L, -1)) {
                LuaThrowArg(L, i, "table of matching elements");
            }
            out.push_back(LuaType<T>::Check(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    // Shifts from index 0 to 1: v[0] lands in slot 1. An element that pushes nil leaves a hole in
    // the table.
    static void Push(lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        for (size_t k = 0; k < v.size(); ++k) {
            LuaType<T>::Push(L, v[k]);
            lua_rawseti(L, -2, static_cast<int>(k + 1));
        }
    }
};

// Maps as tables; every key and value must pass its type's test.
template <class K, class V> struct LuaType<std::map<K, V>> {
    static bool Test(lua_State* L, int i) { return lua_istable(L, i); }
    // Goes through the table with lua_next, whose order is unspecified. The index is made absolute
    // first because keys and values are pushed above the table during the walk.
    static std::map<K, V> Check(lua_State* L, int i) {
        i = LuaAbsIndex(L, i);
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "table");
        }
        std::map<K, V> out;
        lua_pushnil(L);
        while (lua_next(L, i) != 0) {
            // A string key is read from a copy: converting the key itself would break the traversal.
            lua_pushvalue(L, -2);
            // The stack now ends in key, value, key copy: -1 is the copy and -2 the value.
            if (!LuaType<K>::Test(L, -1) || !LuaType<V>::Test(L, -2)) {
                // Drops all three before throwing, so the stack is back to its height at entry.
                lua_pop(L, 3);
                LuaThrowArg(L, i, "table of matching keys and values");
            }
            K key = LuaType<K>::Check(L, -1);
            // Different script keys may convert to one C++ key: 1.2 and 1.7 both become 1 in an
            // integer map. The one visited last wins.
            out.insert_or_assign(std::move(key), LuaType<V>::Check(L, -2));
            // Removes the copy and the value but keeps the original key, which lua_next needs to
            // find the next entry.
            lua_pop(L, 2);
        }
        return out;
    }
    static void Push(lua_State* L, const std::map<K, V>& m) {
        lua_createtable(L, 0, static_cast<int>(m.size()));
        for (const auto& [key, value] : m) {
            LuaType<K>::Push(L, key);
            LuaType<V>::Push(L, value);
            // Takes the key and value off the top and stores them without metamethods. A value
            // pushed as nil, such as an empty optional, leaves no entry.
            lua_rawset(L, -3);
        }
    }
};

// The traits of a parameter type: references and const are looked through.
template <class T> using LuaTypeOf = LuaType<std::remove_cv_t<std::remove_reference_t<T>>>;

// Picks the traits from the argument's type without reference or const, so an int, an int& and a
// const int& go through the same Push.
template <class T> void LuaPush(lua_State* L, T&& v) {
    LuaTypeOf<T>::Push(L, std::forward<T>(v));
}

} // namespace Engine
