#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

// What the run time knows of one registered class, static library or enumeration.
struct LuaClassInfo {
    // Array slots of a class table: this info (as light userdata), the getter and setter tables, the base
    // class table, for enumerations the value cache and the member names, and once the class is closed its
    // methods with the inherited ones.
    enum Slot {
        InfoSlot = 1,
        GetSlot = 2,
        SetSlot = 3,
        BaseSlot = 4,
        ValuesSlot = 5,
        NamesSlot = 6,
        MethodsSlot = 7
    };

    enum class Kind { EngineObject, PlainObject, StaticLib, Enum };

    Kind kind = Kind::PlainObject;
    std::string name;     // short script name
    std::string fullName; // module path and name, "Quernkit.LuaModule"
    const std::type_info* type = nullptr;
    const LuaClassInfo* base = nullptr;
    // Converts a pointer to this class into a pointer to `base`.
    void* (*toBase)(void*) = nullptr;
    int tableRef = -1; // the class table, which is also the metatable of its objects

    // `ptr` (pointing to this class) as a pointer to `want`, or null when `want` is not in the base chain.
    void* Cast(void* ptr, const std::type_info& want) const {
        for (const LuaClassInfo* c = this; c != nullptr; c = c->base) {
            if (*c->type == want) {
                return ptr;
            }
            if (c->toBase == nullptr) {
                return nullptr;
            }
            ptr = c->toBase(ptr);
        }
        return nullptr;
    }
};

} // namespace Engine
