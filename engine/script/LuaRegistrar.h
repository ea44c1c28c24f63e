#pragma once

#include "engine/core/Object.h"
#include "engine/script/LuaClassInfo.h"
#include "engine/script/LuaField.h"
#include "engine/script/LuaState.h"

#include <lua.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

// Enters modules, classes, static libraries and enumerations into a state. Calls nest: a module holds
// classes and sub-modules; each Begin has its End.
//
// A class table is also the metatable of its objects: methods are plain fields; getters, setters and the
// base class table (searched for inherited members) sit in its array slots (LuaClassInfo::Slot).
// Every registered function carries two upvalues for its error texts: "Class.member" and "member".
// A class may come before its base: it is linked to the base, and its members flattened again, once the
// base class is closed.
class LuaRegistrar {
public:
    explicit LuaRegistrar(LuaState& state) : state(state), L(state.L()) {}

    // An empty name is the global module.
    void BeginModule(std::string_view name);
    void EndModule();

    template <class T, class Base = void> void BeginClass(std::string_view name) {
        LuaClassInfo& info = state.AddClass(typeid(T));
        info.kind =
            std::is_base_of_v<Object, T> ? LuaClassInfo::Kind::EngineObject : LuaClassInfo::Kind::PlainObject;
        if constexpr (std::is_base_of_v<Object, T>) {
            (void)kFieldType<T*>; // fields referring to T
        }
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>);
            info.base = state.FindClass(typeid(Base));
            info.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
            if (info.base == nullptr) {
                awaitingBase.push_back({&typeid(Base), &info});
            }
        }
        OpenClass(info, name);
    }
    void EndClass() { CloseClass(); }

    void BeginStaticLib(std::string_view name);
    void EndStaticLib() { CloseClass(); }

    // Registers "IntToEnum"; members follow with EnumValue.
    template <class E> void BeginEnum(std::string_view name) {
        static_assert(std::is_enum_v<E>);
        (void)kFieldType<E>;
        LuaClassInfo& info = state.AddClass(typeid(E));
        info.kind = LuaClassInfo::Kind::Enum;
        OpenClass(info, name);
    }
    void EnumValue(std::string_view name, int value);
    void EndEnum() { CloseClass(); }

    void Function(std::string_view name, lua_CFunction fn);
    // A property or field: `set` is null for read-only members.
    void Var(std::string_view name, lua_CFunction get, lua_CFunction set);
    // A field of the class's template-field registration (ComponentFieldAccess), readable and writable
    // under its registered name with the conversions of its C++ type, as Var with LuaGetter and LuaSetter
    // of the member would be. Throws std::logic_error when the class has no such field or scripts have no
    // form for its type.
    void Field(std::string_view name);
    // An event: reading gives the proxy for `+` and `-`, assigning takes the operation object.
    void Event(std::string_view name, lua_CFunction get, lua_CFunction set);
    // A value stored in the module table itself (a delegate constructor registered under a module).
    void ModuleFunction(std::string_view name, lua_CFunction fn);

    // The run time's own base types: the engine's base object, the routine handle and the class of plain
    // objects of unregistered classes.
    void RegisterBaseTypes();

    // The member lookups of class tables (instance index and assignment, the static ones, then the
    // function that gives a closed class its flattened tables and own lookups), as registry references;
    // their chunk name is skipped when an error names the calling line.
    static constexpr const char* kMemberLookupsChunk = "=[members]";
    static constexpr int kMemberLookupCount = 5;
    static constexpr int kCloseLookup = 4;
    static void CreateMemberLookups(lua_State* L, int refs[kMemberLookupCount]);

private:
    void OpenClass(LuaClassInfo& info, std::string_view name);
    void CloseClass();
    // Links the classes waiting for `base` (the class table on top of the stack) to it.
    void LinkAwaitingClasses(LuaClassInfo& base);
    std::string Prefix() const;
    // Enters the getter and setter (either may be null) of a member into the class on top of the stack;
    // those of a field carry the field and the class as two more upvalues.
    void SetAccessors(std::string_view name, lua_CFunction get, lua_CFunction set,
                      const ComponentFieldAccess* field);
    void PushNames(std::string_view member);
    // Whether `type` is the class being registered or one of its bases.
    bool IsCurrentClassOrBase(const std::type_info& type) const;
    // A free function whose first parameter is an object of the class being registered.
    bool IsMethodOfFirstArgument(lua_CFunction fn) const;
    // Pushes a maker of the script stub that tests arguments of `types` (LuaSignatures::ArgumentTwin,
    // LuaBind.h, LuaArgumentsUnchecked), loaded anew for each function so that its stub has a prototype
    // of its own: the compiler then guards the stub itself instead of its prototype and each upvalue.
    static void PushTwinStub(lua_State* L, std::string_view types);

    LuaState& state;
    lua_State* L;
    std::vector<std::string> modules;
    LuaClassInfo* current = nullptr;
    bool inEvent = false; // an event's accessors are told to the observer as the event
    // Classes opened before their base: the base type and the class.
    std::vector<std::pair<const std::type_info*, LuaClassInfo*>> awaitingBase;
};

} // namespace Engine
