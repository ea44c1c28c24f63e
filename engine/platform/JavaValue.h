#pragma once

#include "engine/platform/JavaException.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine {

struct JavaInstance;
class AndroidJavaObject;

using JavaObjectHandle = std::shared_ptr<JavaInstance>;

// A value crossing the Java bridge. An object is a shared handle; a null object is the empty alternative.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                               std::vector<std::uint8_t>, JavaObjectHandle>;

// The Java type name of the value's kind: "null", "boolean", "int", "long", "float", "double", "String",
// "byte[]" or "Object".
std::string_view JavaTypeName(const JavaValue& value);

// Converts a C++ argument to the Java value it stands for.
template <typename T> JavaValue ToJavaValue(T&& value) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, JavaValue>) {
        return std::forward<T>(value);
    } else if constexpr (std::is_same_v<Plain, AndroidJavaObject>) {
        if (const JavaObjectHandle& handle = value.Handle())
            return handle;
        return std::monostate{};
    } else if constexpr (std::is_same_v<Plain, std::nullptr_t>) {
        return std::monostate{};
    } else if constexpr (std::is_same_v<Plain, bool>) {
        return value;
    } else if constexpr (std::is_integral_v<Plain> && sizeof(Plain) <= 4) {
        return static_cast<std::int32_t>(value);
    } else if constexpr (std::is_integral_v<Plain> && sizeof(Plain) == 8) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_same_v<Plain, float> || std::is_same_v<Plain, double>) {
        return value;
    } else if constexpr (std::is_convertible_v<const Plain&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<Plain, std::vector<std::uint8_t>>) {
        return std::forward<T>(value);
    } else if constexpr (std::is_convertible_v<const Plain&, std::span<const std::uint8_t>>) {
        const std::span<const std::uint8_t> bytes = value;
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    } else {
        static_assert(!sizeof(Plain), "no Java type for this C++ type");
    }
}

// Converts a bridge result to R; void drops it, JavaValue keeps it, AndroidJavaObject accepts null.
// Throws JavaException naming `call` when the result has another type.
template <typename R> R FromJavaValue(JavaValue value, std::string_view call) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, JavaValue>) {
        return value;
    } else if constexpr (std::is_same_v<R, AndroidJavaObject>) {
        if (std::holds_alternative<std::monostate>(value))
            return R();
        if (auto* handle = std::get_if<JavaObjectHandle>(&value))
            return R(std::move(*handle));
        throw JavaException("java " + std::string(call) + " returned " + std::string(JavaTypeName(value)) +
                            ", expected Object");
    } else {
        if (auto* result = std::get_if<R>(&value))
            return std::move(*result);
        throw JavaException("java " + std::string(call) + " returned " + std::string(JavaTypeName(value)) +
                            ", expected " + std::string(JavaTypeName(JavaValue(std::in_place_type<R>))));
    }
}

} // namespace Engine
