/*
 * Turns elapsed time into mixed stereo frames: Mix converts seconds to whole frames, and MixFrames
 * updates the voices, renders them and retires those that have ended. A source gets a voice from
 * StartVoice and keeps only its serial number; a serial no longer in the map makes the calls that
 * take it do nothing or report nothing playing. `mixed` counts the rendered frames and is the
 * clock that scheduled starts are measured against. Clips in memory share device buffers between
 * voices, while each voice of a streamed clip owns a queue of short blocks that has to be refilled
 * before every render.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/assets/AudioMixerGroup.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFileWriter.h"
#include "engine/audio/device/null/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {

const bool registered = ResetRegistry::Add("Engine::AudioOutput", [] { AudioOutput::Reset(); });

// Interleaved frames of `channels` as mono (the channels averaged) or stereo (mono doubled, the first two
// channels of more).
std::vector<float> Convert(std::span<const float> in, int channels, bool stereo) {
    // `channels` must be at least 1, and samples that do not fill a whole frame at the end are
    // dropped. A stereo frame of 0.2 and 0.6 becomes 0.4 in mono.
    const size_t frames = in.size() / static_cast<size_t>(channels);
    std::vector<float> out(frames * (stereo ? 2 : 1));
    for (size_t f = 0; f < frames; ++f) {
        const float* frame = in.data() + f * static_cast<size_t>(channels);
        if (stereo) {
            out[2 * f] = frame[0];
            out[2 * f + 1] = channels > 1 ? frame[1] : frame[0];
        } else {
            float sum = 0;
            for (int c = 0; c < channels; ++c) {
                sum += frame[c];
            }
            out[f] = sum / static_cast<float>(channels);
        }
    }
    return out;
}

// Full level up to the minimum distance, then a straight fall to 0 at the maximum, or minimum
// divided by distance. With 1 and 500, a distance of 4 gives 0.25 in the second mode, which stops
// falling at the maximum with 1/500 left instead of reaching silence.
float Attenuation(const AudioSource& s, float distance) {
    // The floor keeps the last division away from zero. When both limits are equal, one of the two
    // outer linear cases applies first, so their difference is not divided by.
    const float nearest = std::max(s.minDistance, 1e-4f);
    const float farthest = std::max(s.maxDistance, nearest);
    if (s.rolloffMode == AudioRolloffMode::Linear) {
        return distance <= nearest    ? 1.0f
               : distance >= farthest ? 0.0f
                                      : 1.0f - (distance - nearest) / (farthest - nearest);
    }
    return nearest / std::clamp(distance, nearest, farthest);
}

} // namespace

AudioDevice& AudioOutput::Device() {
    // Asking for the device creates the null one when none is set, and hooks up the per-frame mix.
    // Even OutputSampleRate has this effect, as it goes through here.
    if (!device) {
        device = std::make_unique<NullAudioDevice>(DefaultRate, DefaultVoices);
    }
    EnsureStepping();
    return *device;
}

void AudioOutput::EnsureStepping() {
    (void)registered;
    // The step is added again only when the player loop no longer has it, so repeated calls do not
    // mix a frame twice.
    if (!PlayerLoop::HasSystem(stepSystem)) {
        stepSystem =
            PlayerLoop::AddSystem(PlayerLoop::Phase::EndOfFrame, [] { Mix(Time::UnscaledDeltaTime()); });
    }
}

void AudioOutput::SetDevice(std::unique_ptr<AudioDevice> replacement) {
    // Voices and buffers are ids of the old device, so they are given back to it before it is
    // replaced.
    while (!voices.empty()) {
        auto it = voices.begin();
        AudioSource* source = it->second.source.Get();
        const bool clipVoice = source != nullptr && source->clipVoice == it->first;
        Release(it);
        if (clipVoice) {
            // Only the serial is cleared: a clip cut off by a device change logs no End event.
            // One-shot serials stay with their source until its next count finds them gone.
            source->clipVoice = 0;
        }
    }
    if (device) {
        for (auto& [id, buffers] : clipBuffers) {
            device->DeleteBuffer(buffers.mono);
            device->DeleteBuffer(buffers.stereo);
        }
    }
    clipBuffers.clear();
    device = std::move(replacement);
    // The carried fraction was counted in frames of the old device's rate.
    owed = 0;
    if (device) {
        EnsureStepping();
    }
}

double AudioOutput::DspTime() {
    // The clock moves only as blocks are rendered and stands still between mixes. At 48000 frames
    // per second, 24000 mixed frames read as 0.5.
    return static_cast<double>(mixed) / OutputSampleRate();
}

bool AudioOutput::RecordTo(const std::filesystem::path& path, std::string& error) {
    std::string ignored;
    // A recording still running is finished first and its error dropped, so `error` speaks only of
    // the new file.
    if (recorder && !StopRecording(ignored)) {
        recorder.reset();
    }
    recorder = WavFileWriter::Create(path, 2, OutputSampleRate(), error);
    return recorder != nullptr;
}

bool AudioOutput::StopRecording(std::string& error) {
    if (!recorder) {
        error = "no mix is being recorded";
        return false;
    }
    const bool ok = recorder->Close(error);
    recorder.reset();
    return ok;
}

void AudioOutput::SetTap(Tap t) {
    tap = std::move(t);
}

void AudioOutput::Mix(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) {
        return;
    }
    // At 48000 frames per second, 0.0101 s is 484.8 frames: 484 are mixed and 0.8 is carried. The
    // same time again makes 485.6, so 485 are mixed and no time is lost.
    owed += seconds * OutputSampleRate();
    const double frames = std::floor(owed);
    owed -= frames;
    MixFrames(static_cast<std::int64_t>(frames));
}

void AudioOutput::MixFrames(std::int64_t frames) {
    if (frames <= 0) {
        return;
    }
    // The order matters. Device() comes first because the steps below use `device` directly,
    // Prepare drops voices whose source or clip is gone before they are updated, and ended voices
    // are looked for only after rendering has moved them on.
    Device();
    Prepare();
    FindListener();
    const float seconds = static_cast<float>(frames) / static_cast<float>(device->OutputRate());
    for (auto& [id, v] : voices) {
        Update(v, seconds);
    }
    Render(frames);
    FinishEnded();
}

std::uint64_t AudioOutput::StartVoice(AudioSource& source, AudioClip& clip, bool oneShot, float scale,
                                      std::int64_t delay, std::int64_t clipFrame) {
    if (clip.Samples() <= 0) {
        return 0;
    }
    AudioDevice& d = Device();
    int id = d.CreateVoice();
    // A full device gets one second try, after a voice of the same or a lower priority has
    // yielded.
    if (id == 0 && Evict(source.priority)) {
        id = d.CreateVoice();
    }
    if (id == 0) {
        return 0;
    }
    Voice v;
    v.device = id;
    v.source = &source;
    v.clip = &clip;
    v.oneShot = oneShot;
    v.scale = scale;
    v.priority = source.priority;
    // Fixed for the voice's life, because it decides whether mono or stereo data is queued.
    // Raising the blend from 0 during playback therefore places only voices started afterwards.
    v.spatial = source.spatialBlend > 0;
    clipFrame = std::clamp<std::int64_t>(clipFrame, 0, clip.Samples());
    if (clip.IsStreamed()) {
        v.stream = clip.OpenStream();
        v.stream->Seek(clipFrame);
    } else {
        const int buffer = BufferFor(clip, !v.spatial);
        if (buffer == 0) {
            // The voice is not in the map yet, so nothing else would give it back to the device.
            d.DeleteVoice(id);
            return 0;
        }
        d.Queue(id, buffer);
        if (clipFrame > 0) {
            d.SetOffset(id, clipFrame);
        }
    }
    // Serials only grow and are not reused, so one a source still holds after its voice has gone
    // cannot match a newer voice.
    const std::uint64_t serial = nextVoice++;
    Voice& placed = voices[serial] = std::move(v);
    // Gain, direction and the first stream blocks are in place before the voice plays, so its
    // first frame is already right. Zero seconds keeps the Doppler shift out of this first update.
    FindListener();
    Update(placed, 0);
    if (placed.stream) {
        Fill(placed, 0);
    }
    if (delay > 0) {
        // With 96000 frames mixed and a delay of 24000, the voice starts at frame 120000. Until
        // Render gets there, the device is not told to play it.
        placed.startAt = mixed + delay;
        placed.from = clipFrame; // where it starts, until it does
    } else {
        d.Play(id);
        // Started and held at once, so that the end of the listener's pause resumes it with a
        // plain Play like the others.
        if (listenerHeld) {
            d.Pause(id);
            placed.heldByListener = true;
        }
    }
    return serial;
}

int AudioOutput::BufferFor(AudioClip& clip, bool stereo) {
    ClipBuffers& entry = clipBuffers[clip.GetInstanceID()];
    // True for a new entry and for one left by another clip under the same id. Either way it
    // starts over, and DeleteBuffer gets 0 for a layout that was not made.
    if (entry.clip.Get() != &clip) {
        device->DeleteBuffer(entry.mono);
        device->DeleteBuffer(entry.stereo);
        entry = {&clip, 0, 0};
    }
    int& buffer = stereo ? entry.stereo : entry.mono;
    // 0 means not made yet. A failed creation leaves 0 too, so the next voice tries again.
    if (buffer == 0) {
        const auto samples = Convert(clip.Data(), clip.Channels(), stereo);
        buffer = device->CreateBuffer(samples, stereo ? 2 : 1, clip.Frequency());
    }
    return buffer;
}

// A larger number is a lower priority. The strict comparison keeps the first of equals, which is
// the oldest since the map runs by serial. With voices at 128, 200 and 200, a new one at 150 takes
// the older 200; at 100 it would take the same one, and at 201 none.
bool AudioOutput::Evict(int priority) {
    auto lowest = voices.end();
    for (auto it = voices.begin(); it != voices.end(); ++it) {
        if (lowest == voices.end() || it->second.priority > lowest->second.priority) {
            lowest = it;
        }
    }
    if (lowest == voices.end() || lowest->second.priority < priority) {
        return false;
    }
    AudioSource* source = lowest->second.source.Get();
    // Asked before Release, which erases the entry the iterator points at.
    const bool clipVoice = source != nullptr && source->clipVoice == lowest->first;
    Release(lowest);
    if (clipVoice) {
        source->ClipEnded();
    }
    return true;
}

void AudioOutput::ClearQueue(Voice& v) {
    for (const Block& b : v.queued) {
        device->DeleteBuffer(b.buffer);
    }
    v.queued.clear();
}

// The queued blocks belong to this voice and go with it, while buffers shared through
// `clipBuffers` stay. The source is not told; callers that need it to know look it up beforehand,
// as `it` is invalid afterwards.
void AudioOutput::Release(std::map<std::uint64_t, Voice>::iterator it) {
    Voice& v = it->second;
    device->Stop(v.device);
    ClearQueue(v);
    device->DeleteVoice(v.device);
    voices.erase(it);
}

// Keeps a streamed voice supplied for the coming `outputFrames`: frees the blocks already played,
// counts what is still ahead and reads more until that suffices. With 0 it only tops up the spare
// block.
void AudioOutput::Fill(Voice& v, std::int64_t outputFrames) {
    AudioClip* clip = v.clip.Get();
    if (clip == nullptr) {
        return;
    }
    for (int n = device->UnqueuePlayed(v.device); n > 0 && !v.queued.empty(); --n) {
        device->DeleteBuffer(v.queued.front().buffer);
        v.queued.pop_front();
    }
    const AudioSource* source = v.source.Get();
    const bool loop = source != nullptr && source->loop && !v.oneShot;
    const double pitch = source != nullptr ? std::max(source->Pitch(), 0.0f) : 1.0;
    // Counted in clip frames, with one block to spare. For 800 output frames at pitch 1.5, a 44100
    // Hz clip and a 48000 Hz device, that is 1102.5, rounded up to 1103, plus 1024: 2127. An empty
    // queue then gets three blocks.
    const auto needed = static_cast<std::int64_t>(std::ceil(static_cast<double>(outputFrames) * pitch *
                                                            clip->Frequency() / device->OutputRate())) +
                        AudioSource::StreamBlockFrames;
    // The device's offset counts from the front of the queue, so played blocks have to be gone
    // from `queued` by now. Three full blocks at offset 300 leave 3072 - 300 = 2772 frames ahead.
    std::int64_t ahead = -device->Offset(v.device);
    for (const Block& b : v.queued) {
        ahead += b.frames;
    }
    std::vector<float> samples;
    while (ahead < needed) {
        // A loop rewinds and goes on in the same queue, so there is no gap at the seam. Otherwise
        // nothing more is queued, and the voice ends once the device has played the rest.
        if (v.stream->Position() >= v.stream->Frames()) {
            if (!loop) {
                return;
            }
            v.stream->Seek(0);
        }
        const std::int64_t start = v.stream->Position();
        samples.resize(static_cast<size_t>(AudioSource::StreamBlockFrames * v.stream->Channels()));
        const std::int64_t got = v.stream->Read(samples);
        if (got <= 0) {
            return; // the file's data stops short
        }
        const auto converted =
            Convert(std::span<const float>(samples).first(static_cast<size_t>(got * v.stream->Channels())),
                    v.stream->Channels(), !v.spatial);
        const int buffer = device->CreateBuffer(converted, v.spatial ? 1 : 2, clip->Frequency());
        if (buffer == 0) {
            return;
        }
        device->Queue(v.device, buffer);
        // The start frame lets ClipFrame turn a queue offset back into a clip position, even
        // across a loop's seam.
        v.queued.push_back({buffer, got, start});
        ahead += got;
    }
}

void AudioOutput::FindListener() {
    // Set back first, so that the place of a listener that has gone is not kept.
    listenerPosition = {0, 0, 0};
    listenerRotation = Quaternion::Identity();
    if (const AudioListener* listener = AudioListener::Current()) {
        listenerPosition = listener->GetGameObject().GetTransform().Position();
        listenerRotation = listener->GetGameObject().GetTransform().Rotation();
    }
}

void AudioOutput::Update(Voice& v, float seconds) {
    const AudioSource* s = v.source.Get();
    if (s == nullptr) {
        return;
    }
    AudioDevice::VoiceSettings settings;
    float gain = s->mute ? 0.0f : s->Volume() * v.scale * AudioListener::Volume();
    if (const AudioMixerGroup* group = s->outputAudioMixerGroup.Get()) {
        gain *= group->Gain();
    }
    float pitch = s->Pitch();
    if (v.spatial) {
        const float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
        // The offset is turned into the listener's own space, so the direction is relative to
        // where the listener faces.
        const Vector3 local = Quaternion::Inverse(listenerRotation) *
                              (s->GetGameObject().GetTransform().Position() - listenerPosition);
        const float distance = local.Magnitude();
        // At blend 0.5 and an attenuation of 0.2 the level is 0.5 + 0.1 = 0.6 of the 2D one.
        gain *= (1 - blend) + blend * Attenuation(*s, distance);
        const Vector3 toward = distance > 1e-6f ? local / distance : Vector3::Forward();
        Vector3 direction = Vector3::Forward() * (1 - blend) + toward * blend;
        const float length = direction.Magnitude();
        // A source straight behind at blend 0.5 cancels the forward part and leaves no length to
        // divide by, so it counts as ahead.
        direction = length > 1e-6f ? direction / length : Vector3::Forward();
        settings.spatial = true;
        settings.direction[0] = direction.x;
        settings.direction[1] = direction.y;
        settings.direction[2] = direction.z;
        // A speed needs two distances and the time between them; `lastDistance` is -1 until the
        // first update.
        if (s->dopplerLevel > 0 && v.lastDistance >= 0 && seconds > 0) {
            // Moving away lowers the pitch, coming closer raises it.
            const float speed = s->dopplerLevel * (distance - v.lastDistance) / seconds;
            // At a Doppler level of 1, moving away at 34.3 m/s gives 343 / 377.3, about 0.91 of
            // the pitch.
            pitch *= std::clamp(AudioSource::SpeedOfSound / (AudioSource::SpeedOfSound + speed), 0.25f, 4.0f);
        }
        // Kept even while the Doppler level is 0, so that turning it on later compares with a
        // recent distance.
        v.lastDistance = distance;
    }
    settings.gain = gain;
    settings.pitch = pitch;
    // Streams loop by rewinding in Fill; a device loop would repeat just the blocks in the queue.
    settings.loop = !v.oneShot && !v.stream && s->loop;
    const auto same = [](const AudioDevice::VoiceSettings& a, const AudioDevice::VoiceSettings& b) {
        return a.gain == b.gain && a.pitch == b.pitch && a.loop == b.loop && a.spatial == b.spatial &&
               std::equal(std::begin(a.direction), std::end(a.direction), std::begin(b.direction));
    };
    if (!v.configured || !same(settings, v.settings)) {
        device->Configure(v.device, settings);
        v.settings = settings;
        v.configured = true;
    }
}

void AudioOutput::Prepare() {
    // The listener's pause holds every started voice where it is.
    if (AudioListener::Paused() != listenerHeld) {
        listenerHeld = AudioListener::Paused();
        for (auto& [id, v] : voices) {
            if (v.startAt >= 0 || v.paused) {
                continue;
            }
            if (listenerHeld) {
                device->Pause(v.device);
            } else {
                device->Play(v.device);
            }
            v.heldByListener = listenerHeld;
        }
    }
    for (auto it = voices.begin(); it != voices.end();) {
        // Taken first, because Release may erase the current entry.
        const auto next = std::next(it);
        AudioSource* source = it->second.source.Get();
        if (source == nullptr || it->second.clip.Get() == nullptr) {
            const bool clipVoice = source != nullptr && source->clipVoice == it->first;
            Release(it);
            if (clipVoice) {
                source->ClipEnded();
            }
        }
        it = next;
    }
    // Comes after the loop above, which released the voices of vanished clips, so no voice still
    // has these buffers queued.
    std::erase_if(clipBuffers, [](const auto& entry) {
        if (entry.second.clip.Get() != nullptr) {
            return false;
        }
        device->DeleteBuffer(entry.second.mono);
        device->DeleteBuffer(entry.second.stereo);
        return true;
    });
}

// Splits the span at every scheduled start, so a voice begins on its own frame. From frame 1000
// with 800 to render and a start at 1300, it renders 300 frames, starts the voice and renders the
// other 500.
void AudioOutput::Render(std::int64_t frames) {
    const std::int64_t target = mixed + frames;
    while (mixed < target) {
        std::int64_t next = target;
        for (const auto& [id, v] : voices) {
            if (v.startAt >= 0 && !v.paused) {
                // A start already due gives a block of no frames: the voice is started below
                // without rendering, and the loop goes round again.
                next = std::min(next, std::max(v.startAt, mixed));
            }
        }
        if (const std::int64_t n = next - mixed; n > 0) {
            for (auto& [id, v] : voices) {
                if (v.stream && !v.paused) {
                    Fill(v, n);
                }
            }
            block.resize(static_cast<size_t>(n * 2));
            device->Render(block);
            // Advanced before the tap is called, so a tap that reads the clock sees the end of its
            // block.
            mixed = next;
            if (recorder) {
                recorder->Write(block);
            }
            if (tap) {
                tap(block);
            }
        }
        for (auto& [id, v] : voices) {
            if (v.startAt >= 0 && !v.paused && v.startAt <= mixed) {
                v.startAt = -1;
                if (v.stream) {
                    Fill(v, target - mixed);
                }
                device->Play(v.device);
                if (listenerHeld) {
                    device->Pause(v.device);
                    v.heldByListener = true;
                }
            }
        }
    }
}

void AudioOutput::FinishEnded() {
    for (auto it = voices.begin(); it != voices.end();) {
        const auto next = std::next(it);
        Voice& v = it->second;
        // A looping clip of one buffer only ends when stopped.
        const bool endless = !v.stream && v.settings.loop;
        // A silent device means the end only for a voice that ought to be sounding, so waiting and
        // held ones are left out.
        if (v.startAt < 0 && !v.paused && !v.heldByListener && !endless && !device->IsPlaying(v.device)) {
            AudioSource* source = v.source.Get();
            const bool clipVoice = source != nullptr && source->clipVoice == it->first;
            Release(it);
            if (clipVoice) {
                source->ClipEnded();
            }
        }
        it = next;
    }
}

void AudioOutput::StopVoice(std::uint64_t id) {
    if (auto it = voices.find(id); it != voices.end()) {
        Release(it);
    }
}

void AudioOutput::PauseVoice(std::uint64_t id, bool pause) {
    auto it = voices.find(id);
    if (it == voices.end() || it->second.paused == pause) {
        return;
    }
    Voice& v = it->second;
    v.paused = pause;
    if (v.startAt >= 0) {
        // A voice still waiting keeps the rest of its wait.
        if (pause) {
            // Paused at frame 1000 with a start at 1500, it stores 500; resumed at frame 4000, it
            // starts at 4500.
            v.startAt -= mixed;
        } else {
            v.startAt += mixed;
        }
        return;
    }
    if (pause) {
        device->Pause(v.device);
    } else if (!v.heldByListener) {
        if (v.stream) {
            Fill(v, 0);
        }
        device->Play(v.device);
    }
}

bool AudioOutput::IsSounding(std::uint64_t id) {
    auto it = voices.find(id);
    if (it == voices.end()) {
        return false;
    }
    const Voice& v = it->second;
    // The device alone would report waiting and held voices as ended, and their sources would then
    // drop them.
    return v.startAt >= 0 || v.paused || v.heldByListener || device->IsPlaying(v.device);
}

std::int64_t AudioOutput::ClipFrame(std::uint64_t id) {
    auto it = voices.find(id);
    if (it == voices.end()) {
        return 0;
    }
    const Voice& v = it->second;
    if (v.startAt >= 0) {
        return v.from;
    }
    std::int64_t offset = device->Offset(v.device);
    if (!v.stream) {
        return offset;
    }
    // Walks the queue to the block being played. With blocks of 1024 frames from clip frames 4096
    // and 5120, an offset of 1500 is 476 into the second: frame 5596.
    for (const Block& b : v.queued) {
        if (offset < b.frames) {
            return b.clipStart + offset;
        }
        offset -= b.frames;
    }
    return 0;
}

void AudioOutput::Seek(std::uint64_t id, std::int64_t clipFrame) {
    auto it = voices.find(id);
    if (it == voices.end()) {
        return;
    }
    Voice& v = it->second;
    // A voice still waiting gets its new data or offset but is not played; Render does that at its
    // start frame.
    if (v.startAt >= 0) {
        v.from = clipFrame;
        if (v.stream) {
            ClearQueue(v);
            device->Stop(v.device);
            v.stream->Seek(clipFrame);
            Fill(v, 0);
        } else {
            device->SetOffset(v.device, clipFrame);
        }
        return;
    }
    if (!v.stream) {
        device->SetOffset(v.device, clipFrame);
        return;
    }
    // The queued blocks hold sound from the old position, so they are discarded and read anew
    // before playing.
    device->Stop(v.device);
    ClearQueue(v);
    v.stream->Seek(clipFrame);
    Fill(v, 0);
    device->Play(v.device);
    // A held voice is played and paused again, so it rests at the new position until it is
    // resumed.
    if (v.paused || v.heldByListener) {
        device->Pause(v.device);
    }
}

void AudioOutput::Reset() {
    // Passing null releases everything without making a new device. Nothing below may call
    // Device(), which would create one and hook the per-frame mix up again.
    SetDevice(nullptr);
    std::string ignored;
    if (recorder) {
        StopRecording(ignored);
    }
    mixed = 0;
    owed = 0;
    listenerHeld = false;
    tap = nullptr;
    if (PlayerLoop::HasSystem(stepSystem)) {
        PlayerLoop::RemoveSystem(stepSystem);
    }
    stepSystem = 0;
}

} // namespace Engine
