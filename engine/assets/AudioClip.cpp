#include "engine/assets/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <sndfile.h>

namespace Engine {

namespace {

struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t FileLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
    sf_count_t target = whence == SEEK_SET   ? offset
                        : whence == SEEK_CUR ? f->position + offset
                                             : size + offset;
    f->position = std::clamp<sf_count_t>(target, 0, size);
    return f->position;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t available = static_cast<sf_count_t>(f->bytes.size()) - f->position;
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, available);
    std::memcpy(out, f->bytes.data() + f->position, static_cast<size_t>(n));
    f->position += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> file) {
    MemoryFile memory{file};
    SF_VIRTUAL_IO io{FileLength, Seek, Read, Write, Tell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (sound == nullptr) {
        return nullptr;
    }
    sf_close(sound);
    if (info.samplerate <= 0 || info.channels <= 0) {
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->channels = info.channels;
    clip->frequency = info.samplerate;
    clip->samples = info.frames;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string_view name, int lengthSamples, int channels,
                                             int frequency, bool stream, PCMReaderCallback reader,
                                             PCMSetPositionCallback setPosition) {
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) {
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(name);
    clip->channels = channels;
    clip->frequency = frequency;
    clip->samples = lengthSamples;
    clip->stream = stream;
    clip->reader = std::move(reader);
    clip->setPosition = std::move(setPosition);
    return clip;
}

void AudioClip::ReadSamples(std::span<float> data) const {
    std::fill(data.begin(), data.end(), 0.0f);
    if (reader) {
        reader(data);
    }
}

void AudioClip::SetSamplePosition(int position) const {
    if (setPosition) {
        setPosition(position);
    }
}

} // namespace Engine
