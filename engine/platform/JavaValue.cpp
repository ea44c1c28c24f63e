/*
 * Names a value's kind by using its variant index to pick from a fixed table.
 */
#include "engine/platform/JavaValue.h"

#include <array>

namespace Engine {

std::string_view JavaTypeName(const JavaValue& value) {
    // The order must match the alternatives of JavaValue: std::int32_t has index 2, hence "int".
    static constexpr std::array<std::string_view, std::variant_size_v<JavaValue>> names{
        "null", "boolean", "int", "long", "float", "double", "String", "byte[]", "Object"};
    return names[value.index()];
}

} // namespace Engine
