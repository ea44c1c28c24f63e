#pragma once

#include "engine/assets/Texture2D.h"
#include "engine/core/Ref.h"

namespace Engine {

// One entry of the lightmap table: its colour, direction and shadow-mask textures, each optional.
struct LightmapData {
    Ref<Texture2D> lightmapColor;
    Ref<Texture2D> lightmapDir;
    Ref<Texture2D> shadowMask;
};

} // namespace Engine
