#pragma once

namespace Engine {

// How a renderer casts shadows.
enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

} // namespace Engine
