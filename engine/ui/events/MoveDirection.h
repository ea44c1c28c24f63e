#pragma once

namespace Engine {

// The direction of a move event, by the engine's numbers.
enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

} // namespace Engine
