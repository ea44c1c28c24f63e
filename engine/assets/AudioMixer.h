#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AudioMixerGroup.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A mixer as state: its groups in their stored order and its exposed parameters. Stored as
//   {"groups": ["Master", "Master/Music", {"path": "Master/SFX/UI", "volume": -6, "mute": false}],
//    "parameters": {"MusicVolume": 0, "UIVolume": {"group": "Master/SFX/UI", "value": -3}, "Wet": 0.5}}
// A group is its path, or an object with its volume in decibels and its mute. A parameter maps to its
// default value; it exposes a group's volume when it names the group's path, or, as a plain number, when
// its name is a group's name followed by "Volume" ("MusicVolume" for the group "Music"). The default of
// an exposed volume is the group's volume.
class AudioMixer final : public Asset {
public:
    std::string_view TypeName() const override { return "AudioMixer"; }

    // The mixer and its groups (handed to `groups`, which owns them); null when a group path is empty or
    // repeated, a parameter is not a number, or a parameter names a group the mixer lacks.
    static std::shared_ptr<AudioMixer> FromJson(const nlohmann::json& json,
                                                std::vector<std::shared_ptr<Asset>>& groups);

    // The groups whose path holds `subPath` as whole segments ("Music" matches "Master/Music" and
    // "Master/Music/Battle", not "Master/MusicBox"), in stored order; "" matches none.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    const std::vector<Ref<AudioMixerGroup>>& Groups() const { return groups; }
    // The group stored with exactly this path; none without one.
    AudioMixerGroup* FindGroup(std::string_view path) const;

    // False, changing nothing, for a name that is not exposed. An exposed volume sets its group's volume.
    bool SetFloat(std::string_view name, float value);
    // The parameter's value; none for a name that is not exposed.
    std::optional<float> GetFloat(std::string_view name) const;
    // Back to the default; false for a name that is not exposed.
    bool ClearFloat(std::string_view name);

private:
    struct Parameter {
        float defaultValue = 0;
        float value = 0;
        Ref<AudioMixerGroup> group; // the group whose volume this is, if any
    };
    std::vector<Ref<AudioMixerGroup>> groups;
    std::map<std::string, Parameter, std::less<>> parameters;
};

} // namespace Engine
