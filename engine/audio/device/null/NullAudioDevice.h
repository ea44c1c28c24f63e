#pragma once

#include "engine/audio/device/AudioDevice.h"

#include <deque>
#include <map>

namespace Engine {

// Plays nothing: voices only move through their buffers as the mix would, so lengths, loops, pitch and
// offsets behave as on a device while every mixed frame is silence.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(int outputRate = 48000, int maxVoices = 64);

    std::string_view Name() const override { return "null"; }
    int OutputRate() const override { return rate; }
    bool RendersOnDemand() const override { return true; }
    int MaxVoices() const override { return maxVoices; }
    int CreateBuffer(std::span<const float> samples, int channels, int frequency) override;
    void DeleteBuffer(int buffer) override;
    int CreateVoice() override;
    void DeleteVoice(int voice) override;
    void Queue(int voice, int buffer) override;
    int UnqueuePlayed(int voice) override;
    void Configure(int voice, const VoiceSettings& settings) override;
    void Play(int voice) override;
    void Pause(int voice) override;
    void Stop(int voice) override;
    std::int64_t Offset(int voice) const override;
    void SetOffset(int voice, std::int64_t frame) override;
    bool IsPlaying(int voice) const override;
    void Render(std::span<float> out) override;

private:
    struct Buffer {
        std::int64_t frames = 0;
        int frequency = 1;
    };
    struct Voice {
        std::deque<int> queue;
        size_t played = 0;       // buffers at the front of the queue that have run out
        double position = 0;     // frames into the first buffer not played
        double playedFrames = 0; // frames of the played buffers
        float pitch = 1;
        bool loop = false;
        enum class State { Initial, Playing, Paused, Stopped } state = State::Initial;
    };
    void Advance(Voice& voice, double outputFrames) const;

    int rate;
    int maxVoices;
    int nextId = 1;
    std::map<int, Buffer> buffers;
    std::map<int, Voice> voices;
};

} // namespace Engine
