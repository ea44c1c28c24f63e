/*
 * Converts between Lua stack values and the views, byte spans and integers the protobuf functions
 * work with, and reaches the handle registry through an upvalue of the running function. Views and
 * spans made here point into Lua strings or caller memory, so the argument must stay on the stack
 * while they are used.
 */
#include "engine/script/protobuf/ProtobufLua.h"

#include <cstring>

namespace Engine {

ProtobufHandles* ProtobufLua::Handles(lua_State* L) {
    auto* box = static_cast<HandlesBox*>(lua_touserdata(L, lua_upvalueindex(handlesUpvalue)));
    return box ? box->get() : nullptr;
}

void ProtobufLua::RaiseNil(lua_State* L, int arg) {
    luaL_error(L, "userdata %d is nil", arg);
    __builtin_unreachable();
}

std::string_view ProtobufLua::CheckString(lua_State* L, int arg) {
    size_t size = 0;
    const char* text = luaL_checklstring(L, arg, &size);
    return {text, size};
}

const ProtobufSchema::Field* ProtobufLua::FindField(lua_State* L, const ProtobufSchema::Message& type,
                                                    int arg, std::string_view key) {
    if (const auto* field = type.FindPinned(key.data()))
        return field;
    const auto* field = type.FindName(key);
    if (!field || lua_type(L, lua_upvalueindex(handlesUpvalue)) != LUA_TUSERDATA)
        return field;
    // The string becomes a key of the box's environment table before its address is pinned.
    // Without that, Lua could collect it and give the address to another text, which FindPinned
    // would then take for this field.
    lua_getfenv(L, lua_upvalueindex(handlesUpvalue));
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, arg);
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
        type.Pin(key.data(), *field);
    }
    lua_pop(L, 1);
    return field;
}

std::span<const uint8_t> ProtobufLua::Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool ProtobufLua::Buffer(lua_State* L, int arg, std::span<const uint8_t>& buffer) {
    if (lua_isstring(L, arg)) {
        size_t size = 0;
        const char* text = lua_tolstring(L, arg, &size);
        buffer = Bytes({text, size});
        return true;
    }
    int type = lua_type(L, arg);
    if (type != LUA_TLIGHTUSERDATA && type != LUA_TUSERDATA)
        return false;
    const void* data = lua_touserdata(L, arg);
    lua_Integer length = luaL_checkinteger(L, arg + 1);
    luaL_argcheck(L, length >= 0, arg + 1, "length must not be negative");
    // Null with length 0 passes as an empty buffer.
    if (!data && length > 0)
        return false;
    buffer = {static_cast<const uint8_t*>(data), static_cast<size_t>(length)};
    return true;
}

void ProtobufLua::PushInt64(lua_State* L, uint64_t bits) {
    char bytes[8];
    // Shifting fixes the byte order on any host: 0x0102 gives 02 01 and six zero bytes.
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>(bits >> (8 * i));
    lua_pushlstring(L, bytes, sizeof bytes);
}

uint64_t ProtobufLua::Int64FromBytes(const char* bytes) {
    uint64_t bits = 0;
    // The inner cast keeps a signed char holding 0x80 from spreading ones over the higher bytes.
    // The caller guarantees 8 readable bytes.
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    return bits;
}

void ProtobufLua::PushPointer32(lua_State* L, uint32_t value) {
    lua_pushlightuserdata(L, reinterpret_cast<void*>(static_cast<uintptr_t>(value)));
}

uint32_t ProtobufLua::Pointer32(lua_State* L, int index) {
    // Keeps the low 32 bits; a value that is not a userdata gives 0.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lua_touserdata(L, index)));
}

} // namespace Engine
