#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Engine {

// Where the mix goes: sample buffers, voices that play them and the mixing itself. Voices play queued
// buffers in order; a voice with one buffer may loop it. Ids are positive; 0 means none.
class AudioDevice {
public:
    // What a voice plays with. `spatial` places the sound in `direction` (listener space: x right, y up,
    // z forward); otherwise each buffer channel goes straight to the output channel of the same side.
    struct VoiceSettings {
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool spatial = false;
        float direction[3] = {0, 0, 1};
    };

    virtual ~AudioDevice() = default;

    // For the log: "null", "loopback" or the output device's name.
    virtual std::string_view Name() const = 0;
    // Frames per second of the mix; the mix is stereo.
    virtual int OutputRate() const = 0;
    // True when Render produces the mix; false when a device mixes on its own clock.
    virtual bool RendersOnDemand() const = 0;
    // Voices that may play at once.
    virtual int MaxVoices() const = 0;

    // A buffer of interleaved frames (1 or 2 channels) at `frequency`; 0 when the device refuses it.
    virtual int CreateBuffer(std::span<const float> samples, int channels, int frequency) = 0;
    virtual void DeleteBuffer(int buffer) = 0;

    // 0 when the device has no voice left.
    virtual int CreateVoice() = 0;
    virtual void DeleteVoice(int voice) = 0;
    virtual void Queue(int voice, int buffer) = 0;
    // Takes the buffers that have played off the front of the queue; returns how many.
    virtual int UnqueuePlayed(int voice) = 0;
    virtual void Configure(int voice, const VoiceSettings& settings) = 0;
    virtual void Play(int voice) = 0;
    virtual void Pause(int voice) = 0;
    // Stops and empties the queue.
    virtual void Stop(int voice) = 0;
    // Frames of the queued buffers played so far (within the buffer while looping one).
    virtual std::int64_t Offset(int voice) const = 0;
    virtual void SetOffset(int voice, std::int64_t frame) = 0;
    // Playing, not paused and not run out.
    virtual bool IsPlaying(int voice) const = 0;

    // Mixes out.size() / 2 stereo frames into `out`; a device that mixes on its own leaves it silent.
    virtual void Render(std::span<float> out) = 0;
};

} // namespace Engine
