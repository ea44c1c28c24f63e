#pragma once

#include "engine/script/protobuf/ProtobufHandles.h"

#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <span>
#include <string_view>

namespace Engine {

// Lua-side helpers shared by the protocol-buffer module's functions. Every module function carries two
// upvalues: the state's handle registry and the metatable of GC anchors.
class ProtobufLua {
public:
    // The registry box held by upvalue 1; it is empty once the Lua state has begun closing.
    using HandlesBox = std::unique_ptr<ProtobufHandles>;
    static constexpr int handlesUpvalue = 1;
    static constexpr int anchorUpvalue = 2;

    static ProtobufHandles* Handles(lua_State* L);

    // The live object of type T at argument `arg`; raises "userdata N is nil" otherwise.
    template <class T> static T& Check(lua_State* L, int arg, ProtobufEnv** env = nullptr);
    [[noreturn]] static void RaiseNil(lua_State* L, int arg);

    static std::string_view CheckString(lua_State* L, int arg);
    // The field named by the string argument `arg`, whose text is `key`. A key found is kept alive in the
    // handle box's table, so that the same string is found again by its address alone.
    static const ProtobufSchema::Field* FindField(lua_State* L, const ProtobufSchema::Message& type, int arg,
                                                  std::string_view key);
    static std::span<const uint8_t> Bytes(std::string_view text);
    // A buffer argument: a string (or number), else a userdata pointer with the length at `arg + 1`.
    // False when it is neither, or a null pointer with a nonzero length.
    static bool Buffer(lua_State* L, int arg, std::span<const uint8_t>& buffer);

    static void PushString(lua_State* L, std::string_view text) {
        lua_pushlstring(L, text.data(), text.size());
    }
    // A 64-bit value as its 8 bytes, little-endian.
    static void PushInt64(lua_State* L, uint64_t bits);
    static uint64_t Int64FromBytes(const char* bytes);
    static void PushPointer32(lua_State* L, uint32_t value);
    static uint32_t Pointer32(lua_State* L, int index);
};

template <class T> T& ProtobufLua::Check(lua_State* L, int arg, ProtobufEnv** env) {
    ProtobufHandles::Kind kind = ProtobufHandles::Kind::Env;
    if constexpr (std::is_same_v<T, ProtobufReader>)
        kind = ProtobufHandles::Kind::Reader;
    else if constexpr (std::is_same_v<T, ProtobufWriter>)
        kind = ProtobufHandles::Kind::Writer;
    else if constexpr (std::is_same_v<T, ProtobufPattern>)
        kind = ProtobufHandles::Kind::Pattern;
    void* object = lua_touserdata(L, arg);
    ProtobufHandles* handles = Handles(L);
    const ProtobufHandles::Entry* entry = object && handles ? handles->Find(object, kind) : nullptr;
    if (!entry)
        RaiseNil(L, arg);
    if (env)
        *env = entry->env;
    return *static_cast<T*>(object);
}

} // namespace Engine
