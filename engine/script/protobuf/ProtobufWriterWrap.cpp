/*
 * Lets scripts build protobuf messages through light userdata handles. A root writer is made from
 * a type name and given to the handle table, nested writers hang below it, and each value call
 * finds a field by name, converts its Lua argument and passes the result to the writer. The env
 * that belongs to a handle receives the last error. Writes belong before either buffer call,
 * because the first Finish fixes the layout.
 */
#include "engine/script/protobuf/ProtobufWriterWrap.h"

#include "engine/script/NumberCast.h"
#include "engine/script/protobuf/ProtobufLua.h"

#include <cstdio>

namespace Engine {

namespace {

struct Target {
    ProtobufWriter& writer;
    ProtobufEnv& env;
    const ProtobufSchema::Field* field; // the field named at 2, if any
};

// Check fills env along with the writer, and it is dereferenced here without a test. The field may
// be null, so each caller has to test it before use.
Target CheckTarget(lua_State* L) {
    ProtobufEnv* env = nullptr;
    auto& writer = ProtobufLua::Check<ProtobufWriter>(L, 1, &env);
    std::string_view key = ProtobufLua::CheckString(L, 2);
    return {writer, *env, ProtobufLua::FindField(L, writer.Type(), 2, key)};
}

// An integer write; an unknown key only sets the last error.
int WriteInteger(const Target& target, uint64_t bits) {
    if (const auto* field = target.field)
        target.writer.WriteInteger(*field, bits);
    else
        target.env.SetError("wmessage_interger query key error");
    return 0;
}

int New(lua_State* L) {
    ProtobufEnv* env = nullptr;
    ProtobufLua::Check<ProtobufEnv>(L, 1, &env);
    std::string_view typeName = ProtobufLua::CheckString(L, 2);
    ProtobufHandles& handles = *ProtobufLua::Handles(L);
    handles.Flush();
    const auto* message = env->Schema().FindMessage(typeName);
    if (!message) {
        lua_pushlightuserdata(L, nullptr);
        return 1;
    }
    // The table takes ownership. Lua does not collect light userdata, so a script that drops the
    // value frees nothing by doing so.
    lua_pushlightuserdata(L, &handles.AddRoot(*env, std::make_unique<ProtobufWriter>(*message)));
    return 1;
}

int Delete(lua_State* L) {
    if (ProtobufHandles* handles = ProtobufLua::Handles(L))
        handles->DeleteWriter(lua_touserdata(L, 1));
    return 0;
}

// Keeps the low 32 bits and sign-extends them: -1 becomes 0xFFFFFFFF and then 64 one bits, the
// form protobuf uses for a negative int32.
int Integer(lua_State* L) {
    Target target = CheckTarget(L);
    auto low = static_cast<uint32_t>(luaL_checkinteger(L, 3));
    return WriteInteger(target, NumberCast::SignExtend32(low));
}

int Int52(lua_State* L) {
    Target target = CheckTarget(L);
    return WriteInteger(target, static_cast<uint64_t>(NumberCast::ToInt64(luaL_checknumber(L, 3))));
}

// NaN is not below zero, so it passes the test and goes on to ToUint64.
int Uint52(lua_State* L) {
    Target target = CheckTarget(L);
    lua_Number value = luaL_checknumber(L, 3);
    if (value < 0) {
        char text[32];
        std::snprintf(text, sizeof text, LUA_NUMBER_FMT, value);
        return luaL_error(L, "negative number : %s passed to unsigned field", text);
    }
    return WriteInteger(target, NumberCast::ToUint64(value));
}

int Int32(lua_State* L) {
    Target target = CheckTarget(L);
    if (lua_type(L, 3) != LUA_TLIGHTUSERDATA)
        return luaL_error(L, "Need a lightuserdata for int32");
    return WriteInteger(target, ProtobufLua::Pointer32(L, 3));
}

// Takes the 64 bits as an 8-byte string or as a pointer value, which is zero-extended where
// pointers are narrower. Testing lua_type refuses plain numbers, which lua_tolstring would have
// turned into text.
int Int64(lua_State* L) {
    Target target = CheckTarget(L);
    uint64_t bits = 0;
    if (lua_type(L, 3) == LUA_TSTRING) {
        size_t size = 0;
        const char* bytes = lua_tolstring(L, 3, &size);
        if (size != 8)
            return luaL_error(L, "Need an 8 length string for int64");
        bits = ProtobufLua::Int64FromBytes(bytes);
    } else if (lua_type(L, 3) == LUA_TLIGHTUSERDATA) {
        bits = reinterpret_cast<uintptr_t>(lua_touserdata(L, 3));
    } else {
        return luaL_error(L, "Need an int64 type");
    }
    return WriteInteger(target, bits);
}

int Real(lua_State* L) {
    Target target = CheckTarget(L);
    lua_Number value = luaL_checknumber(L, 3);
    if (const auto* field = target.field)
        target.writer.WriteReal(*field, value);
    else
        target.env.SetError("wmessage_real query key error");
    return 0;
}

// Stricter than the number writers: an unknown key raises a Lua error as well as setting the last
// error.
int String(lua_State* L) {
    Target target = CheckTarget(L);
    std::string_view value = ProtobufLua::CheckString(L, 3);
    const auto* field = target.field;
    if (!field) {
        target.env.SetError("wmessage_string query key error");
        return luaL_error(L, "Write string error : %s", lua_tostring(L, 3));
    }
    if (!target.writer.WriteString(*field, value)) {
        target.env.SetError(field->packed ? "wmessage_string packed invalid enum"
                                          : "wmessage_string invalid enum");
        return luaL_error(L, "Write string error : %s", lua_tostring(L, 3));
    }
    return 0;
}

int Message(lua_State* L) {
    Target target = CheckTarget(L);
    const auto* field = target.field;
    if (!field || field->kind != ProtobufSchema::Kind::Message) {
        target.env.SetError("wmessage_message query key error");
        lua_pushlightuserdata(L, nullptr);
        return 1;
    }
    ProtobufWriter* child = target.writer.AddChild(*field);
    if (!child)
        return luaL_error(L, "wmessage_message nesting deeper than %d", ProtobufWriter::maxDepth);
    // The parent writer owns the child through a unique_ptr, so this address stays the same when
    // more children are added.
    ProtobufLua::Handles(L)->Add(child, ProtobufHandles::Kind::Writer, target.env);
    lua_pushlightuserdata(L, child);
    return 1;
}

// The pointer borrows the writer's own bytes and does not keep them alive, so a script must be
// done with it before the writer is deleted. The size is needed because the bytes may contain
// zeros.
int Buffer(lua_State* L) {
    std::string_view bytes = ProtobufLua::Check<ProtobufWriter>(L, 1).Finish();
    lua_pushlightuserdata(L, const_cast<char*>(bytes.data()));
    lua_pushinteger(L, static_cast<lua_Integer>(bytes.size()));
    return 2;
}

int BufferString(lua_State* L) {
    ProtobufLua::PushString(L, ProtobufLua::Check<ProtobufWriter>(L, 1).Finish());
    return 1;
}

} // namespace

// The null pair ends the list for Lua's registration functions, so new entries go before it.
const luaL_Reg ProtobufWriterWrap::functions[] = {
    {"_wmessage_new", New},       {"_wmessage_delete", Delete}, {"_wmessage_integer", Integer},
    {"_wmessage_real", Real},     {"_wmessage_string", String}, {"_wmessage_message", Message},
    {"_wmessage_int32", Int32},   {"_wmessage_int64", Int64},   {"_wmessage_int52", Int52},
    {"_wmessage_uint52", Uint52}, {"_wmessage_buffer", Buffer}, {"_wmessage_buffer_string", BufferString},
    {nullptr, nullptr},
};

} // namespace Engine
