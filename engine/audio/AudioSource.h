#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine {

// Plays clips on the null output device: nothing is heard, but playback time advances with the frame's
// unscaled time, so a sound ends once its clip's length has run. A streamed clip is told its position when
// play starts, seeks or loops, and is read in blocks of StreamBlockFrames frames, each asked for once play
// time reaches its first frame.
class AudioSource : public Behaviour {
public:
    static constexpr int StreamBlockFrames = 1024;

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
    // Moves the playing clip to `seconds` (clamped to the clip).
    void SetTime(float seconds);

    // Advances playback by `seconds`.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    // Moves a streamed clip's reading to `frame` and reads what play time has reached.
    void StartStream(std::int64_t frame);
    void FeedStream();

    std::vector<float> oneShots; // seconds left of each
    std::vector<float> streamBlock;
    std::int64_t streamedFrames = 0; // frames of a streamed clip read so far
    float time = 0;
    bool playing = false;
};

} // namespace Engine
