#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AudioClipStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A sound as an asset: decoded from its file (WAV, Ogg and the other formats libsndfile reads), or a clip
// whose samples come from callbacks. Files longer than StreamAboveSeconds keep their encoded bytes and are
// decoded while they play; shorter ones are decoded when loaded.
class AudioClip final : public Asset {
public:
    static constexpr float StreamAboveSeconds = 10;

    // Fills the block of interleaved samples it is given.
    using PCMReaderCallback = std::function<void(std::span<float> data)>;
    // Told the sample frame that playback moves to.
    using PCMSetPositionCallback = std::function<void(int position)>;

    std::string_view TypeName() const override { return "AudioClip"; }

    // Null, with the reason in `error`, when the bytes are not a readable sound file or their samples stop
    // short of the length the file states.
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> file,
                                             std::string* error = nullptr);
    // A clip of `lengthSamples` frames whose samples `reader` supplies; a streamed clip is read block by
    // block while it plays, the others once, when first played. Null when a count or the frequency is not
    // positive.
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

    // The interleaved frames of a clip that is not streamed.
    std::span<const float> Data() const;
    // A reader from the clip's first frame; for a streamed clip.
    std::unique_ptr<AudioClipStream> OpenStream() const;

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
    std::shared_ptr<const std::vector<std::uint8_t>> encoded;
    mutable std::vector<float> decoded;
    mutable bool read = false;
};

} // namespace Engine
