/*
 * Plays one source's sounds by holding serial numbers of AudioOutput voices: one for the clip and
 * a list for the one-shots. The three ways to play the clip all become a delay in frames and meet
 * in PlayAfterFrames. The output reports the end of the clip through ClipEnded, whereas ended
 * one-shots are dropped when they are next counted. The position comes from the voice while it
 * sounds and from `time` otherwise.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void AudioSource::Log(AudioEvent::Kind kind, const AudioClip* c, float value) {
    if (events.size() >= MaxEvents) {
        events.erase(events.begin());
    }
    events.push_back({kind, c != nullptr ? std::string(c->Name()) : std::string(), value});
}

void AudioSource::SetVolume(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value != volume) {
        volume = value;
        Log(AudioEvent::Kind::Volume, clip.Get(), volume);
    }
}

void AudioSource::SetPitch(float value) {
    pitch = std::clamp(value, 0.0f, 3.0f);
}

void AudioSource::Play() {
    PlayAfterFrames(0);
}

void AudioSource::PlayDelayed(float seconds) {
    // A negative delay counts as none; 0.25 s at 48000 frames per second is 12000 frames.
    const double frames = std::max(static_cast<double>(seconds), 0.0) * AudioOutput::OutputSampleRate();
    PlayAfterFrames(static_cast<std::int64_t>(std::llround(frames)));
}

void AudioSource::PlayScheduled(double when) {
    // With the clock at 2.0, a start at 2.5 is 24000 frames away at 48000 per second. A time
    // already past starts at once.
    const double frames = (when - AudioOutput::DspTime()) * AudioOutput::OutputSampleRate();
    PlayAfterFrames(std::max<std::int64_t>(std::llround(frames), 0));
}

void AudioSource::PlayAfterFrames(std::int64_t frames) {
    // The old clip voice stops even if the checks below then start nothing. One-shots are left to
    // play on.
    AudioOutput::StopVoice(clipVoice);
    clipVoice = 0;
    time = 0;
    // Starting the clip lifts the pause of the whole source, so its held one-shots go on as well.
    if (paused) {
        paused = false;
        for (std::uint64_t id : oneShotVoices) {
            AudioOutput::PauseVoice(id, false);
        }
    }
    AudioClip* c = clip.Get();
    if (c == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    clipVoice = AudioOutput::StartVoice(*this, *c, false, 1, frames, 0);
    if (clipVoice != 0) {
        Log(AudioEvent::Kind::Play, c,
            static_cast<float>(static_cast<double>(frames) / AudioOutput::OutputSampleRate()));
    }
}

void AudioSource::Pause() {
    if (!paused) {
        paused = true;
        AudioOutput::PauseVoice(clipVoice, true);
        for (std::uint64_t id : oneShotVoices) {
            AudioOutput::PauseVoice(id, true);
        }
        Log(AudioEvent::Kind::Pause, clip.Get(), 0);
    }
}

void AudioSource::UnPause() {
    if (paused) {
        paused = false;
        AudioOutput::PauseVoice(clipVoice, false);
        for (std::uint64_t id : oneShotVoices) {
            AudioOutput::PauseVoice(id, false);
        }
        Log(AudioEvent::Kind::UnPause, clip.Get(), 0);
    }
}

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
    if (oneShotClip == nullptr || oneShotClip->Length() <= 0 || !IsActiveAndEnabled()) {
        return;
    }
    if (const std::uint64_t id = AudioOutput::StartVoice(*this, *oneShotClip, true, volumeScale, 0, 0);
        id != 0) {
        // A one-shot started on a paused source is held at once and is heard after UnPause.
        if (paused) {
            AudioOutput::PauseVoice(id, true);
        }
        OneShotCount(); // drops the ones that have ended
        oneShotVoices.push_back(id);
        Log(AudioEvent::Kind::PlayOneShot, oneShotClip, volumeScale);
    }
}

void AudioSource::Stop() {
    // Asked before the voices go, so that stopping a silent source logs nothing.
    if (IsClipPlaying() || OneShotCount() > 0) {
        Log(AudioEvent::Kind::Stop, clip.Get(), 0);
    }
    AudioOutput::StopVoice(clipVoice);
    clipVoice = 0;
    for (std::uint64_t id : oneShotVoices) {
        AudioOutput::StopVoice(id);
    }
    oneShotVoices.clear();
    paused = false;
    time = 0;
}

// The output has already released the voice by the time it calls this, so only the source's own
// state is put back.
void AudioSource::ClipEnded() {
    clipVoice = 0;
    time = 0;
    Log(AudioEvent::Kind::End, clip.Get(), 0);
}

bool AudioSource::IsPlaying() const {
    return !paused && (IsClipPlaying() || OneShotCount() > 0);
}

bool AudioSource::IsClipPlaying() const {
    return clipVoice != 0 && AudioOutput::IsSounding(clipVoice);
}

int AudioSource::OneShotCount() const {
    // Counting also prunes, which is why the list is mutable: even IsPlaying may shorten it.
    std::erase_if(oneShotVoices, [](std::uint64_t id) { return !AudioOutput::IsSounding(id); });
    return static_cast<int>(oneShotVoices.size());
}

float AudioSource::Time() const {
    const AudioClip* c = clip.Get();
    if (clipVoice == 0 || c == nullptr || !AudioOutput::IsSounding(clipVoice)) {
        return time;
    }
    return static_cast<float>(AudioOutput::ClipFrame(clipVoice)) / static_cast<float>(c->Frequency());
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* c = clip.Get();
    if (c == nullptr) {
        return;
    }
    // Without a sounding clip this only changes what Time reports, as Play begins at 0 regardless.
    time = std::clamp(seconds, 0.0f, c->Length());
    if (IsClipPlaying()) {
        // 1.5 s of a 44100 Hz clip is frame 66150.
        AudioOutput::Seek(clipVoice, static_cast<std::int64_t>(time * static_cast<float>(c->Frequency())));
    }
}

std::int64_t AudioSource::TimeSamples() const {
    const AudioClip* c = clip.Get();
    if (c == nullptr) {
        return 0;
    }
    if (clipVoice != 0 && AudioOutput::IsSounding(clipVoice)) {
        return AudioOutput::ClipFrame(clipVoice);
    }
    return static_cast<std::int64_t>(time * static_cast<float>(c->Frequency()));
}

void AudioSource::SetTimeSamples(std::int64_t frames) {
    const AudioClip* c = clip.Get();
    // The frequency is a divisor below, so a clip reporting none is left alone.
    if (c == nullptr || c->Frequency() <= 0) {
        return;
    }
    frames = std::clamp<std::int64_t>(frames, 0, c->Samples());
    time = static_cast<float>(frames) / static_cast<float>(c->Frequency());
    if (IsClipPlaying()) {
        AudioOutput::Seek(clipVoice, frames);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    // Stop clears the pause too, so a source disabled while paused does not come back paused.
    Stop();
}

} // namespace Engine
