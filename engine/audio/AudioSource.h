#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {

// Plays clips on the null output device: nothing is heard, but playback time advances with the frame's
// unscaled time, so a sound ends once its clip's length has run.
class AudioSource : public Behaviour {
public:
    std::string_view TypeName() const override { return "AudioSource"; }

    Ref<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    // Plays the source's clip from its beginning; nothing without a clip.
    void Play();
    // Plays `oneShotClip` once beside whatever plays.
    void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1);
    // Ends the clip and every one-shot.
    void Stop();
    // The clip or a one-shot is sounding.
    bool IsPlaying() const { return playing || !oneShots.empty(); }
    bool IsClipPlaying() const { return playing; }
    int OneShotCount() const { return static_cast<int>(oneShots.size()); }
    // Seconds into the clip.
    float Time() const { return time; }

    // Advances playback by `seconds`.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::vector<float> oneShots; // seconds left of each
    float time = 0;
    bool playing = false;
};

} // namespace Engine
