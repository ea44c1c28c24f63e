#pragma once

namespace Engine {

// What playback does at the end of a clip. Default defers to the clip, whose default plays once.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

} // namespace Engine
