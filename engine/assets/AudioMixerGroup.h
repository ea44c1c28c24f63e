#pragma once

#include "engine/assets/Asset.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AudioMixer;

// One group of a mixer, stored with it: named after the last segment of its path ("Master/SFX/UI" is
// "UI").
class AudioMixerGroup final : public Asset {
public:
    std::string_view TypeName() const override { return "AudioMixerGroup"; }

    // The group's place below the mixer's master, segments joined by '/'.
    const std::string& Path() const { return path; }
    AudioMixer* Mixer() const;

private:
    friend class AudioMixer;
    std::string path;
    std::weak_ptr<AudioMixer> mixer;
};

} // namespace Engine
