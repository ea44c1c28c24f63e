#pragma once

namespace BrixFramework {

// Which registered renderers a command-buffer depth draws.
enum class DepthTag { Ground = 0, Player = 1 };

} // namespace BrixFramework
