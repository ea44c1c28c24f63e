/*
 * Collects one message's fields and joins them into its encoding. Plain records go straight into
 * one string, packed values into a run per field, and nested messages into child writers. Finish
 * appends the runs and then the children after the records, so the output need not follow field
 * numbers or call order. Values written after that are ignored.
 */
#include "engine/script/protobuf/ProtobufWriter.h"

#include "engine/script/NumberCast.h"

#include <algorithm>

namespace Engine {

using google::protobuf::FieldDescriptor;

ProtobufWriter::ProtobufWriter(const ProtobufSchema::Message& type, int depth) : type(type), depth(depth) {}

ProtobufWriter::~ProtobufWriter() = default;

void ProtobufWriter::WriteInteger(const ProtobufSchema::Field& field, uint64_t bits) {
    if (finished || field.kind != ProtobufSchema::Kind::Integer)
        return;
    if (!field.AlwaysWritten()) {
        // Enums compare by their low 32 bits, so -1 matches its default whether or not it was
        // sign-extended.
        bool isDefault = field.type == FieldDescriptor::TYPE_ENUM
                             ? static_cast<uint32_t>(bits) == static_cast<uint32_t>(field.defaultBits)
                             : bits == field.defaultBits;
        if (isDefault)
            return;
    }
    Append(field, {bits, 0});
}

void ProtobufWriter::WriteReal(const ProtobufSchema::Field& field, double value) {
    if (finished || field.kind != ProtobufSchema::Kind::Real)
        return;
    // NaN compares equal to nothing, so it is written even when it is the default.
    if (!field.AlwaysWritten() && value == field.defaultReal)
        return;
    Append(field, {0, value});
}

bool ProtobufWriter::WriteString(const ProtobufSchema::Field& field, std::string_view value) {
    if (field.type == FieldDescriptor::TYPE_ENUM) {
        // The name is looked up before anything is skipped, so an unknown one is reported even
        // after Finish. The default is matched by name: an alias with the default's number is
        // still written.
        const int32_t* number = field.enumType ? field.enumType->Number(value) : nullptr;
        if (!number)
            return false;
        if (finished || (!field.AlwaysWritten() && value == field.defaultText))
            return true;
        Append(field, {NumberCast::SignExtend32(static_cast<uint32_t>(*number)), 0});
        return true;
    }
    if (finished || field.kind != ProtobufSchema::Kind::Bytes)
        return true;
    if (!field.AlwaysWritten()) {
        // A bytes field is left out when empty; a string is compared with its declared default.
        bool isDefault =
            field.type == FieldDescriptor::TYPE_BYTES ? value.empty() : value == field.defaultText;
        if (isDefault)
            return true;
    }
    ProtobufWire::AppendDelimited(Records(maxRecordFraming + value.size()), field.number, value);
    return true;
}

ProtobufWriter* ProtobufWriter::AddChild(const ProtobufSchema::Field& field) {
    if (field.kind != ProtobufSchema::Kind::Message || !field.message || depth + 1 > maxDepth)
        return nullptr;
    // The writer sits behind a unique_ptr, so the returned pointer stays valid when the vector
    // grows. A child that gets no fields still yields an empty record.
    children.push_back({&field, std::make_unique<ProtobufWriter>(*field.message, depth + 1)});
    return children.back().writer.get();
}

std::string_view ProtobufWriter::Finish() {
    if (finished)
        return records;
    // Room for every record that follows: a tag and a length take at most 10 bytes.
    size_t total = records.size();
    for (const auto& run : packed)
        total += 10 + run.bytes.size();
    // This call finishes each child; the one in the last loop returns the stored result.
    for (const auto& child : children)
        total += 10 + child.writer->Finish().size();
    records.reserve(total);
    for (const auto& run : packed)
        ProtobufWire::AppendDelimited(records, run.field->number, run.bytes);
    for (const auto& child : children)
        ProtobufWire::AppendDelimited(records, child.field->number, child.writer->Finish());
    finished = true;
    packed.clear();
    return records;
}

void ProtobufWriter::Append(const ProtobufSchema::Field& field, ProtobufWire::Scalar value) {
    if (field.packed) {
        // The run holds bare values; Finish writes its single tag and length.
        ProtobufWire::AppendValue(RunOf(field), field, value, ProtobufWire::Mode::PackedElement);
        return;
    }
    ProtobufWire::AppendTag(Records(maxRecordFraming), field.number, ProtobufWire::ValueWireType(field));
    ProtobufWire::AppendValue(records, field, value, ProtobufWire::Mode::Record);
}

std::string& ProtobufWriter::Records(size_t extra) {
    // Once past the inline buffer, one allocation serves a small message's records.
    const size_t needed = records.size() + extra;
    // Above firstCapacity the string's own growth takes over, instead of an exact reserve for each
    // record.
    if (needed > records.capacity() && records.capacity() < firstCapacity)
        records.reserve(std::max(needed, firstCapacity));
    return records;
}

// Runs are matched by field address. The reference holds until a new run is added, which may move
// the vector's elements, so Append uses it at once.
std::string& ProtobufWriter::RunOf(const ProtobufSchema::Field& field) {
    for (auto& run : packed)
        if (run.field == &field)
            return run.bytes;
    packed.push_back({&field, {}});
    return packed.back().bytes;
}

} // namespace Engine
