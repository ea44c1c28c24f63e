#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace Engine {

// A sound as an asset: the facts read from its file (WAV, Ogg and the other formats libsndfile reads), or
// a clip whose samples come from callbacks.
class AudioClip final : public Asset {
public:
    // Fills the block of interleaved samples it is given.
    using PCMReaderCallback = std::function<void(std::span<float> data)>;
    // Told the sample frame that playback moves to.
    using PCMSetPositionCallback = std::function<void(int position)>;

    std::string_view TypeName() const override { return "AudioClip"; }

    // Null when the bytes are not a readable sound file.
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> file);
    // A clip of `lengthSamples` frames whose samples `reader` supplies; a streamed clip is read block by
    // block while it plays. Null when a count or the frequency is not positive.
    static std::shared_ptr<AudioClip> Create(std::string_view name, int lengthSamples, int channels,
                                             int frequency, bool stream, PCMReaderCallback reader = {},
                                             PCMSetPositionCallback setPosition = {});

    float Length() const {
        return frequency > 0 ? static_cast<float>(samples) / static_cast<float>(frequency) : 0;
    }
    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    std::int64_t Samples() const { return samples; }
    bool IsStreamed() const { return stream; }

    // Asks the reader for `data` (zeroed first); nothing without a reader.
    void ReadSamples(std::span<float> data) const;
    // Tells the position callback, when there is one.
    void SetSamplePosition(int position) const;

private:
    int channels = 0;
    int frequency = 0;
    std::int64_t samples = 0;
    bool stream = false;
    PCMReaderCallback reader;
    PCMSetPositionCallback setPosition;
};

} // namespace Engine
