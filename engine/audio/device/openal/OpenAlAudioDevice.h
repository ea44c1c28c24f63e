#pragma once

#include "engine/audio/device/AudioDevice.h"

#include <memory>
#include <string>

namespace Engine {

// OpenAL Soft: either its loopback device, which mixes 32-bit float stereo on demand (the headless mix),
// or the system's default output device, which mixes on its own clock. The mixer's settings that would
// change the samples (dither, limiter, HRTF, crossfeed, volume adjustment, resampler, CPU paths) are
// fixed by this class whatever the user's OpenAL configuration says, so a run gives the same samples on
// every machine.
class OpenAlAudioDevice final : public AudioDevice {
public:
    ~OpenAlAudioDevice() override;

    // Null with `error` set when the library lacks loopback rendering or refuses the format.
    static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int outputRate, int maxVoices, std::string& error);
    // Null with `error` set when the system has no output device.
    static std::unique_ptr<OpenAlAudioDevice> OpenDefault(int maxVoices, std::string& error);

    std::string_view Name() const override { return name; }
    int OutputRate() const override { return rate; }
    bool RendersOnDemand() const override { return loopback; }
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
    struct Handles;
    OpenAlAudioDevice();
    bool CreateContext(std::string& error);
    void MakeCurrent() const;

    std::unique_ptr<Handles> al;
    std::string name;
    int rate = 48000;
    int maxVoices = 64;
    int voices = 0;
    bool loopback = false;
};

} // namespace Engine
