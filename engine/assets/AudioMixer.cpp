#include "engine/assets/AudioMixer.h"

#include <set>

namespace Engine {

AudioMixer* AudioMixerGroup::Mixer() const {
    auto m = mixer.lock();
    return m != nullptr && !m->WasDestroyed() ? m.get() : nullptr;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& json,
                                                 std::vector<std::shared_ptr<Asset>>& out) {
    auto mixer = std::make_shared<AudioMixer>();
    std::set<std::string> seen;
    std::vector<std::shared_ptr<Asset>> made;
    for (const auto& g : json.value("groups", nlohmann::json::array())) {
        if (!g.is_string() || g.get<std::string>().empty() || !seen.insert(g.get<std::string>()).second) {
            return nullptr;
        }
        auto group = std::make_shared<AudioMixerGroup>();
        group->path = g.get<std::string>();
        const size_t slash = group->path.rfind('/');
        group->SetName(slash == std::string::npos ? group->path : group->path.substr(slash + 1));
        group->mixer = mixer;
        mixer->groups.emplace_back(group);
        made.push_back(std::move(group));
    }
    const nlohmann::json parameters = json.value("parameters", nlohmann::json::object());
    for (const auto& [name, value] : parameters.items()) {
        if (!value.is_number()) {
            return nullptr;
        }
        mixer->parameters[name] = {value.get<float>(), value.get<float>()};
    }
    out.insert(out.end(), made.begin(), made.end());
    return mixer;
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
    it->second.value = value;
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    auto it = parameters.find(name);
    return it != parameters.end() ? std::optional<float>(it->second.value) : std::nullopt;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = parameters.find(name);
    if (it == parameters.end()) {
        return false;
    }
    it->second.value = it->second.defaultValue;
    return true;
}

} // namespace Engine
