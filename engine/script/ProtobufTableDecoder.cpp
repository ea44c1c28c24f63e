/*
 * Decodes a protobuf buffer into the Lua table at stack index `target`. Decode checks the whole
 * buffer first, then walks its records, skips unknown field numbers and hands the rest to Store,
 * which writes one field or adds to its array. Nested messages aren't decoded here: the script
 * function at `callback` gets the type name and the bytes, and its result is stored. Both indices
 * are used at varying stack depths, so they must not be relative to the top.
 */
#include "engine/script/ProtobufTableDecoder.h"

#include "engine/script/ProtobufLua.h"

#include <vector>

namespace Engine {

using google::protobuf::internal::WireFormatLite;

ProtobufTableDecoder::Result ProtobufTableDecoder::Decode(const ProtobufSchema::Message& type,
                                                          std::span<const uint8_t> buffer) {
    if (!ProtobufWireReader::WellFormed(buffer))
        return Result::Malformed;
    // One bit per field: whether its array was already replaced in this call.
    const size_t fieldCount = type.FieldCount();
    // Up to 256 fields fit in the four words on the stack; a type with 300 takes 300 / 64 + 1 = 5
    // words from the heap.
    uint64_t small[4] = {};
    std::vector<uint64_t> large;
    uint64_t* seen = small;
    if (fieldCount > 64 * std::size(small)) {
        large.resize(fieldCount / 64 + 1);
        seen = large.data();
    }
    ProtobufWireReader in(buffer);
    ProtobufWireReader::Record record;
    while (in.Next(record)) {
        const auto* field = type.FindNumber(record.number);
        // A callback may register extensions meanwhile; their fields are beyond this call's bits.
        if (!field || field->index >= fieldCount)
            continue;
        Result result = Store(*field, record, seen);
        if (result != Result::Ok)
            return result;
    }
    return Result::Ok;
}

ProtobufTableDecoder::Result ProtobufTableDecoder::Store(const ProtobufSchema::Field& field,
                                                         const ProtobufWireReader::Record& record,
                                                         uint64_t* seen) {
    const bool delimited = record.wire == WireFormatLite::WIRETYPE_LENGTH_DELIMITED;
    // A message field with no type attached is skipped without failing the decode.
    if (field.kind == ProtobufSchema::Kind::Message && !field.message)
        return Result::Ok;
    if (field.kind == ProtobufSchema::Kind::Bytes || field.kind == ProtobufSchema::Kind::Message) {
        if (!delimited)
            return Result::Failed;
        if (field.repeated)
            PushArray(field, seen);
        else
            PushKey(field);
        // A failed callback returns at once, leaving the key or array on the stack beneath the
        // error value.
        if (field.kind == ProtobufSchema::Kind::Bytes)
            lua_pushlstring(L, reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
        else if (!PushMessage(field, record.bytes))
            return Result::CallbackError;
        if (field.repeated) {
            Append();
            lua_pop(L, 1);
        } else {
            lua_rawset(L, target);
        }
        return Result::Ok;
    }
    // A repeated field may also arrive as one value per record; each such record appends one
    // element.
    if (record.wire == ProtobufWire::ValueWireType(field)) {
        if (field.repeated) {
            PushArray(field, seen);
            PushScalar(field, ProtobufWire::FromWire(field, record.value));
            Append();
            lua_pop(L, 1);
        } else {
            PushKey(field);
            PushScalar(field, ProtobufWire::FromWire(field, record.value));
            lua_rawset(L, target);
        }
        return Result::Ok;
    }
    // What remains must be a packed run. It is checked whole before the array is touched, so a bad
    // run stores nothing.
    if (!field.repeated || !delimited || !ProtobufWire::PackedRunValid(field, record.bytes))
        return Result::Failed;
    PushArray(field, seen);
    ProtobufWire::ForEachPacked(field, record.bytes, [&](ProtobufWire::Scalar value) {
        PushScalar(field, value);
        Append();
    });
    lua_pop(L, 1);
    return Result::Ok;
}

void ProtobufTableDecoder::PushKey(const ProtobufSchema::Field& field) {
    ProtobufLua::PushString(L, field.name);
}

// Leaves the field's array on top of the stack. The first record of a field in a call replaces
// whatever the table held, so decoding into a used table doesn't add to old elements; later
// records find the bit set and continue the same array. Field index 70, for example, uses bit 6 of
// word 1. If the entry is no longer a table by then, a new array is started.
void ProtobufTableDecoder::PushArray(const ProtobufSchema::Field& field, uint64_t* seen) {
    uint64_t& word = seen[field.index / 64];
    const uint64_t bit = uint64_t{1} << (field.index % 64);
    PushKey(field);
    if (word & bit) {
        lua_rawget(L, target);
        if (lua_istable(L, -1))
            return;
        lua_pop(L, 1);
        PushKey(field);
    }
    word |= bit;
    lua_newtable(L);
    lua_pushvalue(L, -1);
    // Turns key, array, array into array, key, array, so that rawset takes the upper two and one
    // array stays for the caller.
    lua_insert(L, -3);
    lua_rawset(L, target);
}

// Pushes exactly one value, which may be nil: an enum number without a name gives nil, which
// leaves a single field unset and which Append drops from an array.
void ProtobufTableDecoder::PushScalar(const ProtobufSchema::Field& field, ProtobufWire::Scalar value) {
    const uint64_t bits = ProtobufWire::Normalized(field, value.bits);
    switch (field.code & 127) {
    case 1:
        // The cast restores the sign: low bits 0xFFFFFFFF become -1.
        lua_pushnumber(L, static_cast<int32_t>(bits));
        break;
    case 2:
        lua_pushnumber(L, value.real);
        break;
    case 3:
        lua_pushboolean(L, bits != 0);
        break;
    case 4:
        if (const auto* name = field.enumType ? field.enumType->Name(static_cast<int32_t>(bits)) : nullptr)
            ProtobufLua::PushString(L, *name);
        else
            lua_pushnil(L);
        break;
    case 7:
        ProtobufLua::PushInt64(L, bits);
        break;
    case 8:
        ProtobufLua::PushPointer32(L, static_cast<uint32_t>(bits));
        break;
    case 10:
        // A double holds whole numbers exactly up to 2^53; larger ones are rounded.
        lua_pushnumber(L, static_cast<double>(static_cast<int64_t>(bits)));
        break;
    default:
        lua_pushnumber(L, static_cast<double>(bits));
        break;
    }
}

// Takes the value on top and adds it to the array beneath. Nil is dropped without using up an
// index, so the array gets no holes and its length stays usable for finding the next slot.
void ProtobufTableDecoder::Append() {
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2) + 1));
}

// On success the callback's single result replaces the function and its arguments on the stack,
// ready to be stored like any other value.
bool ProtobufTableDecoder::PushMessage(const ProtobufSchema::Field& field, std::span<const uint8_t> bytes) {
    lua_pushvalue(L, callback);
    ProtobufLua::PushString(L, field.message->fullName);
    lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // On failure the error value stays on top, for the caller to raise again.
    return lua_pcall(L, 2, 1, 0) == 0;
}

} // namespace Engine
