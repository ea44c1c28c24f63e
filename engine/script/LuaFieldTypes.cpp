/*
 * Keeps one process-wide map from a C++ type to its script accessors.
 */
#include "engine/script/LuaFieldTypes.h"

#include <typeindex>
#include <unordered_map>

namespace Engine {

namespace {

std::unordered_map<std::type_index, LuaFieldTypes::Accessors>& Types() {
    // Built on first use, so static initializers of other files can add entries in whatever order
    // they run.
    static std::unordered_map<std::type_index, LuaFieldTypes::Accessors> types;
    return types;
}

} // namespace

bool LuaFieldTypes::Add(const std::type_info& type, Accessors accessors) {
    // A type entered twice keeps its first accessors.
    Types().try_emplace(std::type_index(type), accessors);
    return true;
}

const LuaFieldTypes::Accessors* LuaFieldTypes::Find(const std::type_info& type) {
    auto it = Types().find(std::type_index(type));
    return it == Types().end() ? nullptr : &it->second;
}

} // namespace Engine
