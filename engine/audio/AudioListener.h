#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace Engine {

// What hears the sources: 3D sources are placed around the enabled listener's object (the one enabled
// last when there are several; the world origin, facing +Z, when there is none). Its global volume (0..1)
// and pause hold for every source.
class AudioListener : public Behaviour {
public:
    std::string_view TypeName() const override { return "AudioListener"; }

    static float Volume() { return volume; }
    static void SetVolume(float value) { volume = std::clamp(value, 0.0f, 1.0f); }
    // While set, no source advances; sources keep reporting that they play.
    static bool Paused() { return pause; }
    static void SetPaused(bool value) { pause = value; }

    // The listener that hears; none when no listener is enabled.
    static AudioListener* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline float volume = 1;
    static inline bool pause = false;
    static inline std::vector<Ref<AudioListener>> enabled;
};

} // namespace Engine
