/*
 * Fills a Lua table from one encoded message in two passes over the buffer. The first checks the
 * framing and counts records before Lua is touched; the second hands each record of a known field
 * to Store, which pushes a key or an array, then the value, and stores it by raw access. The seen
 * bits and counts live in Decode's frame, so Store relies on being called from there.
 */
#include "engine/script/protobuf/ProtobufTableDecoder.h"

#include "engine/script/protobuf/ProtobufLua.h"

#include <vector>

namespace Engine {

using google::protobuf::internal::WireFormatLite;

ProtobufTableDecoder::Result ProtobufTableDecoder::Decode(const ProtobufSchema::Message& type,
                                                          std::span<const uint8_t> buffer) {
    // One bit per field: whether its array was already replaced in this call.
    const size_t fieldCount = type.FieldCount();
    // Four words cover 256 fields without an allocation. A message of 300 fields takes 300 / 64 +
    // 1 = 5 words, and its last index, 299, is bit 43 of word 4.
    uint64_t small[4] = {};
    std::vector<uint64_t> large;
    uint64_t* seen = small;
    if (fieldCount > 64 * std::size(small)) {
        large.resize(fieldCount / 64 + 1);
        seen = large.data();
    }
    // The pass that checks the framing also counts the records of each repeated field, so that each
    // array is made at its size.
    int smallCounts[64] = {};
    std::vector<int> largeCounts;
    int* recordCounts = smallCounts;
    if (fieldCount > std::size(smallCounts)) {
        largeCounts.resize(fieldCount);
        recordCounts = largeCounts.data();
    }
    ProtobufWireReader check(buffer);
    ProtobufWireReader::Record record;
    while (check.Next(record)) {
        const auto* field = type.FindNumber(record.number);
        if (field && field->repeated && field->index < fieldCount && recordCounts[field->index] < maxSizeHint)
            ++recordCounts[field->index];
    }
    if (check.Broken())
        return Result::Malformed;
    counts = recordCounts;
    ProtobufWireReader in(buffer);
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

// Success leaves the stack at the height it had on entry. After a callback error the key or array
// stays below the error value.
ProtobufTableDecoder::Result ProtobufTableDecoder::Store(const ProtobufSchema::Field& field,
                                                         const ProtobufWireReader::Record& record,
                                                         uint64_t* seen) {
    const bool delimited = record.wire == WireFormatLite::WIRETYPE_LENGTH_DELIMITED;
    if (field.kind == ProtobufSchema::Kind::Message && !field.message)
        return Result::Ok;
    if (field.kind == ProtobufSchema::Kind::Bytes || field.kind == ProtobufSchema::Kind::Message) {
        if (!delimited)
            return Result::Failed;
        if (field.repeated)
            PushArray(field, seen, counts[field.index]);
        else
            PushKey(field);
        if (field.kind == ProtobufSchema::Kind::Bytes)
            lua_pushlstring(L, reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
        else if (!PushMessage(field, record.bytes))
            return Result::CallbackError;
        if (field.repeated) {
            Append();
            lua_pop(L, 1);
        } else {
            // A nil from the callback removes the key, so it also clears what an earlier record of
            // the field stored.
            lua_rawset(L, target);
        }
        return Result::Ok;
    }
    // The record decides, not the declaration: a field declared packed still accepts single
    // values, and a repeated one not declared packed accepts a run below.
    if (record.wire == ProtobufWire::ValueWireType(field)) {
        if (field.repeated) {
            PushArray(field, seen, counts[field.index]);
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
    if (!field.repeated || !delimited)
        return Result::Failed;
    // The run is checked before the table is touched: six bytes for a fixed32 field give -1 and
    // fail. An empty run gives 0 and, as the field's first record, still replaces an old array
    // with an empty one.
    const int count = ProtobufWire::PackedCount(field, record.bytes);
    if (count < 0)
        return Result::Failed;
    PushArray(field, seen, count);
    // Nothing else runs during the run, so the length is read once.
    auto length = static_cast<int>(lua_objlen(L, -1));
    ProtobufWire::ForEachInValidRun(field, record.bytes, [&](ProtobufWire::Scalar value) {
        PushScalar(field, value);
        if (lua_isnil(L, -1))
            lua_pop(L, 1);
        else
            lua_rawseti(L, -2, ++length);
    });
    lua_pop(L, 1);
    return Result::Ok;
}

void ProtobufTableDecoder::PushKey(const ProtobufSchema::Field& field) {
    ProtobufLua::PushString(L, field.name);
}

// The first use in a call replaces whatever the target held under the key, so decoding into a
// reused table does not add to old arrays; later uses find the bit set and fetch the same array.
// Index 70 is bit 6 of word 1.
void ProtobufTableDecoder::PushArray(const ProtobufSchema::Field& field, uint64_t* seen, int sizeHint) {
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
    lua_createtable(L, sizeHint, 0);
    // The stack goes from key, array to array, key, array; lua_rawset takes the upper two and
    // leaves the array for the caller.
    lua_pushvalue(L, -1);
    lua_insert(L, -3);
    lua_rawset(L, target);
}

void ProtobufTableDecoder::PushScalar(const ProtobufSchema::Field& field, ProtobufWire::Scalar value) {
    const uint64_t bits = ProtobufWire::Normalized(field, value.bits);
    // Masking with 127 drops the 128 added for repeated fields, so an element is pushed like a
    // singular value.
    switch (field.code & 127) {
    case 1:
        lua_pushnumber(L, static_cast<int32_t>(bits));
        break;
    case 2:
        lua_pushnumber(L, value.real);
        break;
    case 3:
        lua_pushboolean(L, bits != 0);
        break;
    case 4:
        // A number without a name becomes nil: Append and the packed loop drop it, while a
        // singular field loses its key.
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
        lua_pushnumber(L, static_cast<double>(static_cast<int64_t>(bits)));
        break;
    default:
        lua_pushnumber(L, static_cast<double>(bits));
        break;
    }
}

void ProtobufTableDecoder::Append() {
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2) + 1));
}

// The nested bytes go to the callback undecoded. lua_pcall leaves exactly one value either way,
// nil if the callback returns nothing, and a raised error becomes a return value, so Decode frees
// its vectors before the caller raises it again.
bool ProtobufTableDecoder::PushMessage(const ProtobufSchema::Field& field, std::span<const uint8_t> bytes) {
    lua_pushvalue(L, callback);
    ProtobufLua::PushString(L, field.message->fullName);
    lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // On failure the error value stays on top, for the caller to raise again.
    return lua_pcall(L, 2, 1, 0) == 0;
}

} // namespace Engine
