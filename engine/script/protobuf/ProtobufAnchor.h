#pragma once

#include "engine/script/protobuf/ProtobufHandles.h"

#include <utility>
#include <vector>

namespace Engine {

// The GC anchor: a Lua full userdata listing readers and patterns, and one env, that go when it is
// collected.
class ProtobufAnchor {
public:
    explicit ProtobufAnchor(const void* env) : env(env) {}

    void Add(ProtobufHandles::Kind kind, const void* object) { objects.emplace_back(kind, object); }
    // Retires every listed object that is still alive, then the env; with no handles left (the state is
    // closing) just forgets them. Safe to call more than once.
    void Release(ProtobufHandles* handles);

private:
    const void* env;
    std::vector<std::pair<ProtobufHandles::Kind, const void*>> objects;
};

} // namespace Engine
