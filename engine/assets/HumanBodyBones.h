/*
 * Gives each humanoid bone a fixed number, counting from 0 without gaps.
 */
#pragma once

#include <string_view>

namespace Engine {

// The bones of a humanoid avatar's bone map.
enum class HumanBodyBones {
    Hips = 0,
    LeftUpperLeg = 1,
    RightUpperLeg = 2,
    LeftLowerLeg = 3,
    RightLowerLeg = 4,
    LeftFoot = 5,
    RightFoot = 6,
    Spine = 7,
    Chest = 8,
    Neck = 9,
    Head = 10,
    LeftShoulder = 11,
    RightShoulder = 12,
    LeftUpperArm = 13,
    RightUpperArm = 14,
    LeftLowerArm = 15,
    RightLowerArm = 16,
    LeftHand = 17,
    RightHand = 18,
    LeftToes = 19,
    RightToes = 20,
    LeftEye = 21,
    RightEye = 22,
    Jaw = 23,
    // Not a bone but their count: the bones run from 0 to 23, so an array of this size has one
    // slot for each.
    LastBone = 24
};

} // namespace Engine
