#pragma once

namespace Engine {

// Which transform scale a particle system follows: the whole hierarchy's, its own, or only its shape's.
enum class ParticleSystemScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };

} // namespace Engine
