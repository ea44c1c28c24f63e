#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/HumanBodyBones.h"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Engine {

// The skeleton description an animator binds to. A humanoid avatar maps each human bone to the path of
// its transform below the animator's object ("Armature/Hips/Spine/Head"); empty paths are unmapped.
class Avatar final : public Asset {
public:
    std::string_view TypeName() const override { return "Avatar"; }

    // {"humanoid": bool, "bones": {"Head": "path", ...}}; throws std::runtime_error on an unknown bone.
    static std::shared_ptr<Avatar> FromJson(const nlohmann::json& json);
    static std::string_view BoneName(HumanBodyBones bone);

    bool isHuman = false;
    const std::string& BonePath(HumanBodyBones bone) const;
    void SetBonePath(HumanBodyBones bone, std::string_view path);

private:
    std::array<std::string, static_cast<size_t>(HumanBodyBones::LastBone)> bones;
};

} // namespace Engine
