#pragma once

#include "engine/script/protobuf/ProtobufSchema.h"

#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// A compiled field list of one message type, from a format such as "@nick %s uid %d". Fields keep the
// declared order for values and results; output goes in field-number order.
class ProtobufPattern {
public:
    struct Compiled {
        std::unique_ptr<ProtobufPattern> pattern;
        const char* error = nullptr; // set when pattern is null
    };

    static Compiled Compile(const ProtobufSchema& schema, std::string_view message, std::string_view format);

    explicit ProtobufPattern(const ProtobufSchema::Message& type) : type(type) {}

    const ProtobufSchema::Message& Type() const { return type; }
    // Declared order.
    std::span<const ProtobufSchema::Field* const> Fields() const { return fields; }
    // Positions in Fields(), by ascending field number.
    std::span<const size_t> NumberOrder() const { return numberOrder; }
    // Positions in Fields() of the entries for a field number.
    std::span<const size_t> Positions(uint32_t number) const;

private:
    static bool Suits(const ProtobufSchema::Field& field, char ctype);

    const ProtobufSchema::Message& type;
    std::vector<const ProtobufSchema::Field*> fields;
    std::vector<size_t> numberOrder;
    std::vector<uint32_t> sortedNumbers; // field numbers in NumberOrder()
};

} // namespace Engine
