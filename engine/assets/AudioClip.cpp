/*
 * Builds clips along two paths: from an encoded sound file, or from callbacks that supply samples.
 * Short files are decoded whole at load, while unstreamed callback clips fill their buffer on the
 * first Data call. Streamed clips leave that buffer empty and hand out a new reader on each
 * OpenStream call.
 */
#include "engine/assets/AudioClip.h"

#include <algorithm>

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> file, std::string* error) {
    std::string why;
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(file.begin(), file.end());
    auto in = AudioClipStream::OpenFile(bytes, why);
    auto fail = [&](std::string reason) -> std::shared_ptr<AudioClip> {
        if (error != nullptr) {
            *error = std::move(reason);
        }
        return nullptr;
    };
    if (!in) {
        return fail(why);
    }
    auto clip = std::make_shared<AudioClip>();
    clip->channels = in->Channels();
    clip->frequency = in->Frequency();
    clip->samples = in->Frames();
    // Stops Data from zeroing the samples decoded here and asking for them again.
    clip->read = true;
    const auto truncated = [&](std::int64_t got) {
        return "truncated: its data ends after " + std::to_string(got) + " of " +
               std::to_string(clip->samples) + " frames";
    };
    // At 48000 Hz the limit is 480000 frames: a clip of exactly that length is decoded now, one
    // frame more makes it streamed.
    if (static_cast<float>(clip->samples) > StreamAboveSeconds * static_cast<float>(clip->frequency)) {
        // Streamed: the last frame must be there.
        std::vector<float> last(static_cast<size_t>(clip->channels));
        in->Seek(clip->samples - 1);
        if (in->Read(last) != 1) {
            return fail(truncated(clip->samples - 1));
        }
        clip->stream = true;
        clip->encoded = std::move(bytes);
        return clip;
    }
    // Frames times channels, as samples are interleaved: 1000 stereo frames need 2000 floats.
    clip->decoded.resize(static_cast<size_t>(clip->samples * clip->channels));
    const std::int64_t got = in->Read(clip->decoded);
    if (got < clip->samples) {
        return fail(truncated(got));
    }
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

std::span<const float> AudioClip::Data() const {
    // A streamed clip skips this and returns an empty span; any other clip calls its reader only
    // once, however often Data is called.
    if (!read && !stream) {
        read = true;
        decoded.resize(static_cast<size_t>(samples * channels));
        ReadSamples(decoded);
    }
    return decoded;
}

std::unique_ptr<AudioClipStream> AudioClip::OpenStream() const {
    if (encoded) {
        std::string ignored; // the bytes were read once already
        // Shares the encoded bytes with the clip, so they stay valid for the stream without a
        // copy.
        return AudioClipStream::OpenFile(encoded, ignored);
    }
    return AudioClipStream::FromCallbacks(channels, frequency, samples, reader, setPosition);
}

void AudioClip::ReadSamples(std::span<float> data) const {
    // Without a reader, or where it leaves samples unwritten, the block stays silent instead of
    // keeping old contents.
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
