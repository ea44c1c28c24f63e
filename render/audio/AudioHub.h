#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace BrixFramework {

// The one place where the game makes sound. Its operations are static and act on the single instance.
class AudioHub {
public:
    static AudioHub& Instance();

    // Loads the sound at `path` (synchronously when LoadAudioSync is set) and plays it with PlayUISfx.
    static void PlayUISfxByPath(std::string_view path, int prop, float volume);
    // Plays `clip` on the UI source with priority `prop`: 0 plays as a one-shot over whatever plays; any
    // other priority is dropped while a sound of a higher priority plays, and otherwise stops the source
    // and takes its place. `volume` is not applied: the source's own volume is.
    static void PlayUISfx(Engine::AudioClip* clip, int prop, float volume);
    static void StopUISfx();
    // The UI source; made under "AudioSourceRoot" when the hub has none yet.
    static Engine::AudioSource& UISource();

    // When set, sounds played by path load synchronously.
    static inline bool LoadAudioSync = false;

    Engine::Ref<Engine::GameObject> AudioRoot;
    Engine::Ref<Engine::AudioSource> UISFXSource;
    // Priority of the last prioritised UI sound.
    int UISFXProp = 0;

    // Forgets the sources and settings, for a fresh engine.
    static void ResetForTests();
};

} // namespace BrixFramework
