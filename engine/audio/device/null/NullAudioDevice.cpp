/*
 * Simulates playback by arithmetic alone, keeping buffers as a length and a rate and dropping
 * their samples. Render is the clock: it writes silence and passes the elapsed output frames to
 * Advance for each playing voice. Advance moves the voice through its queue and stops it at the
 * end, while UnqueuePlayed later removes what has run out. Buffers and voices draw ids from one
 * counter, so no id names both.
 */
#include "engine/audio/device/null/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Advance divides by the rate, so it is held to at least 1.
NullAudioDevice::NullAudioDevice(int outputRate, int voiceCount)
    : rate(std::max(outputRate, 1)), maxVoices(std::max(voiceCount, 1)) {}

int NullAudioDevice::CreateBuffer(std::span<const float> samples, int channels, int frequency) {
    if (channels < 1 || channels > 2 || frequency <= 0 ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        return 0;
    }
    buffers[nextId] = {static_cast<std::int64_t>(samples.size()) / channels, frequency};
    return nextId++;
}

void NullAudioDevice::DeleteBuffer(int buffer) {
    buffers.erase(buffer);
}

int NullAudioDevice::CreateVoice() {
    if (static_cast<int>(voices.size()) >= maxVoices) {
        return 0;
    }
    voices[nextId] = {};
    return nextId++;
}

void NullAudioDevice::DeleteVoice(int voice) {
    voices.erase(voice);
}

void NullAudioDevice::Queue(int voice, int buffer) {
    if (auto it = voices.find(voice); it != voices.end() && buffers.contains(buffer)) {
        it->second.queue.push_back(buffer);
    }
}

int NullAudioDevice::UnqueuePlayed(int voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) {
        return 0;
    }
    Voice& v = it->second;
    const int n = static_cast<int>(v.played);
    v.queue.erase(v.queue.begin(), v.queue.begin() + static_cast<std::ptrdiff_t>(v.played));
    v.played = 0;
    // Offset counts from the front of the queue, so dropping buffers restarts the count. The
    // position stays, as it belongs to the first buffer still queued.
    v.playedFrames = 0;
    return n;
}

void NullAudioDevice::Configure(int voice, const VoiceSettings& settings) {
    if (auto it = voices.find(voice); it != voices.end()) {
        it->second.pitch = std::max(settings.pitch, 0.0f);
        it->second.loop = settings.loop;
    }
}

void NullAudioDevice::Play(int voice) {
    if (auto it = voices.find(voice); it != voices.end()) {
        Voice& v = it->second;
        // Only a stopped voice rewinds. A paused one resumes where it was, and a new one keeps an
        // offset set before its first Play.
        if (v.state == Voice::State::Stopped) {
            v.played = 0;
            v.position = 0;
            v.playedFrames = 0;
        }
        v.state = v.played < v.queue.size() ? Voice::State::Playing : Voice::State::Stopped;
    }
}

void NullAudioDevice::Pause(int voice) {
    if (auto it = voices.find(voice); it != voices.end() && it->second.state == Voice::State::Playing) {
        it->second.state = Voice::State::Paused;
    }
}

void NullAudioDevice::Stop(int voice) {
    if (auto it = voices.find(voice); it != voices.end()) {
        Voice& v = it->second;
        v.queue.clear();
        v.played = 0;
        v.position = 0;
        v.playedFrames = 0;
        v.state = Voice::State::Stopped;
    }
}

std::int64_t NullAudioDevice::Offset(int voice) const {
    auto it = voices.find(voice);
    // A voice that ran out reports 0 even while its played buffers still wait to be unqueued.
    if (it == voices.end() || it->second.state == Voice::State::Stopped) {
        return 0;
    }
    return static_cast<std::int64_t>(it->second.playedFrames + it->second.position);
}

void NullAudioDevice::SetOffset(int voice, std::int64_t frame) {
    auto it = voices.find(voice);
    if (it == voices.end()) {
        return;
    }
    Voice& v = it->second;
    v.played = 0;
    v.playedFrames = 0;
    v.position = static_cast<double>(std::max<std::int64_t>(frame, 0));
    // A zero step moves no time but carries the offset across buffers. With 100 and 200 frames
    // queued at one rate, offset 150 becomes one played buffer and position 50.
    Advance(v, 0);
}

bool NullAudioDevice::IsPlaying(int voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.state == Voice::State::Playing;
}

// At an output rate of 48000, 480 frames at pitch 2 are 0.02 clip seconds, or 882 frames of a
// 44100 Hz buffer. If that buffer holds 500 frames, the other 382 go on as seconds to the next
// one.
void NullAudioDevice::Advance(Voice& v, double outputFrames) const {
    // Clip seconds to move by; what runs past a buffer carries into the next, at that buffer's rate.
    double seconds = outputFrames * v.pitch / rate;
    while (v.played < v.queue.size()) {
        const Buffer& b = buffers.at(v.queue[v.played]);
        v.position += seconds * b.frequency;
        const auto frames = static_cast<double>(b.frames);
        if (v.position < frames) {
            return;
        }
        if (v.loop && v.queue.size() == 1) {
            // Wrapping keeps the overshoot: position 1030 in a 1000-frame loop becomes 30. An
            // empty buffer is handled apart because fmod by zero gives NaN.
            v.position = frames > 0 ? std::fmod(v.position, frames) : 0;
            return;
        }
        seconds = (v.position - frames) / b.frequency;
        v.playedFrames += frames;
        ++v.played;
        v.position = 0;
    }
    // SetOffset can also get here with a paused or unstarted voice, whose state must not change.
    if (v.state == Voice::State::Playing) {
        v.state = Voice::State::Stopped;
        v.position = 0;
    }
}

void NullAudioDevice::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const double frames = static_cast<double>(out.size() / 2);
    for (auto& [id, v] : voices) {
        if (v.state == Voice::State::Playing) {
            Advance(v, frames);
        }
    }
}

} // namespace Engine
