/*
 * Gives Lua scripts the functions that decode a buffer into a reader and read its values. New
 * decodes and registers the reader as a root handle of an environment, and scripts hold it as a
 * light userdata pointer. The number and string functions go through CheckField, then fetch the
 * value at an index; an absent value reads as the schema default, and an unknown field or one of
 * another kind as zero or an empty string. Decode failures are left as error text on the
 * environment.
 */
#include "engine/script/protobuf/ProtobufReaderWrap.h"

#include "engine/script/protobuf/ProtobufLua.h"

namespace Engine {

namespace {

using Kind = ProtobufSchema::Kind;

struct Lookup {
    const ProtobufReader& reader;
    const ProtobufSchema::Field* field;
};

// The reader at 1 and the field named at 2.
Lookup CheckField(lua_State* L) {
    auto& reader = ProtobufLua::Check<ProtobufReader>(L, 1);
    std::string_view key = ProtobufLua::CheckString(L, 2);
    return {reader, ProtobufLua::FindField(L, reader.Type(), 2, key)};
}

// The stored 64-bit pattern of an integer field at an index, or its default; null for other fields.
const uint64_t* IntegerAt(const Lookup& at, long index) {
    // Booleans and enums are of the Integer kind too, so the integer functions read them as
    // numbers. The returned pointer refers into the reader or the schema and is meant for use at
    // once.
    if (!at.field || at.field->kind != Kind::Integer)
        return nullptr;
    const auto* value = at.reader.ScalarAt(*at.field, index);
    return value ? &value->bits : &at.field->defaultBits;
}

int New(lua_State* L) {
    ProtobufEnv* env = nullptr;
    ProtobufLua::Check<ProtobufEnv>(L, 1, &env);
    std::string_view typeName = ProtobufLua::CheckString(L, 2);
    std::span<const uint8_t> buffer;
    if (!ProtobufLua::Buffer(L, 3, buffer))
        ProtobufLua::RaiseNil(L, 3);
    ProtobufHandles& handles = *ProtobufLua::Handles(L);
    handles.Flush();
    const auto* message = env->Schema().FindMessage(typeName);
    if (!message) {
        env->SetError("Proto not found");
        return 0;
    }
    auto decoded = ProtobufReader::Decode(*message, buffer);
    if (!decoded.reader) {
        env->SetError("rmessage decode context error");
        return 0;
    }
    // A record-level problem does not stop the call: the script gets the reader with whatever
    // could be stored, and the error text is set beside it.
    if (decoded.problem)
        env->SetError(decoded.problem);
    lua_pushlightuserdata(L, &handles.AddRoot(*env, std::move(decoded.reader)));
    return 1;
}

int Delete(lua_State* L) {
    ProtobufLua::Check<ProtobufReader>(L, 1);
    ProtobufLua::Handles(L)->DeleteReader(lua_touserdata(L, 1));
    return 0;
}

int Integer(lua_State* L) {
    Lookup at = CheckField(L);
    const uint64_t* bits = IntegerAt(at, static_cast<long>(luaL_checkinteger(L, 3)));
    // Only the low 32 bits count, read as signed: the pattern 0xFFFFFFFF is pushed as -1, where
    // Int32 hands on the unsigned 4294967295.
    lua_pushnumber(L, bits ? static_cast<int32_t>(*bits) : 0);
    return 1;
}

int Int32(lua_State* L) {
    Lookup at = CheckField(L);
    const uint64_t* bits = IntegerAt(at, static_cast<long>(luaL_checkinteger(L, 3)));
    ProtobufLua::PushPointer32(L, bits ? static_cast<uint32_t>(*bits) : 0);
    return 1;
}

int Int64(lua_State* L) {
    Lookup at = CheckField(L);
    const uint64_t* bits = IntegerAt(at, static_cast<long>(luaL_checkinteger(L, 3)));
    ProtobufLua::PushInt64(L, bits ? *bits : 0);
    return 1;
}

int Int52(lua_State* L) {
    Lookup at = CheckField(L);
    const uint64_t* bits = IntegerAt(at, static_cast<long>(luaL_checkinteger(L, 3)));
    // A double holds integers exactly up to 2^53 and rounds many larger ones. The all-ones pattern
    // gives -1 here and about 1.8e19 in Uint52.
    lua_pushnumber(L, bits ? static_cast<double>(static_cast<int64_t>(*bits)) : 0);
    return 1;
}

int Uint52(lua_State* L) {
    Lookup at = CheckField(L);
    const uint64_t* bits = IntegerAt(at, static_cast<long>(luaL_checkinteger(L, 3)));
    lua_pushnumber(L, bits ? static_cast<double>(*bits) : 0);
    return 1;
}

int Real(lua_State* L) {
    Lookup at = CheckField(L);
    auto index = static_cast<long>(luaL_checkinteger(L, 3));
    double value = 0;
    if (at.field && at.field->kind == Kind::Real) {
        const auto* stored = at.reader.ScalarAt(*at.field, index);
        value = stored ? stored->real : at.field->defaultReal;
    }
    lua_pushnumber(L, value);
    return 1;
}

int String(lua_State* L) {
    Lookup at = CheckField(L);
    auto index = static_cast<long>(luaL_optinteger(L, 3, 0));
    if (at.field && at.field->kind == Kind::Bytes) {
        const std::string* stored = at.reader.StringAt(*at.field, index);
        ProtobufLua::PushString(L,
                                stored ? std::string_view(*stored) : std::string_view(at.field->defaultText));
        return 1;
    }
    if (at.field && at.field->enumType) {
        const auto* stored = at.reader.ScalarAt(*at.field, index);
        // An absent enum value reads as the name of its default, while a stored number without a
        // declared name reads as nil.
        if (!stored) {
            ProtobufLua::PushString(L, at.field->defaultText);
            return 1;
        }
        if (const auto* name = at.field->enumType->Name(static_cast<int32_t>(stored->bits)))
            ProtobufLua::PushString(L, *name);
        else
            lua_pushnil(L);
        return 1;
    }
    lua_pushliteral(L, "");
    return 1;
}

int Message(lua_State* L) {
    ProtobufEnv* env = nullptr;
    auto& reader = ProtobufLua::Check<ProtobufReader>(L, 1, &env);
    std::string_view key = ProtobufLua::CheckString(L, 2);
    auto index = static_cast<long>(luaL_optinteger(L, 3, 0));
    const auto* field = ProtobufLua::FindField(L, reader.Type(), 2, key);
    if (!field || field->kind != Kind::Message || !field->message) {
        env->SetError("Invalid key for sub-message");
        // Failure is a null light userdata, not nil, and Lua counts it as true in a condition.
        lua_pushlightuserdata(L, nullptr);
        return 1;
    }
    const ProtobufReader* sub = reader.MessageAt(*field, index);
    // An absent sub-message, or a repeated index out of range, yields the environment's default
    // reader for that type, so a script can go on reading from it.
    if (!sub)
        sub = &env->DefaultReader(*field->message);
    ProtobufLua::Handles(L)->Add(sub, ProtobufHandles::Kind::Reader, *env);
    lua_pushlightuserdata(L, const_cast<ProtobufReader*>(sub));
    return 1;
}

int Size(lua_State* L) {
    Lookup at = CheckField(L);
    lua_pushinteger(L, at.field ? static_cast<lua_Integer>(at.reader.Count(*at.field)) : 0);
    return 1;
}

} // namespace

// The null pair ends the list, as Lua's registration functions expect, so new entries go before
// it.
const luaL_Reg ProtobufReaderWrap::functions[] = {
    {"_rmessage_new", New},         {"_rmessage_delete", Delete}, {"_rmessage_integer", Integer},
    {"_rmessage_int32", Int32},     {"_rmessage_int64", Int64},   {"_rmessage_int52", Int52},
    {"_rmessage_uint52", Uint52},   {"_rmessage_real", Real},     {"_rmessage_string", String},
    {"_rmessage_message", Message}, {"_rmessage_size", Size},     {nullptr, nullptr},
};

} // namespace Engine
