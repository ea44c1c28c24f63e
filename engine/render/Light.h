#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Color.h"

namespace Engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };

// A light as state; its direction is its transform's forward.
class Light : public Behaviour {
public:
    std::string_view TypeName() const override { return "Light"; }

    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    int cullingMask = -1;
    float range = 10;
    float spotAngle = 30;
};

} // namespace Engine
