// 64 looping 3D voices mixed for 10 s of game time at 1/30 s steps, by the engine (sources, the audio
// output and its OpenAL loopback device) and by a plain OpenAL loopback program that plays the same
// buffers from the same places; ratio is the engine's time over the plain program's.
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/device/openal/OpenAlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Transform.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace {

// Mixes the same ring of voices through the engine and through direct OpenAL calls, and compares
// the time spent in the mixing loops alone. ClipSamples and Place feed both sides, and voice v
// uses clip v % kClips on both, so the inputs agree. BM_Mix64Voices installs the engine's loopback
// device once, then alternates EngineSeconds and PlainSeconds and sums their times. Each helper
// sets up and tears down its own voices outside its timed span, so no voices carry over to the
// next pass.
constexpr int kRate = 48000;
constexpr int kVoices = 64;
constexpr int kClips = 8;
constexpr int kSteps = 300; // 10 s at 1/30 s
// 1,600 frames a step, and 300 steps make 480,000 frames. The rate must divide by 30, or the plain
// side would render less than 10 s.
constexpr int kStepFrames = kRate / 30;

std::vector<float> ClipSamples(int index) {
    // Two seconds of mono sound. The pitches are whole numbers of hertz, from 220 to 605, so each
    // clip holds whole cycles (440 for the first) and loops without a jump.
    std::vector<float> samples(2 * kRate);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            0.1f * static_cast<float>(std::sin(2 * std::numbers::pi * (220 + 55 * index) * i / kRate));
    }
    return samples;
}

Engine::Vector3 Place(int voice) {
    // A level circle of radius 3 around the origin: voice 0 is at (0, 0, 3) and voice 16 at (3, 0,
    // 0).
    const double angle = 2 * std::numbers::pi * voice / kVoices;
    return {static_cast<float>(3 * std::sin(angle)), 0, static_cast<float>(3 * std::cos(angle))};
}

// The plain program, on a thread with its own OpenAL context.
double PlainSeconds() {
    double seconds = 0;
    // A context set for one thread leaves the engine's current context on the main thread alone.
    // The join below makes the captured result ready to read.
    std::thread worker([&seconds] {
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto render =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        auto setThreadContext =
            reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
        ALCdevice* device = open(nullptr);
        // Key and value pairs ended by a zero: of the last two zeros, the first is the value for
        // the sends and the second is the terminator. HRTF and the output limiter are turned off
        // explicitly rather than left to the driver's configuration.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kRate,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,
                                     ALC_FALSE,
                                     ALC_MAX_AUXILIARY_SENDS,
                                     0,
                                     0};
        ALCcontext* context = alcCreateContext(device, attributes);
        setThreadContext(context);
        // With no distance model OpenAL does not attenuate by distance, so the fall-off at
        // distance 3 is given below as a gain of 1/3.
        alDistanceModel(AL_NONE);
        ALuint buffers[kClips];
        alGenBuffers(kClips, buffers);
        for (int c = 0; c < kClips; ++c) {
            const auto samples = ClipSamples(c);
            // OpenAL copies the data during this call, so the samples may go away at the end of
            // the pass.
            alBufferData(buffers[c], AL_FORMAT_MONO_FLOAT32, samples.data(),
                         static_cast<ALsizei>(samples.size() * sizeof(float)), kRate);
        }
        ALuint sources[kVoices];
        alGenSources(kVoices, sources);
        for (int v = 0; v < kVoices; ++v) {
            // Dividing by the radius leaves a unit direction.
            const Engine::Vector3 p = Place(v) / 3;
            alSourcei(sources[v], AL_BUFFER, static_cast<ALint>(buffers[v % kClips]));
            alSourcei(sources[v], AL_LOOPING, AL_TRUE);
            alSourcei(sources[v], AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(sources[v], AL_GAIN, 1.0f / 3);
            // OpenAL looks along negative z, so z changes sign: voice 0 ends up at (0, 0, -1),
            // straight ahead.
            alSource3f(sources[v], AL_POSITION, p.x, p.y, -p.z);
        }
        alSourcePlayv(kVoices, sources);
        // Interleaved stereo, 3,200 floats, overwritten by each step.
        std::vector<float> out(2 * kStepFrames);
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < kSteps; ++s) {
            render(device, out.data(), kStepFrames);
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.data());
        // Sources go before the buffers they use, since a buffer still attached cannot be deleted.
        // The context is then detached before it is destroyed, and the device is closed last.
        alDeleteSources(kVoices, sources);
        alDeleteBuffers(kClips, buffers);
        setThreadContext(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    });
    worker.join();
    return seconds;
}

double EngineSeconds(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips) {
    std::vector<Engine::AudioSource*> sources;
    for (int v = 0; v < kVoices; ++v) {
        Engine::GameObject& go = Engine::GameObject::Create("voice");
        go.GetTransform().SetPosition(Place(v));
        auto& source = go.AddComponent<Engine::AudioSource>();
        source.clip = clips[static_cast<size_t>(v % kClips)];
        source.loop = true;
        source.spatialBlend = 1;
        source.Play();
        sources.push_back(&source);
    }
    // The clock starts after all the voices are playing, so object creation is not counted.
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) {
        Engine::AudioOutput::Mix(1.0 / 30);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Without this, each iteration would add another 64 voices to the mix.
    for (Engine::AudioSource* source : sources) {
        Engine::Object::DestroyImmediate(&source->GetGameObject());
    }
    return seconds;
}

void BM_Mix64Voices(benchmark::State& state) {
    Engine::MainThread::Bind();
    std::string error;
    auto device = Engine::OpenAlAudioDevice::OpenLoopback(kRate, kVoices, error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine::AudioOutput::SetDevice(std::move(device));
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    for (int c = 0; c < kClips; ++c) {
        const auto samples = ClipSamples(c);
        clips.push_back(Engine::AudioClip::Create(
            "clip", static_cast<int>(samples.size()), 1, kRate, false,
            [samples](std::span<float> data) { std::copy(samples.begin(), samples.end(), data.begin()); }));
    }
    double engine = 0;
    double plain = 0;
    for (auto _ : state) {
        engine += EngineSeconds(clips);
        plain += PlainSeconds();
    }
    const double runs = static_cast<double>(state.iterations());
    // The counters carry the result, since the library's own time also includes the setup of both
    // sides. For the per-second figures, 0.4 s over 2 runs gives 1000 * 0.4 / 2 / 10 = 20 ms.
    state.counters["ratio"] = engine / plain;
    state.counters["engine_ms_per_mixed_s"] = 1000 * engine / runs / 10;
    state.counters["plain_ms_per_mixed_s"] = 1000 * plain / runs / 10;
    Engine::ResetRegistry::ResetAll();
}
BENCHMARK(BM_Mix64Voices)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
