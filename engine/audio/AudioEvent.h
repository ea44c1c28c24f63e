#pragma once

#include <string>

namespace Engine {

// One act of an audio source, as its event log keeps it.
struct AudioEvent {
    enum class Kind { Play, PlayOneShot, Stop, Pause, UnPause, Volume, End };

    Kind kind;
    std::string clip; // the clip's name, "" for none
    float value = 0;  // the volume (scale) set or played with
};

} // namespace Engine
