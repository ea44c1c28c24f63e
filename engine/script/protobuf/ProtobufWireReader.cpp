/*
 * Splits an encoded message into records without copying. Next checks for the end and calls
 * ReadRecord, whose failure sets a flag that stops later reads. Length-delimited payloads are
 * views into the caller's buffer, which must outlive them.
 */
#include "engine/script/protobuf/ProtobufWireReader.h"

#include <algorithm>
#include <limits>

namespace Engine {

using google::protobuf::internal::WireFormatLite;

namespace {

constexpr size_t maxBuffer = static_cast<size_t>(std::numeric_limits<int>::max());

} // namespace

// CodedInputStream takes an int size. A larger buffer is clamped to make the cast valid and marked
// broken, so nothing is read from it.
ProtobufWireReader::ProtobufWireReader(std::span<const uint8_t> buffer)
    : buffer(buffer), stream(buffer.data(), static_cast<int>(std::min(buffer.size(), maxBuffer))),
      broken(buffer.size() > maxBuffer) {
    if (!broken)
        stream.SetTotalBytesLimit(static_cast<int>(buffer.size()));
}

bool ProtobufWireReader::Next(Record& record) {
    if (broken || static_cast<size_t>(stream.CurrentPosition()) == buffer.size())
        return false;
    if (!ReadRecord(record))
        broken = true;
    return !broken;
}

bool ProtobufWireReader::ReadRecord(Record& record) {
    uint64_t tag = 0;
    if (!stream.ReadVarint64(&tag) || tag > std::numeric_limits<uint32_t>::max())
        return false;
    // Tag 18 is field 2, wire type 2. Just the payload member that fits the wire type is set; in a
    // reused record the other keeps its old content.
    record.number = static_cast<uint32_t>(tag >> 3);
    record.wire = static_cast<WireType>(tag & 7);
    switch (record.wire) {
    case WireFormatLite::WIRETYPE_VARINT:
        return stream.ReadVarint64(&record.value);
    case WireFormatLite::WIRETYPE_FIXED64:
        return stream.ReadLittleEndian64(&record.value);
    case WireFormatLite::WIRETYPE_FIXED32: {
        uint32_t value = 0;
        bool ok = stream.ReadLittleEndian32(&value);
        record.value = value;
        return ok;
    }
    case WireFormatLite::WIRETYPE_LENGTH_DELIMITED: {
        uint64_t length = 0;
        if (!stream.ReadVarint64(&length) || length > std::numeric_limits<uint32_t>::max())
            return false;
        auto start = static_cast<size_t>(stream.CurrentPosition());
        // Comparing with the bytes left avoids an overflowing sum and keeps the length within int
        // for Skip.
        if (length > buffer.size() - start)
            return false;
        record.bytes = buffer.subspan(start, static_cast<size_t>(length));
        return stream.Skip(static_cast<int>(length));
    }
    default: // groups and the reserved wire types
        return false;
    }
}

// An empty buffer is well formed; nested messages are not looked into.
bool ProtobufWireReader::WellFormed(std::span<const uint8_t> buffer) {
    ProtobufWireReader reader(buffer);
    Record record;
    while (reader.Next(record)) {
    }
    return !reader.Broken();
}

} // namespace Engine
