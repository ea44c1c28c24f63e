#pragma once

namespace Engine {

// How an animator behaves while none of its renderers is seen; headless, only the value is kept.
enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };

} // namespace Engine
