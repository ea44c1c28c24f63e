#pragma once

#include <string>
#include <string_view>

namespace Engine {

// A shader property by its process-wide id. Names map to ids through one table, so an id stays the same
// for the life of the process and every material, block and global value keyed by it agrees.
struct PropertyId {
    int value = -1;

    PropertyId(int id) : value(id) {}
    PropertyId(std::string_view name) : value(Of(name)) {}
    PropertyId(const char* name) : value(Of(name)) {}
    PropertyId(const std::string& name) : value(Of(name)) {}

    // The id of `name`, assigned on first use.
    static int Of(std::string_view name);
    // The name an id was assigned to, or empty for an unknown id.
    static const std::string& NameOf(int id);
    const std::string& Name() const { return NameOf(value); }
    bool operator==(const PropertyId&) const = default;
};

} // namespace Engine
