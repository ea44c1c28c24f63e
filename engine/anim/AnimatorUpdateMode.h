#pragma once

namespace Engine {

// Which frame time the player loop advances an animator by: scaled (Normal, AnimatePhysics) or unscaled.
enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

} // namespace Engine
