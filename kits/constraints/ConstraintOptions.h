#pragma once

// What a constraint does while it has no target.
enum class NoTargetOption { Error = 0, DoNothing = 1, ReturnToDefault = 2, SetByScript = 3 };
// How a look-at constraint approaches its look rotation.
enum class InterpolationOption { Linear = 0, Spherical = 1, SphericalLimited = 2 };
// Which part of the rotation a look-at constraint writes.
enum class OutputRotationOption {
    WorldAll = 0,
    WorldX = 1,
    WorldY = 2,
    WorldZ = 3,
    LocalX = 4,
    LocalY = 5,
    LocalZ = 6
};
