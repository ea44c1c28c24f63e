#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

// A projector as state: the frustum it casts its material through and the layers it skips.
class Projector : public Behaviour {
public:
    std::string_view TypeName() const override { return "Projector"; }

    float nearClipPlane = 0.1f;
    float farClipPlane = 100;
    float fieldOfView = 60;
    float aspectRatio = 1;
    bool orthographic = false;
    float orthographicSize = 10;
    int ignoreLayers = 0;
    Ref<Material> material;
};

} // namespace Engine
