#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/assets/AudioMixerGroup.h"
#include "engine/audio/AudioEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Plays clips on the null output device: nothing is heard, but playback time advances with the frame's
// unscaled time, so a sound ends once its clip's length has run. A streamed clip is told its position when
// play starts, seeks or loops, and is read in blocks of StreamBlockFrames frames, each asked for once play
// time reaches its first frame. One-shots count as playing: IsPlaying is true while the clip or any one-shot
// sounds, and false while the source is paused.
class AudioSource : public Behaviour {
public:
    static constexpr int StreamBlockFrames = 1024;
    // The event log keeps the newest this many.
    static constexpr size_t MaxEvents = 256;

    std::string_view TypeName() const override { return "AudioSource"; }

    Ref<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    // Stored for the mixer: 0 (highest) to 256, and 0 (2D) to 1 (3D).
    int priority = 128;
    // Distance at which a 3D sound has faded out; stored for the mixer.
    float maxDistance = 500;
    float spatialBlend = 0;
    // The mixer group the source plays into; none for the master output.
    Ref<AudioMixerGroup> outputAudioMixerGroup;

    float Volume() const { return volume; }
    // Clamped to 0..1.
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    // Speed of playback, clamped to 0..3.
    void SetPitch(float value);

    // Plays the source's clip from its beginning; nothing without a clip.
    void Play();
    // Plays the clip after `seconds` of playback time; it counts as playing while it waits.
    void PlayDelayed(float seconds);
    // Holds the clip and the one-shots where they are; IsPlaying is false until UnPause.
    void Pause();
    void UnPause();
    bool IsPaused() const { return paused; }
    // Plays `oneShotClip` once beside whatever plays.
    void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1);
    // Ends the clip and every one-shot.
    void Stop();
    // The clip or a one-shot is sounding.
    bool IsPlaying() const { return !paused && (playing || !oneShots.empty()); }
    bool IsClipPlaying() const { return playing; }
    int OneShotCount() const { return static_cast<int>(oneShots.size()); }
    // Seconds into the clip.
    float Time() const { return time; }
    // Moves the playing clip to `seconds` (clamped to the clip).
    void SetTime(float seconds);
    // Sample frames into the clip.
    std::int64_t TimeSamples() const;
    void SetTimeSamples(std::int64_t frames);

    // What the source did, oldest first (volume changes only when the value changes).
    const std::vector<AudioEvent>& Events() const { return events; }
    void ClearEvents() { events.clear(); }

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
    void Log(AudioEvent::Kind kind, const AudioClip* c, float value);

    std::vector<AudioEvent> events;
    std::vector<float> oneShots; // seconds left of each
    std::vector<float> streamBlock;
    std::int64_t streamedFrames = 0; // frames of a streamed clip read so far
    float time = 0;
    float delay = 0; // seconds until a delayed play starts
    float volume = 1;
    float pitch = 1;
    bool playing = false;
    bool paused = false;
};

} // namespace Engine
