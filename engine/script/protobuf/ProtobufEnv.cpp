/*
 * Creates a message type's shared reader on first request and returns that same one afterwards.
 */
#include "engine/script/protobuf/ProtobufEnv.h"

namespace Engine {

ProtobufReader& ProtobufEnv::DefaultReader(const ProtobufSchema::Message& type) {
    auto& reader = defaults[&type];
    if (!reader)
        reader = std::make_unique<ProtobufReader>(type);
    return *reader;
}

} // namespace Engine
