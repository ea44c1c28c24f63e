/*
 * Builds a mixer and its groups from JSON, and turns group volumes in decibels into amplitude
 * factors. Loading creates all the groups first, then links each to its nearest stored ancestor,
 * and resolves the parameters last, since they look groups up and may replace their volumes.
 * Afterwards values flow one way: setting a parameter updates its group, but a volume set directly
 * on a group does not show in the parameter. Groups refer to their mixer and parent weakly, so
 * these links keep nothing alive.
 */
#include "engine/assets/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Engine {

AudioMixer* AudioMixerGroup::Mixer() const {
    auto m = mixer.lock();
    // The lock ends with this function, so the raw pointer is good only while another owner keeps
    // the mixer alive.
    return m != nullptr && !m->WasDestroyed() ? m.get() : nullptr;
}

AudioMixerGroup* AudioMixerGroup::Parent() const {
    auto p = parent.lock();
    return p != nullptr && !p->WasDestroyed() ? p.get() : nullptr;
}

void AudioMixerGroup::SetVolume(float decibels) {
    // NaN is caught first because std::min would let it through, and it would then spoil the gain
    // of every group below. There is no lower bound, as Gain treats very low values as silence.
    volume = std::isnan(decibels) ? 0.0f : std::min(decibels, 20.0f);
}

float AudioMixerGroup::Gain() const {
    float gain = 1;
    for (const AudioMixerGroup* g = this; g != nullptr; g = g->Parent()) {
        if (g->mute || g->volume <= SilentDecibels) {
            return 0;
        }
        // Decibels add up along the chain, so the factors multiply: -6 dB under a parent at -6 dB
        // gives about 0.501 * 0.501 = 0.251.
        gain *= std::pow(10.0f, g->volume / 20.0f);
    }
    return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& json,
                                                 std::vector<std::shared_ptr<Asset>>& out) {
    auto mixer = std::make_shared<AudioMixer>();
    std::map<std::string, std::shared_ptr<AudioMixerGroup>> byPath;
    std::vector<std::shared_ptr<Asset>> made;
    for (const auto& g : json.value("groups", nlohmann::json::array())) {
        // A missing "path" becomes null here, which the string test below then rejects.
        const nlohmann::json path = g.is_object() ? g.value("path", nlohmann::json()) : g;
        if (!path.is_string() || path.get<std::string>().empty() ||
            byPath.contains(path.get<std::string>())) {
            return nullptr;
        }
        auto group = std::make_shared<AudioMixerGroup>();
        group->path = path.get<std::string>();
        const size_t slash = group->path.rfind('/');
        group->SetName(slash == std::string::npos ? group->path : group->path.substr(slash + 1));
        group->mixer = mixer;
        if (g.is_object()) {
            const auto volume = g.value("volume", nlohmann::json(0));
            const auto mute = g.value("mute", nlohmann::json(false));
            if (!volume.is_number() || !mute.is_boolean()) {
                return nullptr;
            }
            group->SetVolume(volume.get<float>());
            group->mute = mute.get<bool>();
        }
        byPath[group->path] = group;
        mixer->groups.emplace_back(group);
        made.push_back(std::move(group));
    }
    // This runs once all groups exist, so a child listed before its parent is still linked.
    // "Master/SFX/UI" tries "Master/SFX" and then "Master"; if only the latter is stored, it
    // becomes the parent.
    for (auto& [path, group] : byPath) {
        for (size_t slash = path.rfind('/'); slash != std::string::npos; slash = path.rfind('/', slash - 1)) {
            if (auto it = byPath.find(path.substr(0, slash)); it != byPath.end()) {
                group->parent = it->second;
                break;
            }
            // For a path that starts with '/', slash - 1 would wrap around and restart the search
            // from the end, without finishing.
            if (slash == 0) {
                break;
            }
        }
    }
    // Kept in a named variable because items() refers to the object it is called on.
    const nlohmann::json parameters = json.value("parameters", nlohmann::json::object());
    for (const auto& [name, entry] : parameters.items()) {
        Parameter p;
        const nlohmann::json value = entry.is_object() ? entry.value("value", nlohmann::json()) : entry;
        if (!value.is_number()) {
            return nullptr;
        }
        p.defaultValue = p.value = value.get<float>();
        if (entry.is_object() && entry.contains("group")) {
            auto it =
                entry["group"].is_string() ? byPath.find(entry["group"].get<std::string>()) : byPath.end();
            if (it == byPath.end()) {
                return nullptr;
            }
            p.group = it->second.get();
        } else if (!entry.is_object() && name.ends_with("Volume")) {
            // Drops the six letters of "Volume", so "MusicVolume" looks for "Music". The first
            // group of that name in stored order wins; without a match the parameter stays a plain
            // number, which is no error.
            const std::string groupName = name.substr(0, name.size() - 6);
            for (const auto& ref : mixer->groups) {
                if (ref->Name() == groupName) {
                    p.group = ref;
                    break;
                }
            }
        }
        // The parameter's default replaces the volume from the group's own entry: a group stored
        // at -6 with a parameter of 0 ends at 0.
        if (AudioMixerGroup* group = p.group.Get()) {
            group->SetVolume(p.value);
        }
        mixer->parameters[name] = std::move(p);
    }
    // Reached only on success, so a rejected mixer leaves `out` as it was.
    out.insert(out.end(), made.begin(), made.end());
    return mixer;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view path) const {
    for (const auto& ref : groups) {
        if (AudioMixerGroup* g = ref.Get(); g != nullptr && g->Path() == path) {
            return g;
        }
    }
    return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> found;
    if (subPath.empty()) {
        return found;
    }
    for (const auto& ref : groups) {
        AudioMixerGroup* group = ref.Get();
        if (group == nullptr) {
            continue;
        }
        const std::string bounded = "/" + group->Path() + "/";
        // Slashes at both ends let one search cover a first, middle or last segment, and stop a
        // match from ending inside a longer name.
        if (bounded.find("/" + std::string(subPath) + "/") != std::string::npos) {
            found.push_back(group);
        }
    }
    return found;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = parameters.find(name);
    if (it == parameters.end()) {
        return false;
    }
    // The parameter keeps the number as given, while the group caps its own: after setting 30,
    // GetFloat gives 30 and the group's volume is 20.
    it->second.value = value;
    if (AudioMixerGroup* group = it->second.group.Get()) {
        group->SetVolume(value);
    }
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    auto it = parameters.find(name);
    return it != parameters.end() ? std::optional<float>(it->second.value) : std::nullopt;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = parameters.find(name);
    // Going through SetFloat makes the exposed group follow the reset as well.
    return it != parameters.end() && SetFloat(name, it->second.defaultValue);
}

} // namespace Engine
