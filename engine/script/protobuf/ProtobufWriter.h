#pragma once

#include "engine/script/protobuf/ProtobufSchema.h"
#include "engine/script/protobuf/ProtobufWire.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A message being built. Plain records keep the order of the writes; packed runs follow in the order each
// packed field was first written, then the sub-messages in the order they were created. The layout is
// fixed once, by the first Finish.
class ProtobufWriter {
public:
    // Sub-writers nest at most this deep.
    static constexpr int maxDepth = 100;

    explicit ProtobufWriter(const ProtobufSchema::Message& type, int depth = 0);
    ~ProtobufWriter();
    ProtobufWriter(const ProtobufWriter&) = delete;
    ProtobufWriter& operator=(const ProtobufWriter&) = delete;

    const ProtobufSchema::Message& Type() const { return type; }

    // Each write does nothing when the field is of another kind, and skips optional fields equal to their
    // default.
    void WriteInteger(const ProtobufSchema::Field& field, uint64_t bits);
    void WriteReal(const ProtobufSchema::Field& field, double value);
    // A string or bytes value, or an enum value by name; false for a name the enum does not have.
    bool WriteString(const ProtobufSchema::Field& field, std::string_view value);
    // A new sub-writer for a message field; null past the nesting limit.
    ProtobufWriter* AddChild(const ProtobufSchema::Field& field);

    std::string_view Finish();

    // Calls fn(const ProtobufWriter&) for every writer below this one.
    template <class F> void ForEachDescendant(F&& fn) const;

private:
    struct PackedRun {
        const ProtobufSchema::Field* field;
        std::string bytes;
    };
    struct Child {
        const ProtobufSchema::Field* field;
        std::unique_ptr<ProtobufWriter> writer;
    };

    static constexpr size_t firstCapacity = 64;
    // A tag and a length, or a tag and a numeric value, take at most this many bytes.
    static constexpr size_t maxRecordFraming = 15;

    void Append(const ProtobufSchema::Field& field, ProtobufWire::Scalar value);
    // The records, with room for `extra` more bytes.
    std::string& Records(size_t extra);
    std::string& RunOf(const ProtobufSchema::Field& field);

    const ProtobufSchema::Message& type;
    int depth;
    std::string records;
    std::vector<PackedRun> packed;
    std::vector<Child> children;
    bool finished = false;
};

template <class F> void ProtobufWriter::ForEachDescendant(F&& fn) const {
    for (const auto& child : children) {
        fn(*child.writer);
        child.writer->ForEachDescendant(fn);
    }
}

} // namespace Engine
