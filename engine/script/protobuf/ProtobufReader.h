#pragma once

#include "engine/script/protobuf/ProtobufSchema.h"
#include "engine/script/protobuf/ProtobufWire.h"
#include "engine/script/protobuf/ProtobufWireReader.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A message decoded completely: every field's values, with sub-messages decoded into sub-readers and every
// string copied, so the reader does not depend on the buffer it came from.
class ProtobufReader {
public:
    // Nested messages deeper than this read as malformed.
    static constexpr int maxDepth = 100;

    struct Decoded {
        std::unique_ptr<ProtobufReader> reader; // null when the framing of the buffer is broken
        const char* problem = nullptr;          // the last record-level problem, if any
    };

    explicit ProtobufReader(const ProtobufSchema::Message& type);

    static Decoded Decode(const ProtobufSchema::Message& type, std::span<const uint8_t> buffer);

    const ProtobufSchema::Message& Type() const { return type; }
    size_t Count(const ProtobufSchema::Field& field) const;
    // The value at `index`, or null when absent.
    const ProtobufWire::Scalar* ScalarAt(const ProtobufSchema::Field& field, long index) const;
    const std::string* StringAt(const ProtobufSchema::Field& field, long index) const;
    const ProtobufReader* MessageAt(const ProtobufSchema::Field& field, long index) const;

    // Calls fn(const ProtobufReader&) for every reader below this one.
    template <class F> void ForEachDescendant(F&& fn) const;

private:
    struct Slot {
        std::vector<ProtobufWire::Scalar> scalars;
        std::vector<std::string> strings;
        std::vector<std::unique_ptr<ProtobufReader>> messages;
    };

    void Fill(std::span<const uint8_t> buffer, int depth, const char*& problem);
    void Store(const ProtobufSchema::Field& field, const ProtobufWireReader::Record& record, int depth,
               const char*& problem);
    void StoreScalar(const ProtobufSchema::Field& field, ProtobufWire::Scalar value);
    const Slot* SlotOf(const ProtobufSchema::Field& field) const;

    const ProtobufSchema::Message& type;
    std::vector<Slot> slots;
};

template <class F> void ProtobufReader::ForEachDescendant(F&& fn) const {
    for (const auto& slot : slots)
        for (const auto& sub : slot.messages) {
            fn(*sub);
            sub->ForEachDescendant(fn);
        }
}

} // namespace Engine
