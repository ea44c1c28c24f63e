#include "engine/audio/device/openal/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace Engine {

namespace {

// OpenAL Soft reads its configuration once, at its first call, from the system's and the user's files and
// last from $ALSOFT_CONF, whose values win. Every setting that shapes the mixed samples is given here, for
// the loopback device's own section as well, since a device section is read before the general one.
constexpr const char* kMixSettings[] = {
    "dither = false", "output-limiter = false",  "volume-adjust = 0",
    "hrtf = false",   "stereo-mode = speakers",  "stereo-encoding = panpot",
    "cf_level = 0",   "front-stablizer = false", "sources = 256",
    "sends = 0",
};
// Process-wide settings: the resampler used when a voice's rate differs from the output's, and the CPU
// paths (SSE3 and SSE4.1 are not on every x86-64 machine; SSE2 and NEON are baseline).
constexpr const char* kGlobalSettings[] = {"resampler = linear", "disable-cpu-exts = sse3,sse4.1"};

// The settings file lives in memory; it is read while the first device opens.
int settingsFile = -1;

void FixMixerSettings() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::string text = "[general]\n";
        for (const char* line : kGlobalSettings) {
            text += std::string(line) + "\n";
        }
        for (const char* section : {"general", "Loopback"}) {
            text += "[" + std::string(section) + "]\n";
            for (const char* line : kMixSettings) {
                text += std::string(line) + "\n";
            }
        }
        settingsFile = memfd_create("saltmarch-openal", MFD_CLOEXEC);
        if (settingsFile < 0 ||
            write(settingsFile, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            return;
        }
        setenv("ALSOFT_CONF", ("/proc/self/fd/" + std::to_string(settingsFile)).c_str(), 1);
    });
}

void SettingsRead() {
    static std::once_flag once;
    std::call_once(once, [] {
        unsetenv("ALSOFT_CONF");
        if (settingsFile >= 0) {
            close(settingsFile);
            settingsFile = -1;
        }
    });
}

const ALCcontext* currentContext = nullptr;

} // namespace

struct OpenAlAudioDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::set<ALuint> buffers;
    std::set<ALuint> sources;
};

OpenAlAudioDevice::OpenAlAudioDevice() : al(std::make_unique<Handles>()) {}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    if (al->context != nullptr) {
        MakeCurrent();
        for (ALuint s : al->sources) {
            alSourceStop(s);
            alDeleteSources(1, &s);
        }
        for (ALuint b : al->buffers) {
            alDeleteBuffers(1, &b);
        }
        alcMakeContextCurrent(nullptr);
        currentContext = nullptr;
        alcDestroyContext(al->context);
    }
    if (al->device != nullptr) {
        alcCloseDevice(al->device);
    }
}

void OpenAlAudioDevice::MakeCurrent() const {
    if (currentContext != al->context) {
        alcMakeContextCurrent(al->context);
        currentContext = al->context;
    }
}

bool OpenAlAudioDevice::CreateContext(std::string& error) {
    std::vector<ALCint> attributes = {ALC_HRTF_SOFT,           ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                      ALC_MAX_AUXILIARY_SENDS, 0};
    if (loopback) {
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_FREQUENCY, rate});
    }
    attributes.push_back(0);
    al->context = alcCreateContext(al->device, attributes.data());
    SettingsRead();
    if (al->context == nullptr) {
        error = "OpenAL refused the mix format (" + std::to_string(rate) + " Hz, stereo, 32-bit float)";
        return false;
    }
    MakeCurrent();
    // Distance, panning and Doppler are worked out by the caller: sources sit around a listener at the
    // origin, at unit distance.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0);
    if (!loopback) {
        ALCint frequency = 0;
        alcGetIntegerv(al->device, ALC_FREQUENCY, 1, &frequency);
        rate = frequency > 0 ? frequency : rate;
    }
    return true;
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int outputRate, int voiceCount,
                                                                   std::string& error) {
    FixMixerSettings();
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || render == nullptr) {
        error = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice());
    d->loopback = true;
    d->name = "loopback";
    d->rate = outputRate;
    d->maxVoices = std::clamp(voiceCount, 1, 255);
    d->al->render = render;
    d->al->device = open(nullptr);
    if (d->al->device == nullptr) {
        SettingsRead();
        error = "OpenAL could not open its loopback device";
        return nullptr;
    }
    return d->CreateContext(error) ? std::move(d) : nullptr;
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenDefault(int voiceCount, std::string& error) {
    FixMixerSettings();
    std::unique_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice());
    d->maxVoices = std::clamp(voiceCount, 1, 255);
    // Without a sound card the system's audio libraries print their failures to standard error; the caller
    // says it in one line instead. This runs at start-up, before other threads write there.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && quiet >= 0) {
        dup2(quiet, STDERR_FILENO);
    }
    // OpenAL Soft's fallback backend, "No Output", accepts every request and plays nowhere.
    const ALCchar* fallback = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER); // the first of a list
    const bool none = fallback == nullptr || std::string_view(fallback) == "No Output";
    d->al->device = none ? nullptr : alcOpenDevice(nullptr);
    if (saved >= 0 && quiet >= 0) {
        dup2(saved, STDERR_FILENO);
    }
    for (int fd : {saved, quiet}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (d->al->device == nullptr) {
        SettingsRead();
        error = "no audio output device";
        return nullptr;
    }
    const ALCchar* deviceName = alcGetString(d->al->device, ALC_DEVICE_SPECIFIER);
    d->name = deviceName != nullptr ? deviceName : "output";
    return d->CreateContext(error) ? std::move(d) : nullptr;
}

int OpenAlAudioDevice::CreateBuffer(std::span<const float> samples, int channels, int frequency) {
    if ((channels != 1 && channels != 2) || frequency <= 0 ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        return 0;
    }
    MakeCurrent();
    alGetError(); // an error left by an earlier call is not this one's
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), frequency);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    al->buffers.insert(b);
    return static_cast<int>(b);
}

void OpenAlAudioDevice::DeleteBuffer(int buffer) {
    MakeCurrent();
    if (al->buffers.erase(static_cast<ALuint>(buffer)) > 0) {
        const auto b = static_cast<ALuint>(buffer);
        alDeleteBuffers(1, &b);
    }
}

int OpenAlAudioDevice::CreateVoice() {
    if (voices >= maxVoices) {
        return 0;
    }
    MakeCurrent();
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    ++voices;
    al->sources.insert(s);
    return static_cast<int>(s);
}

void OpenAlAudioDevice::DeleteVoice(int voice) {
    MakeCurrent();
    if (al->sources.erase(static_cast<ALuint>(voice)) > 0) {
        const auto s = static_cast<ALuint>(voice);
        alSourceStop(s);
        alDeleteSources(1, &s);
        --voices;
    }
}

void OpenAlAudioDevice::Queue(int voice, int buffer) {
    MakeCurrent();
    const auto b = static_cast<ALuint>(buffer);
    alSourceQueueBuffers(static_cast<ALuint>(voice), 1, &b);
}

int OpenAlAudioDevice::UnqueuePlayed(int voice) {
    MakeCurrent();
    ALint played = 0;
    alGetSourcei(static_cast<ALuint>(voice), AL_BUFFERS_PROCESSED, &played);
    ALuint taken[16];
    for (ALint left = played; left > 0;) {
        const ALint n = std::min<ALint>(left, 16);
        alSourceUnqueueBuffers(static_cast<ALuint>(voice), n, taken);
        left -= n;
    }
    return played;
}

void OpenAlAudioDevice::Configure(int voice, const VoiceSettings& s) {
    MakeCurrent();
    const auto v = static_cast<ALuint>(voice);
    alSourcef(v, AL_GAIN, std::max(s.gain, 0.0f));
    // A pitch of 0 is refused; the smallest step holds the voice all but still.
    alSourcef(v, AL_PITCH, std::max(s.pitch, 1e-4f));
    alSourcei(v, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcei(v, AL_DIRECT_CHANNELS_SOFT, s.spatial ? AL_FALSE : AL_TRUE);
    // OpenAL looks down -Z; our forward is +Z.
    alSource3f(v, AL_POSITION, s.direction[0], s.direction[1], -s.direction[2]);
}

void OpenAlAudioDevice::Play(int voice) {
    MakeCurrent();
    alSourcePlay(static_cast<ALuint>(voice));
}

void OpenAlAudioDevice::Pause(int voice) {
    MakeCurrent();
    alSourcePause(static_cast<ALuint>(voice));
}

void OpenAlAudioDevice::Stop(int voice) {
    MakeCurrent();
    alSourceStop(static_cast<ALuint>(voice));
    alSourcei(static_cast<ALuint>(voice), AL_BUFFER, 0);
}

std::int64_t OpenAlAudioDevice::Offset(int voice) const {
    MakeCurrent();
    ALint offset = 0;
    alGetSourcei(static_cast<ALuint>(voice), AL_SAMPLE_OFFSET, &offset);
    return offset;
}

void OpenAlAudioDevice::SetOffset(int voice, std::int64_t frame) {
    MakeCurrent();
    alSourcei(static_cast<ALuint>(voice), AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
    alGetError();
}

bool OpenAlAudioDevice::IsPlaying(int voice) const {
    MakeCurrent();
    ALint state = 0;
    alGetSourcei(static_cast<ALuint>(voice), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioDevice::Render(std::span<float> out) {
    if (!loopback) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    al->render(al->device, out.data(), static_cast<ALCsizei>(out.size() / 2));
}

} // namespace Engine
