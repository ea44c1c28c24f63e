#pragma once

#include <cstdint>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>
#include <span>

namespace Engine {

// Reads the records of one encoded message in order. Groups, reserved wire types, truncated records,
// overlong varints and tags beyond 32 bits break the framing.
class ProtobufWireReader {
public:
    using WireType = google::protobuf::internal::WireFormatLite::WireType;

    struct Record {
        uint32_t number = 0;
        WireType wire = WireType::WIRETYPE_VARINT;
        uint64_t value = 0;             // varint and fixed-width payloads
        std::span<const uint8_t> bytes; // length-delimited payloads, inside the buffer
    };

    explicit ProtobufWireReader(std::span<const uint8_t> buffer);

    // The next record; false at the end of the buffer or where the framing breaks.
    bool Next(Record& record);
    bool Broken() const { return broken; }

    // Whether the whole buffer reads as records.
    static bool WellFormed(std::span<const uint8_t> buffer);

private:
    bool ReadRecord(Record& record);

    std::span<const uint8_t> buffer;
    google::protobuf::io::CodedInputStream stream;
    bool broken = false;
};

} // namespace Engine
