#pragma once

namespace Engine {

enum class RuntimePlatform { LinuxPlayer, Android };

} // namespace Engine
