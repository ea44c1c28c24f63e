/*
 * Rewrites extension ranges that end below their start, in each top-level message and, by
 * recursion, in the messages nested within it.
 */
#include "engine/script/ProtobufExtensionRanges.h"

#include <google/protobuf/descriptor.h>

namespace Engine {

namespace {

void OpenMessage(google::protobuf::DescriptorProto& message) {
    for (auto& range : *message.mutable_extension_range()) {
        // A range from 100 to -1 gets the end 536870912; one from 100 to 200 stays as it is.
        if (range.end() < range.start()) {
            // The end is exclusive.
            range.set_end(google::protobuf::FieldDescriptor::kMaxNumber + 1);
        }
    }
    for (auto& nested : *message.mutable_nested_type()) {
        OpenMessage(nested);
    }
}

} // namespace

void ProtobufExtensionRanges::Open(google::protobuf::FileDescriptorProto& file) {
    for (auto& message : *file.mutable_message_type()) {
        OpenMessage(message);
    }
}

} // namespace Engine
