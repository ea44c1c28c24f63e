#include "engine/audio/AudioSource.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void AudioSource::Play() {
    time = 0;
    playing = clip.Get() != nullptr && IsActiveAndEnabled();
    if (playing) {
        StartStream(0);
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

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float /*volumeScale*/) {
    if (oneShotClip != nullptr && oneShotClip->Length() > 0 && IsActiveAndEnabled()) {
        oneShots.push_back(oneShotClip->Length());
    }
}

void AudioSource::Stop() {
    playing = false;
    time = 0;
    oneShots.clear();
}

void AudioSource::Advance(float seconds) {
    for (float& left : oneShots) {
        left -= seconds;
    }
    std::erase_if(oneShots, [](float left) { return left <= 0; });
    if (!playing) {
        return;
    }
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
