#pragma once

#include "engine/core/Behaviour.h"

#include <algorithm>

namespace Engine {

// What hears the sources: its global volume (0..1) and pause hold for every source.
class AudioListener : public Behaviour {
public:
    std::string_view TypeName() const override { return "AudioListener"; }

    static float Volume() { return volume; }
    static void SetVolume(float value) { volume = std::clamp(value, 0.0f, 1.0f); }
    // While set, no source advances; sources keep reporting that they play.
    static bool Paused() { return pause; }
    static void SetPaused(bool value) { pause = value; }

private:
    static inline float volume = 1;
    static inline bool pause = false;
};

} // namespace Engine
