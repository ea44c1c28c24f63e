/*
 * Turns numeric values into wire bytes and back, driven by a field's declared type. For writing,
 * AppendValue gives the payload and ValueWireType the matching wire type, so their switches have
 * to agree. For reading, a raw payload passes through FromWire, which undoes zigzag and float
 * encoding, and then Normalized, which cuts it to the type's width. Nothing is kept between calls;
 * the writing functions append to the caller's string.
 */
#include "engine/script/protobuf/ProtobufWire.h"

#include "engine/script/NumberCast.h"

namespace Engine {

using google::protobuf::FieldDescriptor;
using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;

namespace {

void AppendFixed32(std::string& out, uint32_t value) {
    uint8_t buffer[4];
    CodedOutputStream::WriteLittleEndian32ToArray(value, buffer);
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer);
}

void AppendFixed64(std::string& out, uint64_t value) {
    uint8_t buffer[8];
    CodedOutputStream::WriteLittleEndian64ToArray(value, buffer);
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer);
}

} // namespace

void ProtobufWire::AppendVarint32(std::string& out, uint32_t value) {
    // 32 bits at 7 per byte need at most 5 bytes; 300 becomes AC 02. The 64-bit form below needs
    // up to 10.
    uint8_t buffer[5];
    uint8_t* end = CodedOutputStream::WriteVarint32ToArray(value, buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(end - buffer));
}

void ProtobufWire::AppendVarint64(std::string& out, uint64_t value) {
    uint8_t buffer[10];
    uint8_t* end = CodedOutputStream::WriteVarint64ToArray(value, buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(end - buffer));
}

// The tag is number * 8 + wire type: field 2, length-delimited, is 18, the byte 12 in hex.
void ProtobufWire::AppendTag(std::string& out, uint32_t number, WireType type) {
    AppendVarint32(out, WireFormatLite::MakeTag(static_cast<int>(number), type));
}

void ProtobufWire::AppendDelimited(std::string& out, uint32_t number, std::string_view bytes) {
    AppendTag(out, number, WireFormatLite::WIRETYPE_LENGTH_DELIMITED);
    AppendVarint32(out, static_cast<uint32_t>(bytes.size()));
    out.append(bytes);
}

// Reals are taken from value.real, the rest from value.bits. Strings, bytes and messages append
// nothing here; AppendDelimited writes such payloads.
void ProtobufWire::AppendValue(std::string& out, const ProtobufSchema::Field& field, Scalar value,
                               Mode mode) {
    auto low = static_cast<uint32_t>(value.bits);
    switch (field.type) {
    // For -1 a packed element is FF FF FF FF 0F, while a pattern element is sign-extended and
    // takes ten bytes. A record writes the bits as given, so the caller has to sign-extend a
    // negative value first.
    case FieldDescriptor::TYPE_INT32:
        // Packed runs and singular pattern fields take the 5-byte form of a negative value.
        if (mode == Mode::PackedElement || mode == Mode::PatternSingular)
            AppendVarint32(out, low);
        else if (mode == Mode::PatternElement)
            AppendVarint64(out, NumberCast::SignExtend32(low));
        else
            AppendVarint64(out, value.bits);
        break;
    case FieldDescriptor::TYPE_INT64:
    case FieldDescriptor::TYPE_UINT64:
        AppendVarint64(out, value.bits);
        break;
    case FieldDescriptor::TYPE_UINT32:
    case FieldDescriptor::TYPE_BOOL:
    // A negative enum number takes 5 bytes, and Normalized restores its sign on reading.
    case FieldDescriptor::TYPE_ENUM:
        AppendVarint32(out, low);
        break;
    case FieldDescriptor::TYPE_SINT32:
        // Zigzag keeps small negatives short: -1 becomes 1, 1 becomes 2, -2 becomes 3.
        AppendVarint32(out, WireFormatLite::ZigZagEncode32(static_cast<int32_t>(low)));
        break;
    case FieldDescriptor::TYPE_SINT64:
        AppendVarint64(out, WireFormatLite::ZigZagEncode64(static_cast<int64_t>(value.bits)));
        break;
    case FieldDescriptor::TYPE_FIXED32:
    case FieldDescriptor::TYPE_SFIXED32:
        AppendFixed32(out, low);
        break;
    case FieldDescriptor::TYPE_FIXED64:
    case FieldDescriptor::TYPE_SFIXED64:
        AppendFixed64(out, value.bits);
        break;
    case FieldDescriptor::TYPE_FLOAT:
        AppendFixed32(out, WireFormatLite::EncodeFloat(NumberCast::ToFloat(value.real)));
        break;
    case FieldDescriptor::TYPE_DOUBLE:
        AppendFixed64(out, WireFormatLite::EncodeDouble(value.real));
        break;
    default:
        break;
    }
}

// For a packed field this is still the type of one element; the run itself is length-delimited,
// which callers handle themselves.
ProtobufWire::WireType ProtobufWire::ValueWireType(const ProtobufSchema::Field& field) {
    switch (field.type) {
    case FieldDescriptor::TYPE_FIXED32:
    case FieldDescriptor::TYPE_SFIXED32:
    case FieldDescriptor::TYPE_FLOAT:
        return WireFormatLite::WIRETYPE_FIXED32;
    case FieldDescriptor::TYPE_FIXED64:
    case FieldDescriptor::TYPE_SFIXED64:
    case FieldDescriptor::TYPE_DOUBLE:
        return WireFormatLite::WIRETYPE_FIXED64;
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_BYTES:
    case FieldDescriptor::TYPE_MESSAGE:
        return WireFormatLite::WIRETYPE_LENGTH_DELIMITED;
    default:
        return WireFormatLite::WIRETYPE_VARINT;
    }
}

ProtobufWire::Scalar ProtobufWire::FromWire(const ProtobufSchema::Field& field, uint64_t raw) {
    Scalar value;
    switch (field.type) {
    case FieldDescriptor::TYPE_SINT32:
        // Raw 3 decodes to -2, kept as FFFFFFFFFFFFFFFE so that the 64-bit pattern carries the
        // sign.
        value.bits = NumberCast::SignExtend32(
            static_cast<uint32_t>(WireFormatLite::ZigZagDecode32(static_cast<uint32_t>(raw))));
        break;
    case FieldDescriptor::TYPE_SINT64:
        value.bits = static_cast<uint64_t>(WireFormatLite::ZigZagDecode64(raw));
        break;
    case FieldDescriptor::TYPE_FLOAT:
        value.real = WireFormatLite::DecodeFloat(static_cast<uint32_t>(raw));
        break;
    case FieldDescriptor::TYPE_DOUBLE:
        value.real = WireFormatLite::DecodeDouble(raw);
        break;
    default:
        value.bits = raw;
        break;
    }
    return value;
}

// Makes both encodings of a negative int32 equal: FFFFFFFF from 5 bytes and the ten-byte form both
// give the 64-bit pattern of -1. A bool sent as 2^32 has a zero low half and so reads as false.
uint64_t ProtobufWire::Normalized(const ProtobufSchema::Field& field, uint64_t bits) {
    switch (field.type) {
    case FieldDescriptor::TYPE_INT32:
    case FieldDescriptor::TYPE_ENUM:
        return NumberCast::SignExtend32(static_cast<uint32_t>(bits));
    case FieldDescriptor::TYPE_UINT32:
    case FieldDescriptor::TYPE_BOOL:
        return static_cast<uint32_t>(bits);
    default:
        return bits;
    }
}

// Whatever is not fixed-width is read as a varint, so a length-delimited type must not be passed.
// The 32-bit local leaves the upper half of `raw` zero.
bool ProtobufWire::ReadRawValue(CodedInputStream& in, WireType type, uint64_t& raw) {
    if (type == WireFormatLite::WIRETYPE_FIXED32) {
        uint32_t value = 0;
        bool ok = in.ReadLittleEndian32(&value);
        raw = value;
        return ok;
    }
    if (type == WireFormatLite::WIRETYPE_FIXED64)
        return in.ReadLittleEndian64(&raw);
    return in.ReadVarint64(&raw);
}

// An empty run gives 0, which is valid. Sizes are handled as int, which suits runs cut by
// ProtobufWireReader, as it refuses buffers above that range.
int ProtobufWire::PackedCount(const ProtobufSchema::Field& field, std::span<const uint8_t> run) {
    WireType type = ValueWireType(field);
    if (type == WireFormatLite::WIRETYPE_FIXED32)
        return run.size() % 4 == 0 ? static_cast<int>(run.size() / 4) : -1;
    if (type == WireFormatLite::WIRETYPE_FIXED64)
        return run.size() % 8 == 0 ? static_cast<int>(run.size() / 8) : -1;
    // Varints differ in length, so they have to be read to be counted: AC 02 05 holds two, 300 and
    // 5, while a lone AC ends inside a value and gives -1.
    CodedInputStream in(run.data(), static_cast<int>(run.size()));
    uint64_t raw = 0;
    int count = 0;
    for (; in.CurrentPosition() < static_cast<int>(run.size()); ++count)
        if (!in.ReadVarint64(&raw))
            return -1;
    return count;
}

} // namespace Engine
