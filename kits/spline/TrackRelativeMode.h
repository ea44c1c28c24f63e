#pragma once

// How a camera track's frame is placed: the world origin, the target point once at start, the target
// point every frame, or the battle centre.
enum class TrackRelativeMode { WorldMode = 0, PlayerMode = 1, PlayerLockMode = 2, BattleCenterMode = 3 };
