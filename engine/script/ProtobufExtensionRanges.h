#pragma once

#include <google/protobuf/descriptor.pb.h>

namespace Engine {

// Schemas written for the script-side parser may end an extension range at -1, or below its start, for
// "up to the largest field number": such ranges end past the largest field number, as libprotobuf expects.
class ProtobufExtensionRanges {
public:
    // Every message of `file`, nested ones too.
    static void Open(google::protobuf::FileDescriptorProto& file);
};

} // namespace Engine
