/*
 * Puts replacement clips in front of the clips of another controller, slot by slot. StateMachine
 * passes through to the base, so states and transitions stay those of the base, while ClipAt looks
 * for a replacement first and then asks the base. The base may itself be an override, in which
 * case its replacements count as the originals here. Both Set overloads go through SetWhere, and
 * both Get overloads search the list that GetOverrides builds.
 */
#include "engine/assets/AnimatorOverrideController.h"

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AnimatorControllerFile.h"
#include "engine/assets/ComponentFieldRegistry.h"

#include <stdexcept>

namespace Engine {

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw std::runtime_error("an override controller is a JSON object");
    }
    const ObjectReferenceMap assets;
    auto* base =
        dynamic_cast<RuntimeAnimatorController*>(assets.Resolve(json.value("controller", nlohmann::json())));
    if (base == nullptr) {
        throw std::runtime_error("an override controller needs its \"controller\" from a loaded bundle");
    }
    auto result = std::make_shared<AnimatorOverrideController>(base);
    for (const auto& c : json.value("clips", nlohmann::json::array())) {
        // Read before the overrides, which may name these clips. ownClips holds the shared_ptr to
        // each.
        result->ownClips.push_back(AnimationClip::FromFile(AnimatorControllerFile::ParseClip(c)));
    }
    for (const auto& o : json.value("overrides", nlohmann::json::array())) {
        const std::string original = o.value("original", std::string());
        // value() returns a copy; binding it to a const reference keeps that copy alive to the end
        // of the loop body.
        const nlohmann::json& key = o.value("clip", nlohmann::json());
        AnimationClip* clip = nullptr;
        if (key.is_string()) {
            for (const auto& own : result->ownClips) {
                // Runs through the whole list, so of two own clips with the same name the later
                // one is taken.
                clip = own->Name() == key.get<std::string>() ? own.get() : clip;
            }
        } else if (!key.is_null()) {
            clip = dynamic_cast<AnimationClip*>(assets.Resolve(key));
        }
        // A null or absent "clip" is no error: it reaches Set as null and leaves the slot playing
        // the base clip. Only a key that finds nothing throws.
        if (clip == nullptr && !key.is_null()) {
            throw std::runtime_error("override of '" + original + "': no clip " + key.dump());
        }
        bool known = false;
        // Set does nothing when no slot matches, so a misspelt name would go unnoticed without
        // this check.
        for (const auto& [from, to] : result->GetOverrides()) {
            known = known || (from != nullptr && from->Name() == original);
        }
        if (!known) {
            throw std::runtime_error("override of '" + original + "': the base plays no such clip");
        }
        result->Set(original, clip);
    }
    return result;
}

void AnimatorOverrideController::SetRuntimeAnimatorController(RuntimeAnimatorController* value) {
    // StateMachine and ClipAt call the same method on the base, so a controller based on itself
    // would recurse without end. Such a value is stored as null. The replacements go too, because
    // their slot numbers belong to the old base.
    base = value == this ? nullptr : value;
    replacements.clear();
}

const AnimatorController* AnimatorOverrideController::StateMachine() const {
    RuntimeAnimatorController* b = base.Get();
    return b != nullptr ? b->StateMachine() : nullptr;
}

// Asks the base through ClipAt, so a base that is itself an override returns the clip it has put
// in that slot.
AnimationClip* AnimatorOverrideController::Original(int index) const {
    RuntimeAnimatorController* b = base.Get();
    return b != nullptr ? b->ClipAt(index) : nullptr;
}

// replacements may be shorter than the number of slots, and is empty until the first Set. With
// three slots and a replacement in slot 1 only, slots 0 and 2 hold null and fall through to the
// base.
AnimationClip* AnimatorOverrideController::ClipAt(int index) const {
    if (index >= 0 && index < static_cast<int>(replacements.size())) {
        if (AnimationClip* clip = replacements[static_cast<size_t>(index)].Get()) {
            return clip;
        }
    }
    return Original(index);
}

// Counts the slots of the state machine, replaced or not; 0 without a base.
int AnimatorOverrideController::OverridesCount() const {
    const AnimatorController* machine = StateMachine();
    return machine != nullptr ? machine->ClipCount() : 0;
}

std::vector<std::pair<AnimationClip*, AnimationClip*>> AnimatorOverrideController::GetOverrides() const {
    std::vector<std::pair<AnimationClip*, AnimationClip*>> out;
    for (int i = 0; i < OverridesCount(); ++i) {
        AnimationClip* replacement =
            i < static_cast<int>(replacements.size()) ? replacements[static_cast<size_t>(i)].Get() : nullptr;
        out.emplace_back(Original(i), replacement);
    }
    return out;
}

// Null has two meanings here: no slot plays a clip of that name, or the one found first has no
// replacement.
AnimationClip* AnimatorOverrideController::Get(std::string_view originalName) const {
    for (const auto& [original, replacement] : GetOverrides()) {
        if (original != nullptr && original->Name() == originalName) {
            return replacement;
        }
    }
    return nullptr;
}

AnimationClip* AnimatorOverrideController::Get(const AnimationClip* original) const {
    for (const auto& [from, replacement] : GetOverrides()) {
        if (from != nullptr && from == original) {
            return replacement;
        }
    }
    return nullptr;
}

template <class Match> void AnimatorOverrideController::SetWhere(Match match, AnimationClip* clip) {
    const int count = OverridesCount();
    // Brings the list to one entry per slot. Existing entries keep their place and new ones start
    // out null, which ClipAt reads as not replaced. A null clip written below therefore undoes a
    // replacement.
    replacements.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        AnimationClip* original = Original(i);
        if (original != nullptr && match(*original)) {
            replacements[static_cast<size_t>(i)] = clip;
        }
    }
}

void AnimatorOverrideController::Set(std::string_view originalName, AnimationClip* clip) {
    SetWhere([&](const AnimationClip& c) { return c.Name() == originalName; }, clip);
}

void AnimatorOverrideController::Set(const AnimationClip* original, AnimationClip* clip) {
    // Compares addresses, so another clip with the same name is left alone, unlike in the overload
    // by name.
    SetWhere([&](const AnimationClip& c) { return &c == original; }, clip);
}

} // namespace Engine
