#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"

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
    PlayDelayed(0);
}

void AudioSource::PlayDelayed(float seconds) {
    time = 0;
    delay = std::max(seconds, 0.0f);
    paused = false;
    playing = clip.Get() != nullptr && IsActiveAndEnabled();
    if (playing) {
        Log(AudioEvent::Kind::Play, clip.Get(), delay);
        if (delay <= 0) {
            StartStream(0);
        }
    }
}

void AudioSource::Pause() {
    if (!paused) {
        paused = true;
        Log(AudioEvent::Kind::Pause, clip.Get(), 0);
    }
}

void AudioSource::UnPause() {
    if (paused) {
        paused = false;
        Log(AudioEvent::Kind::UnPause, clip.Get(), 0);
    }
}

std::int64_t AudioSource::TimeSamples() const {
    const AudioClip* c = clip.Get();
    return c != nullptr ? static_cast<std::int64_t>(time * static_cast<float>(c->Frequency())) : 0;
}

void AudioSource::SetTimeSamples(std::int64_t frames) {
    if (const AudioClip* c = clip.Get(); c != nullptr && c->Frequency() > 0) {
        SetTime(static_cast<float>(frames) / static_cast<float>(c->Frequency()));
    }
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* c = clip.Get();
    if (c == nullptr) {
        return;
    }
    time = std::clamp(seconds, 0.0f, c->Length());
    if (playing) {
        StartStream(static_cast<std::int64_t>(time * static_cast<float>(c->Frequency())));
    }
}

void AudioSource::StartStream(std::int64_t frame) {
    const AudioClip* c = clip.Get();
    if (c == nullptr || !c->IsStreamed()) {
        return;
    }
    streamedFrames = std::min(frame, c->Samples());
    c->SetSamplePosition(static_cast<int>(streamedFrames));
    FeedStream();
}

void AudioSource::FeedStream() {
    // The callbacks run script code, which may stop this source or destroy the clip.
    for (const AudioClip* c = clip.Get(); playing && c != nullptr && c->IsStreamed(); c = clip.Get()) {
        const auto reached = static_cast<std::int64_t>(time * static_cast<float>(c->Frequency()));
        if (streamedFrames > reached || streamedFrames >= c->Samples()) {
            return;
        }
        const std::int64_t frames = std::min<std::int64_t>(StreamBlockFrames, c->Samples() - streamedFrames);
        streamBlock.resize(static_cast<size_t>(frames * c->Channels()));
        streamedFrames += frames;
        c->ReadSamples(streamBlock);
    }
}

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
    if (oneShotClip != nullptr && oneShotClip->Length() > 0 && IsActiveAndEnabled()) {
        oneShots.push_back(oneShotClip->Length());
        Log(AudioEvent::Kind::PlayOneShot, oneShotClip, volumeScale);
    }
}

void AudioSource::Stop() {
    if (playing || !oneShots.empty()) {
        Log(AudioEvent::Kind::Stop, clip.Get(), 0);
    }
    playing = false;
    paused = false;
    delay = 0;
    time = 0;
    oneShots.clear();
}

void AudioSource::Advance(float seconds) {
    if (paused || AudioListener::Paused()) {
        return;
    }
    for (float& left : oneShots) {
        left -= seconds * pitch;
    }
    std::erase_if(oneShots, [](float left) { return left <= 0; });
    if (!playing) {
        return;
    }
    // The delay is in seconds whatever the pitch; only the clip plays faster.
    if (delay > 0) {
        delay -= seconds;
        if (delay > 0) {
            return;
        }
        seconds = -delay;
        delay = 0;
        StartStream(0);
    }
    seconds *= pitch;
    const AudioClip* c = clip.Get();
    const float length = c != nullptr ? c->Length() : 0;
    time += seconds;
    if (length <= 0) {
        Stop();
    } else if (time >= length) {
        if (loop) {
            time = std::fmod(time, length);
            StartStream(static_cast<std::int64_t>(time * static_cast<float>(c->Frequency())));
        } else {
            playing = false;
            time = 0;
            Log(AudioEvent::Kind::End, c, 0);
        }
    } else {
        FeedStream();
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::Update() {
    Advance(Time::UnscaledDeltaTime());
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace Engine
