#pragma once

#include "engine/assets/RuntimeAnimatorController.h"
#include "engine/core/Ref.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// A controller that plays the state machine of its base with some clips replaced. A replacement is seen at
// once by every animator holding this controller.
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(RuntimeAnimatorController* base) {
        SetRuntimeAnimatorController(base);
    }
    std::string_view TypeName() const override { return "AnimatorOverrideController"; }

    // Builds an override from its file (tools/README.md); throws std::runtime_error on a fault.
    static std::shared_ptr<AnimatorOverrideController> FromJson(const nlohmann::json& json);

    RuntimeAnimatorController* GetRuntimeAnimatorController() const { return base.Get(); }
    // A new base drops every replacement.
    void SetRuntimeAnimatorController(RuntimeAnimatorController* value);

    // The replacement of the base clip of that name (or that clip), or null when it plays as it is.
    AnimationClip* Get(std::string_view originalName) const;
    AnimationClip* Get(const AnimationClip* original) const;
    // Replaces (or with null, restores) every slot playing the base clip of that name (or that clip).
    void Set(std::string_view originalName, AnimationClip* clip);
    void Set(const AnimationClip* original, AnimationClip* clip);
    // The number of base clips that can be replaced.
    int OverridesCount() const;
    // Each base clip with its replacement (null when none), in slot order.
    std::vector<std::pair<AnimationClip*, AnimationClip*>> GetOverrides() const;

    const AnimatorController* StateMachine() const override;
    AnimationClip* ClipAt(int index) const override;

private:
    // The slot's clip as the base plays it.
    AnimationClip* Original(int index) const;
    template <class Match> void SetWhere(Match match, AnimationClip* clip);

    Ref<RuntimeAnimatorController> base;
    std::vector<Ref<AnimationClip>> replacements; // by slot
    std::vector<std::shared_ptr<AnimationClip>> ownClips;
};

} // namespace Engine
