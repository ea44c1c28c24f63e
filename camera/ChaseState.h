#pragma once

namespace Varlow {

// The orbit's chase-back: off, watching the target's heading, or swinging behind it.
enum class ChaseState : int { Stop = 0, Detecting = 1, CameraMoving = 2 };

} // namespace Varlow
