#pragma once

namespace BrixFramework {

// The audio channels.
enum class AudioType { Music = 0, SFX = 1, UISfx = 2, Vocal = 3, Noise = 4 };

} // namespace BrixFramework
