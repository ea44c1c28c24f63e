/*
 * Maps the raw addresses scripts hold to their kind and env, and decides when the objects behind
 * them are freed. Unregister takes a root from its env and drops its handles; the Delete methods
 * then let it die, while the Retire methods park it until Flush. Find caches the last hit, so
 * whatever removes a handle must also reset lastObject.
 */
#include "engine/script/protobuf/ProtobufHandles.h"

#include <iterator>

namespace Engine {

ProtobufEnv& ProtobufHandles::CreateEnv() {
    auto env = std::make_unique<ProtobufEnv>();
    ProtobufEnv& created = *env;
    envs.emplace(&created, std::move(env));
    Add(&created, Kind::Env, created);
    return created;
}

// The result points at the cached entry, which a later lookup of another object overwrites. A miss
// leaves the cache as it was.
const ProtobufHandles::Entry* ProtobufHandles::Find(const void* object, Kind kind) const {
    if (object != lastObject) {
        auto it = live.find(object);
        if (it == live.end())
            return nullptr;
        lastObject = object;
        lastEntry = it->second;
    }
    return lastEntry.kind == kind ? &lastEntry : nullptr;
}

void ProtobufHandles::Add(const void* object, Kind kind, ProtobufEnv& env) {
    live.insert_or_assign(object, Entry{kind, &env});
    // The cache holds a copy, so it has to follow an address that is registered again.
    if (object == lastObject)
        lastEntry = {kind, &env};
}

void ProtobufHandles::Forget(const void* object) {
    live.erase(object);
    lastObject = nullptr;
}

template <class T> std::unique_ptr<T> ProtobufHandles::Unregister(const void* object) {
    const Entry* entry = Find(object, KindOf<T>());
    if (!entry)
        return nullptr;
    auto root = entry->env->Release(static_cast<const T*>(object));
    if (!root)
        return nullptr;
    // root still owns the memory here, so the descendants can be walked for their addresses.
    Forget(object);
    if constexpr (!std::is_same_v<T, ProtobufPattern>)
        root->ForEachDescendant([this](const T& sub) { Forget(&sub); });
    return root;
}

void ProtobufHandles::DeleteReader(const void* reader) {
    Unregister<ProtobufReader>(reader);
}

void ProtobufHandles::DeleteWriter(const void* writer) {
    Unregister<ProtobufWriter>(writer);
}

void ProtobufHandles::DeletePattern(const void* pattern) {
    Unregister<ProtobufPattern>(pattern);
}

void ProtobufHandles::RetireReader(const void* reader) {
    if (auto root = Unregister<ProtobufReader>(reader))
        retiredReaders.push_back(std::move(root));
}

void ProtobufHandles::RetirePattern(const void* pattern) {
    if (auto root = Unregister<ProtobufPattern>(pattern))
        retiredPatterns.push_back(std::move(root));
}

void ProtobufHandles::RetireEnv(const void* env) {
    auto owned = envs.find(env);
    if (owned == envs.end())
        return;
    // Runs before the move below, as it compares with the pointer still held in owned.
    for (auto it = live.begin(); it != live.end();)
        it = it->second.env == owned->second.get() ? live.erase(it) : std::next(it);
    lastObject = nullptr;
    retiredEnvs.push_back(std::move(owned->second));
    envs.erase(owned);
}

void ProtobufHandles::Flush() {
    if (callbackDepth > 0)
        return;
    // A pattern refers to a message type of its env's schema, so the envs go last.
    retiredReaders.clear();
    retiredPatterns.clear();
    retiredEnvs.clear();
}

} // namespace Engine
