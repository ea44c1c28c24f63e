#pragma once

#include "engine/platform/JavaException.h"
#include "engine/platform/JavaValue.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Kits {

// Argument i of a Java call as T; throws JavaException naming the method when it is missing or of another
// type.
template <class T>
const T& JavaArg(std::span<const Engine::JavaValue> args, std::size_t i, std::string_view method) {
    const T* value = i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
    if (value == nullptr)
        throw Engine::JavaException("bad argument " + std::to_string(i) + " to " + std::string(method));
    return *value;
}

// A String argument that may be null.
inline std::optional<std::string> JavaTextOrNull(std::span<const Engine::JavaValue> args, std::size_t i,
                                                 std::string_view method) {
    if (i < args.size() && std::holds_alternative<std::monostate>(args[i]))
        return std::nullopt;
    return JavaArg<std::string>(args, i, method);
}

} // namespace Kits
