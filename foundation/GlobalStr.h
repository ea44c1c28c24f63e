#pragma once

#include <string_view>

namespace BrixFramework {

// Names of the script functions that a script component calls.
struct GlobalStr {
    static constexpr std::string_view LuaUpdate = "Update";
    static constexpr std::string_view LuaAwake = "Awake";
    static constexpr std::string_view LuaStart = "Start";
};

} // namespace BrixFramework
