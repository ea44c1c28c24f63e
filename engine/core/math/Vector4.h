#pragma once

#include <array>

namespace Engine {

// Four 32-bit floats: shader vectors and homogeneous points (x, y, z, w).
using Vector4 = std::array<float, 4>;

} // namespace Engine
