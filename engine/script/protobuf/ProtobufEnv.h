#pragma once

#include "engine/script/protobuf/ProtobufPattern.h"
#include "engine/script/protobuf/ProtobufReader.h"
#include "engine/script/protobuf/ProtobufSchema.h"
#include "engine/script/protobuf/ProtobufWriter.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

// One protocol-buffer env: its registered types, its last error, and every reader, writer and pattern made
// in it, which it owns until they are deleted or it goes itself.
class ProtobufEnv {
public:
    ProtobufSchema& Schema() { return schema; }

    const std::string& LastError() const { return lastError; }
    void SetError(std::string_view text) { lastError.assign(text); }
    void ClearError() { lastError.clear(); }

    template <class T> T& Adopt(std::unique_ptr<T> object);
    // Takes back a root object made in this env; null for anything else.
    template <class T> std::unique_ptr<T> Release(const T* object);

    // The shared empty reader of a message type.
    ProtobufReader& DefaultReader(const ProtobufSchema::Message& type);

private:
    template <class T> using Owned = std::unordered_map<const T*, std::unique_ptr<T>>;
    template <class T> Owned<T>& OwnedOf();

    ProtobufSchema schema;
    std::string lastError;
    Owned<ProtobufReader> readers;
    Owned<ProtobufWriter> writers;
    Owned<ProtobufPattern> patterns;
    std::unordered_map<const ProtobufSchema::Message*, std::unique_ptr<ProtobufReader>> defaults;
};

template <class T> ProtobufEnv::Owned<T>& ProtobufEnv::OwnedOf() {
    if constexpr (std::is_same_v<T, ProtobufReader>)
        return readers;
    else if constexpr (std::is_same_v<T, ProtobufWriter>)
        return writers;
    else
        return patterns;
}

template <class T> T& ProtobufEnv::Adopt(std::unique_ptr<T> object) {
    T& adopted = *object;
    OwnedOf<T>().emplace(&adopted, std::move(object));
    return adopted;
}

template <class T> std::unique_ptr<T> ProtobufEnv::Release(const T* object) {
    auto& owned = OwnedOf<T>();
    auto it = owned.find(object);
    if (it == owned.end())
        return nullptr;
    auto released = std::move(it->second);
    owned.erase(it);
    return released;
}

} // namespace Engine
