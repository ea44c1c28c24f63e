#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "support/AudioCapture.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

// Mixes the engine's sound through OpenAL's loopback device and keeps the samples (see AudioCapture).
class AudioMixFixture : public EngineFixture, public AudioCapture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseLoopback(Engine::AudioOutput::DefaultVoices);
    }
    void UseLoopback(int voices) {
        std::string error;
        ASSERT_TRUE(Open(voices, error)) << error;
    }

    // A mono clip of `seconds` whose frame i is `wave(i)`.
    template <class Wave>
    static std::shared_ptr<Engine::AudioClip> Clip(const char* name, double seconds, Wave wave,
                                                   bool stream = false) {
        const int frames = static_cast<int>(seconds * kRate);
        return Engine::AudioClip::Create(
            name, frames, 1, kRate, stream,
            [wave, position = std::make_shared<int>(0)](std::span<float> data) {
                for (float& s : data) {
                    s = wave((*position)++);
                }
            },
            [](int) {});
    }
    static float Sine(int i) { return static_cast<float>(std::sin(2 * std::numbers::pi * 1000 * i / kRate)); }
    static std::shared_ptr<Engine::AudioClip> Tone(double seconds = 1, bool stream = false) {
        return Clip("tone", seconds, Sine, stream);
    }

    // A source of its own object playing `clip`, which the fixture keeps.
    Engine::AudioSource& Source(std::shared_ptr<Engine::AudioClip> clip, const char* name = "speaker") {
        auto& source = Engine::GameObject::Create(name).AddComponent<Engine::AudioSource>();
        source.clip = clip;
        clips.push_back(std::move(clip));
        return source;
    }

    // Mixes `seconds` more and returns the frame the new part begins at.
    size_t MixFor(double seconds) {
        const size_t start = Captured();
        Engine::AudioOutput::Mix(seconds);
        return start;
    }

    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
};
