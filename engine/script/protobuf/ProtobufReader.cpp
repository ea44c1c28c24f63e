/*
 * Turns a protobuf buffer into a tree of readers whose values are fetched by field and index.
 * Decode checks the framing, then Fill walks the records and Store files each known one in the
 * slot at its field's schema index, recursing for sub-messages. Records with unknown numbers are
 * skipped. A record that does not fit its field sets the shared problem text and decoding goes on,
 * so a reader can come back together with a problem.
 */
#include "engine/script/protobuf/ProtobufReader.h"

namespace Engine {

using WireFormatLite = google::protobuf::internal::WireFormatLite;

namespace {

const char* const contextError = "rmessage decode context error";
const char* const dataError = "rmessage decode data error";
const char* const repeatedError = "rmessage decode repeated data error";
const char* const packedError = "rmessage decode packed data error";

// A singular field ignores the index and gives its last stored value. For a repeated field holding
// 3 values, indexes 0 to 2 give an element, while 3 or -1 give null.
template <class T> const T* At(const std::vector<T>& values, long index, bool repeated) {
    if (values.empty())
        return nullptr;
    if (!repeated)
        return &values.back();
    if (index < 0 || static_cast<size_t>(index) >= values.size())
        return nullptr;
    return &values[static_cast<size_t>(index)];
}

} // namespace

ProtobufReader::ProtobufReader(const ProtobufSchema::Message& type) : type(type), slots(type.FieldCount()) {}

ProtobufReader::Decoded ProtobufReader::Decode(const ProtobufSchema::Message& type,
                                               std::span<const uint8_t> buffer) {
    Decoded result;
    // Broken top-level framing gives a null reader and no problem text, so callers must test the
    // reader first.
    if (!ProtobufWireReader::WellFormed(buffer))
        return result;
    result.reader = std::make_unique<ProtobufReader>(type);
    result.reader->Fill(buffer, 0, result.problem);
    return result;
}

void ProtobufReader::Fill(std::span<const uint8_t> buffer, int depth, const char*& problem) {
    ProtobufWireReader in(buffer);
    ProtobufWireReader::Record record;
    while (in.Next(record))
        if (const auto* field = type.FindNumber(record.number))
            Store(*field, record, depth, problem);
}

void ProtobufReader::Store(const ProtobufSchema::Field& field, const ProtobufWireReader::Record& record,
                           int depth, const char*& problem) {
    if (field.index >= slots.size())
        return; // an extension registered after this reader's type was laid out
    Slot& slot = slots[field.index];
    const bool delimited = record.wire == WireFormatLite::WIRETYPE_LENGTH_DELIMITED;
    if (field.kind == ProtobufSchema::Kind::Bytes || field.kind == ProtobufSchema::Kind::Message) {
        if (!delimited) {
            problem = field.repeated ? repeatedError : dataError;
            return;
        }
        if (field.kind == ProtobufSchema::Kind::Bytes) {
            // A singular field keeps just its last record, while a repeated one gathers them in
            // buffer order.
            if (!field.repeated)
                slot.strings.clear();
            slot.strings.emplace_back(reinterpret_cast<const char*>(record.bytes.data()),
                                      record.bytes.size());
            return;
        }
        if (!field.message)
            return;
        auto sub = std::make_unique<ProtobufReader>(*field.message);
        // The top message has depth 0, so a sub-message at depth 100 is still filled and one at
        // 101 is not. On failure a repeated field drops the element, while a singular one stores a
        // sub-reader without values.
        if (depth + 1 > maxDepth || !ProtobufWireReader::WellFormed(record.bytes)) {
            problem = contextError;
            if (field.repeated)
                return;
        } else {
            sub->Fill(record.bytes, depth + 1, problem);
        }
        if (!field.repeated)
            slot.messages.clear();
        slot.messages.push_back(std::move(sub));
        return;
    }
    if (record.wire == ProtobufWire::ValueWireType(field)) {
        StoreScalar(field, ProtobufWire::FromWire(field, record.value));
        return;
    }
    // A length-delimited record on a repeated scalar is read as a packed run without asking for
    // the field's packed flag, so both encodings can mix in one buffer.
    if (!field.repeated || !delimited) {
        problem = field.repeated ? repeatedError : dataError;
        return;
    }
    if (!ProtobufWire::ForEachPacked(field, record.bytes,
                                     [&](ProtobufWire::Scalar value) { StoreScalar(field, value); }))
        problem = packedError;
}

void ProtobufReader::StoreScalar(const ProtobufSchema::Field& field, ProtobufWire::Scalar value) {
    auto& scalars = slots[field.index].scalars;
    if (!field.repeated)
        scalars.clear();
    scalars.push_back(value);
}

const ProtobufReader::Slot* ProtobufReader::SlotOf(const ProtobufSchema::Field& field) const {
    return field.index < slots.size() ? &slots[field.index] : nullptr;
}

size_t ProtobufReader::Count(const ProtobufSchema::Field& field) const {
    const Slot* slot = SlotOf(field);
    // Each field fills just one of the three vectors, chosen by its kind, so the sum is its value
    // count: 0 or 1 when singular.
    return slot ? slot->scalars.size() + slot->strings.size() + slot->messages.size() : 0;
}

const ProtobufWire::Scalar* ProtobufReader::ScalarAt(const ProtobufSchema::Field& field, long index) const {
    const Slot* slot = SlotOf(field);
    return slot ? At(slot->scalars, index, field.repeated) : nullptr;
}

const std::string* ProtobufReader::StringAt(const ProtobufSchema::Field& field, long index) const {
    const Slot* slot = SlotOf(field);
    return slot ? At(slot->strings, index, field.repeated) : nullptr;
}

const ProtobufReader* ProtobufReader::MessageAt(const ProtobufSchema::Field& field, long index) const {
    const Slot* slot = SlotOf(field);
    if (!slot)
        return nullptr;
    const auto* sub = At(slot->messages, index, field.repeated);
    return sub ? sub->get() : nullptr;
}

} // namespace Engine
