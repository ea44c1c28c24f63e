#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

// One animated property of a clip: the transform at `path` below the animator's object ("" for the object
// itself), and its local position, rotation (a quaternion, x y z w) or scale, or a float field of one of
// its components. Keys are times in clip seconds with their values; cubic keys hold an in-tangent, the
// value and an out-tangent each (glTF's cubic spline layout).
class ClipCurve {
public:
    enum class Property { Position, Rotation, Scale, Float };
    enum class Interpolation { Linear, Step, Cubic };
    using Value = std::array<float, 4>;

    std::string path;
    Property property = Property::Position;
    std::string component; // the component type of a float field
    std::string field;     // its field name
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    std::vector<float> values;

    int Components() const;
    // The value at clip time `t`, held at the first and last key outside them. Linear rotations slerp; a
    // rotation is normalised.
    Value Evaluate(double t) const;

    // Throws std::runtime_error naming the fault: an unknown property, times that are negative, not
    // finite or decreasing, or a value count that does not suit the keys.
    static ClipCurve Parse(const nlohmann::json& json, const std::string& where);
    nlohmann::json ToJson() const;
};

} // namespace Engine
