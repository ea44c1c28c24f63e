#pragma once

#include "engine/script/protobuf/ProtobufEnv.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

// The live protocol-buffer objects of one Lua state, by the address scripts hold as a handle. Envs are owned
// here; a handle that is stale or of another kind is simply not found.
//
// Objects freed by a GC anchor are only retired: their handles die at once, but the memory stays until the
// next Flush outside any callback, because a collector step can run the anchor's finalizer in the middle of
// a module call that is still using them.
class ProtobufHandles {
public:
    enum class Kind : uint8_t { Env, Reader, Writer, Pattern };

    struct Entry {
        Kind kind;
        ProtobufEnv* env;
    };

    ProtobufEnv& CreateEnv();

    const Entry* Find(const void* object, Kind kind) const;
    void Add(const void* object, Kind kind, ProtobufEnv& env);

    template <class T> T& AddRoot(ProtobufEnv& env, std::unique_ptr<T> object);
    // Frees a live root reader, writer or pattern with everything below it; other handles are left alone.
    void DeleteReader(const void* reader);
    void DeleteWriter(const void* writer);
    void DeletePattern(const void* pattern);

    // Kills the handles of a live root reader or pattern, or of an env and all it owns.
    void RetireReader(const void* reader);
    void RetirePattern(const void* pattern);
    void RetireEnv(const void* env);
    // Frees what was retired, unless a decode is running callbacks.
    void Flush();

    void BeginCallbacks() { ++callbackDepth; }
    void EndCallbacks() { --callbackDepth; }

private:
    template <class T> static constexpr Kind KindOf();
    template <class T> std::unique_ptr<T> Unregister(const void* object);
    void Forget(const void* object);

    std::unordered_map<const void*, std::unique_ptr<ProtobufEnv>> envs;
    // Declared after the envs, so that at the end they go before the envs they belong to.
    std::vector<std::unique_ptr<ProtobufEnv>> retiredEnvs;
    std::vector<std::unique_ptr<ProtobufReader>> retiredReaders;
    std::vector<std::unique_ptr<ProtobufPattern>> retiredPatterns;
    std::unordered_map<const void*, Entry> live;
    // The handle found last: calls on one object tend to come in runs. Cleared whenever a handle dies.
    mutable const void* lastObject = nullptr;
    mutable Entry lastEntry{};
    int callbackDepth = 0;
};

template <class T> constexpr ProtobufHandles::Kind ProtobufHandles::KindOf() {
    if constexpr (std::is_same_v<T, ProtobufReader>)
        return Kind::Reader;
    else if constexpr (std::is_same_v<T, ProtobufWriter>)
        return Kind::Writer;
    else
        return Kind::Pattern;
}

template <class T> T& ProtobufHandles::AddRoot(ProtobufEnv& env, std::unique_ptr<T> object) {
    T& root = env.Adopt(std::move(object));
    Add(&root, KindOf<T>(), env);
    return root;
}

} // namespace Engine
