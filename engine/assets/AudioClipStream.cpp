/*
 * Streams a clip's samples as interleaved floats, either decoded by libsndfile from file bytes
 * held in memory or requested from caller-given callbacks. `file` is set for the first kind and
 * null for the second, and Seek and Read branch on that. `position` counts frames, not single
 * samples; Seek sets it together with the source, and Read advances it by what was delivered. Both
 * factories set the format before handing a stream out, because Read divides by `channels`.
 */
#include "engine/assets/AudioClipStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sndfile.h>

namespace Engine {

// The user data that libsndfile passes back to each callback. Its address goes into the open
// sound, so it sits on the heap and has to outlive `sound`; the shared `bytes` stay alive with it.
struct AudioClipStream::File {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    sf_count_t offset = 0;
    SNDFILE* sound = nullptr;

    static File& Of(void* user) { return *static_cast<File*>(user); }
    static sf_count_t Length(void* user) { return static_cast<sf_count_t>(Of(user).bytes->size()); }
    static sf_count_t Seek(sf_count_t to, int whence, void* user) {
        File& f = Of(user);
        const auto size = static_cast<sf_count_t>(f.bytes->size());
        // An end-relative seek adds to the size: -10 in a file of 100 bytes lands on 90.
        const sf_count_t target = whence == SEEK_SET ? to : whence == SEEK_CUR ? f.offset + to : size + to;
        f.offset = std::clamp<sf_count_t>(target, 0, size);
        return f.offset;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* user) {
        File& f = Of(user);
        // Seek keeps `offset` within the size, so the upper bound is never negative. With 100
        // bytes and the offset at 90, a request for 64 yields 10, and the next one 0, which marks
        // the end.
        const sf_count_t n =
            std::clamp<sf_count_t>(count, 0, static_cast<sf_count_t>(f.bytes->size()) - f.offset);
        std::memcpy(out, f.bytes->data() + f.offset, static_cast<size_t>(n));
        f.offset += n;
        return n;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* user) { return Of(user).offset; }
};

AudioClipStream::~AudioClipStream() {
    // `file` is null for a callback stream, and `sound` is null after a failed open. Closing here,
    // before the members are destroyed, keeps the bytes available to libsndfile until it is done.
    if (file && file->sound != nullptr) {
        sf_close(file->sound);
    }
}

std::unique_ptr<AudioClipStream>
AudioClipStream::OpenFile(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string& error) {
    std::unique_ptr<AudioClipStream> s(new AudioClipStream());
    s->file = std::make_unique<File>();
    s->file->bytes = std::move(bytes);
    SF_VIRTUAL_IO io{File::Length, File::Seek, File::Read, File::Write, File::Tell};
    SF_INFO info{};
    s->file->sound = sf_open_virtual(&io, SFM_READ, &info, s->file.get());
    if (s->file->sound == nullptr) {
        // A failed open leaves no handle to ask, so the null handle fetches the error of that last
        // open.
        error = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.samplerate <= 0 || info.channels <= 0) {
        error = "no sample rate or no channels";
        return nullptr;
    }
    // libsndfile reads a cut file as a shorter sound; its log tells that a chunk stops short of its size.
    std::string log(4096, '\0');
    sf_command(s->file->sound, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    if (const size_t data = log.find("\ndata : "); data != std::string::npos) {
        const std::string line = log.substr(data + 1, log.find('\n', data + 1) - data - 1);
        long declared = 0;
        long present = 0;
        // Both numbers are found only when the log adds the bracketed part. "data : 1000 (should
        // be 600)" gives 1000 declared and 600 present, and is refused.
        if (std::sscanf(line.c_str(), "data : %ld (should be %ld)", &declared, &present) == 2 &&
            present < declared) {
            error = "truncated: its data holds " + std::to_string(present) + " of the " +
                    std::to_string(declared) + " bytes it declares";
            return nullptr;
        }
    }
    s->channels = info.channels;
    s->frequency = info.samplerate;
    s->frames = info.frames;
    return s;
}

std::unique_ptr<AudioClipStream> AudioClipStream::FromCallbacks(int channels, int frequency,
                                                                std::int64_t frames, Reader reader,
                                                                Positioner positioner) {
    std::unique_ptr<AudioClipStream> s(new AudioClipStream());
    s->channels = channels;
    s->frequency = frequency;
    s->frames = frames;
    s->reader = std::move(reader);
    s->positioner = std::move(positioner);
    return s;
}

void AudioClipStream::Seek(std::int64_t frame) {
    position = std::clamp<std::int64_t>(frame, 0, frames);
    if (file) {
        sf_seek(file->sound, position, SEEK_SET);
    } else if (positioner) {
        positioner(static_cast<int>(position));
    }
}

std::int64_t AudioClipStream::Read(std::span<float> out) {
    // Only whole frames count: 1025 floats of stereo hold 512 frames, and the last float is left
    // untouched.
    const std::int64_t wanted =
        std::min<std::int64_t>(static_cast<std::int64_t>(out.size()) / channels, frames - position);
    if (wanted <= 0) {
        return 0;
    }
    std::int64_t got = wanted;
    if (file) {
        got = std::max<sf_count_t>(sf_readf_float(file->sound, out.data(), wanted), 0);
    } else {
        const auto block = out.first(static_cast<size_t>(wanted * channels));
        // Silence goes in first, so samples the callback leaves unwritten, or a missing callback,
        // give silence. The block counts as fully read either way.
        std::fill(block.begin(), block.end(), 0.0f);
        if (reader) {
            reader(block);
        }
    }
    position += got;
    return got;
}

} // namespace Engine
