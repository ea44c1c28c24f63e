#pragma once

#include "engine/assets/AnimatorControllerFile.h"
#include "engine/assets/AnimatorControllerParameter.h"
#include "engine/assets/RuntimeAnimatorController.h"
#include "engine/core/Ref.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// A state machine of layers, states, parameters and transitions (the file format is in tools/README.md).
// State names, full paths ("<layer>.<state>"), tags and parameter names are known by their Hash.
class AnimatorController final : public RuntimeAnimatorController {
public:
    using Transition = AnimatorControllerFile::Transition;
    using ConditionMode = AnimatorControllerFile::ConditionMode;
    struct State {
        std::string name;
        std::string fullPath;
        int nameHash = 0;
        int fullPathHash = 0;
        int tagHash = 0;
        int clip = -1; // clip slot, or -1 for a state without a clip
        float speed = 1;
        bool loop = false;
    };
    struct Layer : AnimatorControllerFile::LayerSettings {
        std::vector<State> states;
    };

    std::string_view TypeName() const override { return "AnimatorController"; }

    // Builds a controller from its file; throws std::runtime_error on a fault. Clips named by asset
    // reference resolve to assets of loaded bundles.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json);

    // The CRC-32 of the name's UTF-8 bytes, as a signed 32-bit number.
    static int Hash(std::string_view name);

    const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters; }
    const std::vector<Layer>& Layers() const { return layers; }
    int ClipCount() const { return static_cast<int>(clips.size()); }

    const AnimatorController* StateMachine() const override { return this; }
    AnimationClip* ClipAt(int index) const override;

    // The layer and state index of the state whose name or full path has the hash, searching only `layer`
    // unless it is -1; {-1, -1} when there is none.
    std::pair<int, int> FindState(int hash, int layer) const;

private:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<Layer> layers;
    std::vector<Ref<AnimationClip>> clips;
    std::vector<std::shared_ptr<AnimationClip>> ownClips; // the clips the file defines
};

} // namespace Engine
