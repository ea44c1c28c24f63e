#pragma once

namespace Engine {

// A display mode: size in pixels and refresh rate.
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    bool operator==(const Resolution&) const = default;
};

} // namespace Engine
