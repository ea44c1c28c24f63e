#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <span>

namespace Engine {

// A sound as an asset: the facts read from its file (WAV, Ogg and the other formats libsndfile reads).
class AudioClip final : public Asset {
public:
    std::string_view TypeName() const override { return "AudioClip"; }

    // Null when the bytes are not a readable sound file.
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> file);

    float Length() const {
        return frequency > 0 ? static_cast<float>(samples) / static_cast<float>(frequency) : 0;
    }
    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    std::int64_t Samples() const { return samples; }

private:
    int channels = 0;
    int frequency = 0;
    std::int64_t samples = 0;
};

} // namespace Engine
