/*
 * Keeps one transform path per human bone in an array indexed by the enum value, and fills it from
 * JSON by bone name. The name table links the two: the place where a name is found serves directly
 * as the index into `bones`, so the table must follow the order of HumanBodyBones. A bone out of
 * range is tolerated, giving empty text when read and changing nothing when set.
 */
#include "engine/assets/Avatar.h"

#include <stdexcept>

namespace Engine {

namespace {

constexpr std::array<std::string_view, static_cast<size_t>(HumanBodyBones::LastBone)> kNames{
    "Hips",          "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
    "RightFoot",     "Spine",        "Chest",         "Neck",         "Head",          "LeftShoulder",
    "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",
    "RightHand",     "LeftToes",     "RightToes",     "LeftEye",      "RightEye",      "Jaw"};

} // namespace

std::string_view Avatar::BoneName(HumanBodyBones bone) {
    // The unsigned cast turns a negative value into a huge one, so a single comparison covers both
    // ends.
    const auto i = static_cast<size_t>(bone);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::shared_ptr<Avatar> Avatar::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw std::runtime_error("an avatar is a JSON object");
    }
    auto avatar = std::make_shared<Avatar>();
    avatar->isHuman = json.value("humanoid", false);
    // A named copy: the items of a temporary would outlive it.
    const nlohmann::json bones = json.value("bones", nlohmann::json::object());
    for (const auto& [name, path] : bones.items()) {
        size_t i = 0;
        while (i < kNames.size() && kNames[i] != name) {
            ++i;
        }
        if (i == kNames.size() || !path.is_string()) {
            throw std::runtime_error("avatar: unknown human bone '" + name +
                                     "' or a path that is not a text");
        }
        avatar->bones[i] = path.get<std::string>();
    }
    return avatar;
}

const std::string& Avatar::BonePath(HumanBodyBones bone) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    const auto i = static_cast<size_t>(bone);
    return i < bones.size() ? bones[i] : none;
}

void Avatar::SetBonePath(HumanBodyBones bone, std::string_view path) {
    if (const auto i = static_cast<size_t>(bone); i < bones.size()) {
        bones[i] = path;
    }
}

} // namespace Engine
