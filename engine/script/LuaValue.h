#pragma once

#include "engine/script/LuaRef.h"
#include "engine/script/LuaStack.h"

#include <string>
#include <variant>
#include <vector>

namespace Engine {

// One script value held in C++: nil, boolean, number, text, or a reference to anything else (objects,
// functions, tables). Parameter arrays and the results of files and calls are lists of these.
class LuaValue {
public:
    using Storage = std::variant<std::monostate, bool, double, std::string, LuaRef>;

    LuaValue() = default;
    LuaValue(bool v) : value(v) {}
    LuaValue(double v) : value(v) {}
    LuaValue(int v) : value(static_cast<double>(v)) {}
    LuaValue(std::string v) : value(std::move(v)) {}
    LuaValue(const char* v) : value(std::string(v)) {}
    explicit LuaValue(LuaRef v) : value(std::move(v)) {}
    // Copies of a reference are new references to the same script value.
    LuaValue(const LuaValue& other) : value(other.Clone().value) {}
    LuaValue& operator=(const LuaValue& other) {
        if (this != &other) {
            value = other.Clone().value;
        }
        return *this;
    }
    LuaValue(LuaValue&&) noexcept = default;
    LuaValue& operator=(LuaValue&&) noexcept = default;
    // The value at `index`.
    static LuaValue From(lua_State* L, int index);

    void Push(lua_State* L) const;
    bool IsNil() const { return std::holds_alternative<std::monostate>(value); }
    const bool* AsBool() const { return std::get_if<bool>(&value); }
    const double* AsNumber() const { return std::get_if<double>(&value); }
    const std::string* AsString() const { return std::get_if<std::string>(&value); }
    const LuaRef* AsRef() const { return std::get_if<LuaRef>(&value); }
    // Plain values copy; references become a new reference to the same script value.
    LuaValue Clone() const;

private:
    Storage value;
};

// A trailing parameter array: every argument from its position on.
using LuaVarArgs = std::vector<LuaValue>;

template <> struct LuaType<LuaValue> {
    static bool Test(lua_State*, int) { return true; }
    static LuaValue Check(lua_State* L, int i) { return LuaValue::From(L, i); }
    static void Push(lua_State* L, const LuaValue& v) { v.Push(L); }
};

template <> struct LuaType<LuaRef> {
    static void Push(lua_State* L, const LuaRef& r) { r.Push(L); }
};

template <> struct LuaType<std::vector<LuaValue>> {
    static void Push(lua_State* L, const std::vector<LuaValue>& values) {
        lua_createtable(L, static_cast<int>(values.size()), 0);
        for (size_t i = 0; i < values.size(); ++i) {
            values[i].Push(L);
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
    }
};

} // namespace Engine
