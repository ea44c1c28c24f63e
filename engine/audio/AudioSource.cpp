#include "engine/audio/AudioSource.h"

#include "engine/core/Time.h"

#include <cmath>

namespace Engine {

void AudioSource::Play() {
    time = 0;
    playing = clip.Get() != nullptr && IsActiveAndEnabled();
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
        } else {
            playing = false;
            time = 0;
        }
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
