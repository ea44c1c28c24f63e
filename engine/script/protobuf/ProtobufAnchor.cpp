#include "engine/script/protobuf/ProtobufAnchor.h"

namespace Engine {

void ProtobufAnchor::Release(ProtobufHandles* handles) {
    if (handles) {
        for (const auto& [kind, object] : objects) {
            if (kind == ProtobufHandles::Kind::Reader)
                handles->RetireReader(object);
            else
                handles->RetirePattern(object);
        }
        if (env)
            handles->RetireEnv(env);
    }
    env = nullptr;
    // Leaves nothing allocated, since the userdata holding the anchor is freed without a destructor call.
    std::vector<std::pair<ProtobufHandles::Kind, const void*>>().swap(objects);
}

} // namespace Engine
