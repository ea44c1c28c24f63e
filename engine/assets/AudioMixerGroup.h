#pragma once

#include "engine/assets/Asset.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AudioMixer;

// One group of a mixer, stored with it: named after the last segment of its path ("Master/SFX/UI" is
// "UI"). Its volume, in decibels, and its mute act on every source routed into it and into the groups
// below it.
class AudioMixerGroup final : public Asset {
public:
    // At or below this a group is silent.
    static constexpr float SilentDecibels = -80;

    std::string_view TypeName() const override { return "AudioMixerGroup"; }

    // The group's place below the mixer's master, segments joined by '/'.
    const std::string& Path() const { return path; }
    AudioMixer* Mixer() const;
    // The nearest group of the same mixer whose path holds this one's; none for the master.
    AudioMixerGroup* Parent() const;

    float Volume() const { return volume; }
    // Decibels, at most +20.
    void SetVolume(float decibels);
    bool Mute() const { return mute; }
    void SetMute(bool value) { mute = value; }
    // The amplitude factor of this group and its parents together: 0 when one of them is muted.
    float Gain() const;

private:
    friend class AudioMixer;
    std::string path;
    std::weak_ptr<AudioMixer> mixer;
    std::weak_ptr<AudioMixerGroup> parent;
    float volume = 0;
    bool mute = false;
};

} // namespace Engine
