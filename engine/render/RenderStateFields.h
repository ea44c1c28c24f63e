#pragma once

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/math/Bounds.h"

namespace Engine {

// The serialized fields of the render state beyond the material slots: a renderer's sorting, lightmap
// placement and the line and trail settings, and the LOD groups, lights, reflection probes and projectors.
class RenderStateFields {
public:
    // Sorting and lightmap fields of every renderer kind.
    static void AddRendererState(ComponentFieldRegistry::Type& type);
    static void AddLineFields(ComponentFieldRegistry::Type& type);
    static void AddTrailFields(ComponentFieldRegistry::Type& type);
    // LOD groups, lights, reflection probes and projectors; safe to call more than once.
    static void RegisterSceneState();

    // Bounds as {"center": [x, y, z], "size": [x, y, z]}.
    static nlohmann::json StoreBounds(const Bounds& bounds);
    static Bounds ReadBounds(const nlohmann::json& stored);
};

} // namespace Engine
