/*
 * Stores field accessors in one process-wide map keyed by exact class and field name.
 */
#include "engine/core/ComponentFieldAccess.h"

#include <map>
#include <utility>

namespace Engine {

namespace {

using Key = std::pair<std::type_index, std::string>;

std::map<Key, ComponentFieldAccess, std::less<>>& Fields() {
    // Built on first use, so registrations that run during static initialization of other files
    // find a constructed map.
    static std::map<Key, ComponentFieldAccess, std::less<>> fields;
    return fields;
}

} // namespace

void ComponentFieldAccess::Add(const std::type_info& cls, std::string_view name,
                               ComponentFieldAccess access) {
    Fields().try_emplace(Key(std::type_index(cls), std::string(name)), std::move(access));
}

const ComponentFieldAccess* ComponentFieldAccess::Find(const std::type_info& cls, std::string_view name) {
    // A base class's type_index is a different key, so inherited fields need a lookup with that
    // base.
    auto it = Fields().find(Key(std::type_index(cls), std::string(name)));
    return it == Fields().end() ? nullptr : &it->second;
}

} // namespace Engine
