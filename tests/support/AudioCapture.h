#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/device/openal/OpenAlAudioDevice.h"

#include <cmath>
#include <span>
#include <string>
#include <vector>

// Mixes through OpenAL's loopback device at 48 kHz and keeps every mixed frame.
class AudioCapture {
public:
    static constexpr int kRate = 48000;

    // Puts the loopback device with `voices` voices in place; false, with `error` set, when it cannot.
    bool Open(int voices, std::string& error) {
        auto device = Engine::OpenAlAudioDevice::OpenLoopback(kRate, voices, error);
        if (!device) {
            return false;
        }
        Engine::AudioOutput::SetDevice(std::move(device));
        Engine::AudioOutput::SetTap(
            [this](std::span<const float> frames) { mix.insert(mix.end(), frames.begin(), frames.end()); });
        return true;
    }

    // Sample `frame` of `channel` (0 left, 1 right) of the mix so far.
    float At(size_t frame, int channel = 0) const { return mix[2 * frame + static_cast<size_t>(channel)]; }
    // Root mean square of one channel over frames [from, to).
    double Rms(size_t from, size_t to, int channel = 0) const {
        double sum = 0;
        for (size_t f = from; f < to; ++f) {
            sum += static_cast<double>(At(f, channel)) * At(f, channel);
        }
        return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
    }
    size_t Captured() const { return mix.size() / 2; }

    std::vector<float> mix;
};
