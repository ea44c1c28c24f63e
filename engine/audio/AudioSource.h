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

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

// Plays clips on the audio output's device (see AudioOutput): the clip on one voice, each one-shot on a
// voice of its own. Playback time, IsPlaying and the end of a clip come from the device; with the null
// device nothing is heard but time runs as it would. One-shots count as playing: IsPlaying is true while
// the clip or any one-shot sounds, and false while the source is paused.
//
// The gain of every voice is volume x one-shot scale x the output group's gain down to its master x the
// listener's volume, 0 while muted. A source with a spatial blend above 0 is placed around the listener:
// blend 1 is fully 3D (attenuated by distance between minDistance and maxDistance, panned by direction),
// blends between move the level and the direction from the plain 2D sound towards the 3D one.
class AudioSource : public Behaviour {
public:
    // Frames a streamed clip is read in.
    static constexpr int StreamBlockFrames = 1024;
    // The event log keeps the newest this many.
    static constexpr size_t MaxEvents = 256;
    // Of the speed of sound, for the Doppler shift (metres per second).
    static constexpr float SpeedOfSound = 343;

    std::string_view TypeName() const override { return "AudioSource"; }

    Ref<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    // 0 (highest) to 256: when the device's voices run out, the voice of the lowest priority yields to a
    // new one of the same or a higher priority.
    int priority = 128;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // 0 (2D) to 1 (3D).
    float spatialBlend = 0;
    // Scales the Doppler shift of a moving 3D source; 0, the default, leaves the pitch alone.
    float dopplerLevel = 0;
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
    // Plays the clip after `seconds` of audio time (the unscaled game time); it counts as playing while it
    // waits.
    void PlayDelayed(float seconds);
    // Plays the clip when the audio clock (AudioOutput::DspTime) reaches `time`, to the sample.
    void PlayScheduled(double time);
    // Holds the clip and the one-shots where they are; IsPlaying is false until UnPause.
    void Pause();
    void UnPause();
    bool IsPaused() const { return paused; }
    // Plays `oneShotClip` once beside whatever plays, at `volumeScale` of the source's volume.
    void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1);
    // Ends the clip and every one-shot.
    void Stop();
    // The clip or a one-shot is sounding.
    bool IsPlaying() const;
    bool IsClipPlaying() const;
    int OneShotCount() const;
    // Seconds into the clip.
    float Time() const;
    // Moves the playing clip to `seconds` (clamped to the clip).
    void SetTime(float seconds);
    // Sample frames into the clip.
    std::int64_t TimeSamples() const;
    void SetTimeSamples(std::int64_t frames);

    // What the source did, oldest first (volume changes only when the value changes).
    const std::vector<AudioEvent>& Events() const { return events; }
    void ClearEvents() { events.clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioOutput;
    void PlayAfterFrames(std::int64_t frames);
    void Log(AudioEvent::Kind kind, const AudioClip* c, float value);
    // Told by the output when the clip's voice has played to its end or yielded.
    void ClipEnded();

    std::vector<AudioEvent> events;
    std::uint64_t clipVoice = 0;
    mutable std::vector<std::uint64_t> oneShotVoices;
    float time = 0; // where a clip that is not playing was last put
    float volume = 1;
    float pitch = 1;
    bool paused = false;
};

} // namespace Engine
