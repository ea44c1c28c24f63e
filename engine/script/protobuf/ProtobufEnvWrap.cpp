/*
 * Gives scripts the functions that create an env, register schemas in it, query its types and
 * enums, and decode a buffer through script callbacks. NewEnv hands out an address, and the other
 * functions look it up through ProtobufLua::Check, which raises when it is not a live env. Decode
 * reports an unknown type or malformed input by returning false and leaving a text in the env,
 * which LastError hands out once.
 */
#include "engine/script/protobuf/ProtobufEnvWrap.h"

#include "engine/script/protobuf/ProtobufLua.h"
#include "engine/script/protobuf/ProtobufTableDecoder.h"

#include <string>

namespace Engine {

namespace {

ProtobufHandles& CheckHandles(lua_State* L) {
    ProtobufHandles* handles = ProtobufLua::Handles(L);
    if (!handles)
        luaL_error(L, "protobuf.c is closed");
    return *handles;
}

int NewEnv(lua_State* L) {
    ProtobufHandles& handles = CheckHandles(L);
    // Outside callbacks, objects retired by the collector can go here, since no decode is using
    // them.
    handles.Flush();
    lua_pushlightuserdata(L, &handles.CreateEnv());
    return 1;
}

int Register(lua_State* L) {
    auto& env = ProtobufLua::Check<ProtobufEnv>(L, 1);
    std::string_view bytes = ProtobufLua::CheckString(L, 2);
    bool registered = false;
    {
        // The string has its own block because luaL_error leaves by a jump in a Lua built as C,
        // which would skip the destructor. The detailed text stays in the env; the raised one is
        // fixed.
        std::string error;
        registered = env.Schema().Register(bytes, error);
        if (!registered)
            env.SetError(error);
    }
    if (!registered)
        return luaL_error(L, "register fail");
    return 0;
}

int Type(lua_State* L) {
    auto& env = ProtobufLua::Check<ProtobufEnv>(L, 1);
    std::string_view typeName = ProtobufLua::CheckString(L, 2);
    const auto* message = env.Schema().FindMessage(typeName);
    if (lua_isnoneornil(L, 3)) {
        lua_pushboolean(L, message != nullptr);
        return 1;
    }
    std::string_view key = ProtobufLua::CheckString(L, 3);
    const auto* field = message ? message->Find(key) : nullptr;
    // 0 stands for an unknown message or field. A message or enum field adds its type's full name
    // as a second result.
    lua_pushinteger(L, field ? field->code : 0);
    if (field && field->message) {
        ProtobufLua::PushString(L, field->message->fullName);
        return 2;
    }
    if (field && field->enumType) {
        ProtobufLua::PushString(L, field->enumType->fullName);
        return 2;
    }
    return 1;
}

int EnumId(lua_State* L) {
    auto& env = ProtobufLua::Check<ProtobufEnv>(L, 1);
    std::string_view enumName = ProtobufLua::CheckString(L, 2);
    std::string_view valueName = ProtobufLua::CheckString(L, 3);
    const auto* values = env.Schema().FindEnum(enumName);
    const int32_t* number = values ? values->Number(valueName) : nullptr;
    // A missing name and a negative number both give no result at all, while 0 is a valid id.
    if (!number || *number < 0)
        return 0;
    lua_pushinteger(L, *number);
    return 1;
}

int LastError(lua_State* L) {
    auto& env = ProtobufLua::Check<ProtobufEnv>(L, 1);
    // Copied into Lua before the env's text is cleared.
    ProtobufLua::PushString(L, env.LastError());
    env.ClearError();
    return 1;
}

int Decode(lua_State* L) {
    ProtobufEnv* env = nullptr;
    ProtobufLua::Check<ProtobufEnv>(L, 1, &env);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    luaL_checktype(L, 3, LUA_TTABLE);
    std::string_view typeName = ProtobufLua::CheckString(L, 4);
    std::span<const uint8_t> buffer;
    if (lua_type(L, 5) == LUA_TSTRING) {
        buffer = ProtobufLua::Bytes(ProtobufLua::CheckString(L, 5));
    } else {
        const void* data = lua_touserdata(L, 5);
        if (!data)
            ProtobufLua::RaiseNil(L, 5);
        lua_Integer length = luaL_checkinteger(L, 6);
        luaL_argcheck(L, length >= 0, 6, "length must not be negative");
        buffer = {static_cast<const uint8_t*>(data), static_cast<size_t>(length)};
    }
    const auto* message = env->Schema().FindMessage(typeName);
    if (!message) {
        env->SetError("Proto not found");
        lua_pushboolean(L, 0);
        return 1;
    }
    ProtobufHandles& handles = *ProtobufLua::Handles(L);
    // While the depth is above zero Flush frees nothing, so an env or pattern retired during a
    // callback keeps its memory until the decode is over.
    handles.BeginCallbacks();
    auto result = ProtobufTableDecoder(L, 2, 3).Decode(*message, buffer);
    // Must come before lua_error, which does not return: a depth left above zero would stop Flush
    // for good.
    handles.EndCallbacks();
    if (result == ProtobufTableDecoder::Result::CallbackError)
        return lua_error(L);
    if (result == ProtobufTableDecoder::Result::Malformed)
        env->SetError("decode context error");
    lua_pushboolean(L, result == ProtobufTableDecoder::Result::Ok);
    return 1;
}

} // namespace

const luaL_Reg ProtobufEnvWrap::functions[] = {
    {"_env_new", NewEnv},       {"_env_register", Register}, {"_env_type", Type}, {"_env_enum_id", EnumId},
    {"_last_error", LastError}, {"_decode", Decode},         {nullptr, nullptr},
};

} // namespace Engine
