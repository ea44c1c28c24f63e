#pragma once

#include <span>
#include <string_view>

namespace Tools {

// A bootstrap script of the script run time, which the packer adds at the root of every package's scripts
// that does not carry its own.
struct RuntimeScript {
    std::string_view name; // file name below lua/
    std::string_view text;
};

// The run time's scripts, built into the packer from content/runtime.
std::span<const RuntimeScript> RuntimeScripts();

} // namespace Tools
