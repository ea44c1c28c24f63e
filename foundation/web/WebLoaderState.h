#pragma once

#include <cstdint>

namespace BrixFramework {

// Where a web image loader stands.
enum class WebLoaderState : std::int32_t {
    IDLE = 0,
    REQUIREURL = 1,
    LOADTEXTURE = 2,
    LOADEND = 3,
    ERROR = 4
};

} // namespace BrixFramework
