#pragma once

#include "engine/script/protobuf/ProtobufSchema.h"

#include <cstdint>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// Wire-format encoding of single values, and the value rules shared by every decoder.
class ProtobufWire {
public:
    using WireType = google::protobuf::internal::WireFormatLite::WireType;

    // One numeric value as writers and readers hold it: integers as a 64-bit pattern, reals as doubles.
    struct Scalar {
        uint64_t bits = 0;
        double real = 0;
    };

    // Where a value is written. Only int32 fields encode differently between them.
    enum class Mode { Record, PackedElement, PatternSingular, PatternElement };

    static void AppendVarint32(std::string& out, uint32_t value);
    static void AppendVarint64(std::string& out, uint64_t value);
    static void AppendTag(std::string& out, uint32_t number, WireType type);
    // A length-delimited record: tag, length, bytes.
    static void AppendDelimited(std::string& out, uint32_t number, std::string_view bytes);
    // The payload of one numeric value, without its tag.
    static void AppendValue(std::string& out, const ProtobufSchema::Field& field, Scalar value, Mode mode);

    // The wire type of one value of a numeric field.
    static WireType ValueWireType(const ProtobufSchema::Field& field);
    // The value of a numeric field from a record of its own wire type: zigzag undone, floats widened.
    static Scalar FromWire(const ProtobufSchema::Field& field, uint64_t raw);
    // The value the decoders deliver: 32-bit types keep their low 32 bits, sign-extended where signed.
    static uint64_t Normalized(const ProtobufSchema::Field& field, uint64_t bits);

    // The number of values in a packed run of the field's values, or -1 when the run is not used up exactly.
    static int PackedCount(const ProtobufSchema::Field& field, std::span<const uint8_t> run);
    static bool PackedRunValid(const ProtobufSchema::Field& field, std::span<const uint8_t> run) {
        return PackedCount(field, run) >= 0;
    }
    // Calls fn(Scalar) for each element of a packed run, but only when the whole run is well formed.
    template <class F>
    static bool ForEachPacked(const ProtobufSchema::Field& field, std::span<const uint8_t> run, F&& fn);
    // The same for a run already known to be well formed.
    template <class F>
    static void ForEachInValidRun(const ProtobufSchema::Field& field, std::span<const uint8_t> run, F&& fn);

private:
    static bool ReadRawValue(google::protobuf::io::CodedInputStream& in, WireType type, uint64_t& raw);
};

template <class F>
bool ProtobufWire::ForEachPacked(const ProtobufSchema::Field& field, std::span<const uint8_t> run, F&& fn) {
    if (!PackedRunValid(field, run))
        return false;
    ForEachInValidRun(field, run, fn);
    return true;
}

template <class F>
void ProtobufWire::ForEachInValidRun(const ProtobufSchema::Field& field, std::span<const uint8_t> run,
                                     F&& fn) {
    WireType type = ValueWireType(field);
    google::protobuf::io::CodedInputStream in(run.data(), static_cast<int>(run.size()));
    uint64_t raw = 0;
    while (in.CurrentPosition() < static_cast<int>(run.size()) && ReadRawValue(in, type, raw))
        fn(FromWire(field, raw));
}

} // namespace Engine
