#pragma once

#include "engine/script/protobuf/ProtobufSchema.h"
#include "engine/script/protobuf/ProtobufWire.h"
#include "engine/script/protobuf/ProtobufWireReader.h"

#include <lua.hpp>
#include <span>

namespace Engine {

// Decodes a message straight into a Lua table, in wire order. Message fields become whatever the callback
// returns for (type name, bytes).
class ProtobufTableDecoder {
public:
    enum class Result {
        Ok,
        Malformed,    // broken framing: the table is untouched
        Failed,       // a record of the wrong wire type or a bad packed run: earlier fields stay
        CallbackError // the callback raised: its error value is on top of the stack
    };

    // `callback` and `target` are absolute stack indices.
    ProtobufTableDecoder(lua_State* L, int callback, int target) : L(L), callback(callback), target(target) {}

    Result Decode(const ProtobufSchema::Message& type, std::span<const uint8_t> buffer);

private:
    Result Store(const ProtobufSchema::Field& field, const ProtobufWireReader::Record& record,
                 uint64_t* seen);
    void PushKey(const ProtobufSchema::Field& field);
    // Leaves the field's array of this call on the stack, making it the first time with room for
    // `sizeHint` values.
    void PushArray(const ProtobufSchema::Field& field, uint64_t* seen, int sizeHint = 0);
    void PushScalar(const ProtobufSchema::Field& field, ProtobufWire::Scalar value);
    // Appends the value on top of the stack to the array below it; nil is dropped.
    void Append();
    bool PushMessage(const ProtobufSchema::Field& field, std::span<const uint8_t> bytes);

    // Array sizes beyond this are left to grow.
    static constexpr int maxSizeHint = 1 << 16;

    lua_State* L;
    int callback;
    int target;
    const int* counts = nullptr; // records of each repeated field in the buffer, by field index
};

} // namespace Engine
