#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/audio/WavFileWriter.h"
#include "engine/audio/device/AudioDevice.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace Engine {

class AudioSource;

// The engine's sound output: the one audio device, chosen at start-up (the null device until one is
// set), the voices the sources play on it, and the mix. At the end of every frame it mixes the frame's
// unscaled time: a fixed-step run renders the same frames each run. Voices start to the sample at their
// scheduled frame. The mix may be written to a WAV file and handed to a tap.
class AudioOutput {
public:
    static constexpr int DefaultRate = 48000;
    static constexpr int DefaultVoices = 64;
    // Receives every mixed block: interleaved stereo frames.
    using Tap = std::function<void(std::span<const float> frames)>;

    // Replaces the device; whatever played on the old one stops.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    static AudioDevice& Device();
    static int OutputSampleRate() { return Device().OutputRate(); }
    // Seconds of audio mixed so far: the audio clock.
    static double DspTime();
    static std::int64_t MixedFrames() { return mixed; }

    // Writes the mix from now on into a WAV file; false, with `error` set, when it cannot be made.
    static bool RecordTo(const std::filesystem::path& path, std::string& error);
    // Finishes the WAV file; false, with `error` set, when it cannot be put in place.
    static bool StopRecording(std::string& error);
    static void SetTap(Tap tap);

    // Mixes `seconds` of sound (rounded to frames, the rest carried to the next call).
    static void Mix(double seconds);
    static void MixFrames(std::int64_t frames);
    // Voices playing or waiting to start.
    static int VoiceCount() { return static_cast<int>(voices.size()); }

    // Drops the device, the voices and the recording, for a fresh engine.
    static void Reset();

private:
    friend class AudioSource;
    struct Block {
        int buffer;
        std::int64_t frames;
        std::int64_t clipStart; // the clip frame it begins with
    };
    struct Voice {
        int device = 0;
        Ref<AudioSource> source;
        Ref<AudioClip> clip;
        bool oneShot = false;
        float scale = 1;
        int priority = 128;
        bool spatial = false;
        // Streamed clips: the reader and the blocks queued on the device.
        std::unique_ptr<AudioClipStream> stream;
        std::deque<Block> queued;
        // The mix frame it starts at (while paused: the frames left to wait); -1 once started.
        std::int64_t startAt = -1;
        std::int64_t from = 0; // the clip frame it starts from, until it starts
        bool paused = false;
        bool heldByListener = false;
        float lastDistance = -1;
        // What the device was last told, so that unchanged voices cost no device call.
        AudioDevice::VoiceSettings settings;
        bool configured = false;
    };
    struct ClipBuffers {
        Ref<AudioClip> clip;
        int mono = 0;
        int stereo = 0;
    };

    // A voice for `clip` from `clipFrame` on, starting `delay` frames from now; 0 when no voice is free.
    static std::uint64_t StartVoice(AudioSource& source, AudioClip& clip, bool oneShot, float scale,
                                    std::int64_t delay, std::int64_t clipFrame);
    static void StopVoice(std::uint64_t id);
    static void PauseVoice(std::uint64_t id, bool pause);
    static bool IsSounding(std::uint64_t id);
    static std::int64_t ClipFrame(std::uint64_t id);
    static void Seek(std::uint64_t id, std::int64_t clipFrame);

    static void EnsureStepping();
    static bool Evict(int priority);
    static void Release(std::map<std::uint64_t, Voice>::iterator it);
    static int BufferFor(AudioClip& clip, bool stereo);
    static void Fill(Voice& v, std::int64_t outputFrames);
    static void ClearQueue(Voice& v);
    // Where the listener is, for the 3D voices.
    static void FindListener();
    static void Update(Voice& v, float seconds);
    static void Prepare();
    static void Render(std::int64_t frames);
    static void FinishEnded();

    static inline std::unique_ptr<AudioDevice> device;
    static inline std::map<std::uint64_t, Voice> voices;  // by serial: oldest first
    static inline std::map<int, ClipBuffers> clipBuffers; // by clip instance id
    static inline std::uint64_t nextVoice = 1;
    static inline std::int64_t mixed = 0;
    static inline double owed = 0;
    static inline bool listenerHeld = false;
    static inline Vector3 listenerPosition{0, 0, 0};
    static inline Quaternion listenerRotation = Quaternion::Identity();
    static inline int stepSystem = 0;
    static inline std::vector<float> block;
    static inline Tap tap;
    static inline std::unique_ptr<WavFileWriter> recorder;
};

} // namespace Engine
