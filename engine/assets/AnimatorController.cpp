/*
 * Turns a parsed controller file into the runtime state machine and answers lookups by hash and by
 * clip slot. FromJson leaves the checking of the file to AnimatorControllerFile::Parse, then adds
 * name hashes and replaces clip keys by slot numbers. A state therefore holds a slot and not a
 * clip, and ClipAt turns the slot into a clip; AnimatorOverrideController relies on this to swap
 * clips without touching the states.
 */
#include "engine/assets/AnimatorController.h"

#include "engine/assets/AnimationClip.h"
#include "engine/assets/ComponentFieldRegistry.h"

#include <stdexcept>
#include <zlib.h>

namespace Engine {

int AnimatorController::Hash(std::string_view name) {
    // On platforms where uLong has 64 bits, the cast to unsigned below keeps the low 32, so a
    // checksum above 0x7FFFFFFF becomes a negative int there as elsewhere.
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    return static_cast<int>(static_cast<unsigned>(crc));
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json) {
    const AnimatorControllerFile file = AnimatorControllerFile::Parse(json);
    auto controller = std::make_shared<AnimatorController>();
    for (const auto& p : file.parameters) {
        controller->parameters.push_back(
            {p.name, Hash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    // Slots in order of first use; a state names its clip by the file's name or by asset reference.
    std::vector<nlohmann::json> slotKeys;
    // slotKeys and clips grow in step, so an index in one is valid in the other. States using
    // "Walk", "Run", "Walk" get slots 0, 1, 0. Parse has already checked that a named clip exists
    // exactly once, so the loop over file.clips adds one clip.
    auto slotOf = [&](const nlohmann::json& key) {
        for (size_t i = 0; i < slotKeys.size(); ++i) {
            if (slotKeys[i] == key) {
                return static_cast<int>(i);
            }
        }
        if (key.is_string()) {
            for (const auto& c : file.clips) {
                if (c.name == key.get<std::string>()) {
                    controller->ownClips.push_back(AnimationClip::FromFile(c));
                    controller->clips.emplace_back(controller->ownClips.back());
                }
            }
        } else {
            auto* clip = dynamic_cast<AnimationClip*>(ObjectReferenceMap().Resolve(key));
            if (clip == nullptr) {
                throw std::runtime_error("no clip " + key.dump() + " in the loaded bundles");
            }
            controller->clips.emplace_back(clip);
        }
        slotKeys.push_back(key);
        return static_cast<int>(slotKeys.size() - 1);
    };
    for (const auto& l : file.layers) {
        Layer layer;
        // Copies just the settings part of the file's layer, transitions included. The states are
        // rebuilt below in the same order, which keeps the state indices in the transitions valid.
        static_cast<AnimatorControllerFile::LayerSettings&>(layer) = l;
        for (const auto& s : l.states) {
            State state;
            state.name = s.name;
            state.fullPath = l.name + "." + s.name;
            state.nameHash = Hash(state.name);
            state.fullPathHash = Hash(state.fullPath);
            state.tagHash = Hash(s.tag);
            state.speed = s.speed;
            state.loop = s.loop;
            state.clip = s.clip.is_null() ? -1 : slotOf(s.clip);
            layer.states.push_back(std::move(state));
        }
        controller->layers.push_back(std::move(layer));
    }
    return controller;
}

AnimationClip* AnimatorController::ClipAt(int index) const {
    return index >= 0 && index < ClipCount() ? clips[static_cast<size_t>(index)].Get() : nullptr;
}

// The first match in layer and state order wins. With layer -1, the hash of "Idle" finds the
// lowest layer having such a state, while the hash of "Arms.Idle" singles out the one in "Arms". A
// layer number out of range matches nothing.
std::pair<int, int> AnimatorController::FindState(int hash, int layer) const {
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        if (layer != -1 && l != layer) {
            continue;
        }
        const auto& states = layers[static_cast<size_t>(l)].states;
        for (int s = 0; s < static_cast<int>(states.size()); ++s) {
            if (states[static_cast<size_t>(s)].nameHash == hash ||
                states[static_cast<size_t>(s)].fullPathHash == hash) {
                return {l, s};
            }
        }
    }
    return {-1, -1};
}

} // namespace Engine
