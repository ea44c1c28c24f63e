#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "render/depth/DepthTag.h"

#include <vector>

namespace BrixFramework {

// The renderers registered under one depth tag.
struct DepthLayer {
    DepthTag tag = DepthTag::Ground;
    std::vector<Engine::Ref<Engine::Renderer>> rdList;
};

} // namespace BrixFramework
