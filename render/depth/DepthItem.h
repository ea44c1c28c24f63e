#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTargetIdentifier.h"
#include "engine/render/RenderTexture.h"
#include "render/depth/DepthTag.h"

#include <memory>

namespace BrixFramework {

// One camera's cached depth texture and what made it.
struct DepthItem {
    // The camera served.
    Engine::Ref<Engine::Camera> source;
    // Time of the last redraw.
    float ts = 0;
    // The hidden copy of the camera: it renders the by-camera depth and keeps the pose the cache compares.
    Engine::Ref<Engine::Camera> cam;
    std::shared_ptr<Engine::RenderTexture> depthRT;
    DepthTag tag = DepthTag::Ground;
    // The command buffer is detached from the camera while the cache serves.
    bool useCache = false;
    // The command buffer must be recorded again.
    bool genCmdBuf = false;
    std::shared_ptr<Engine::CommandBuffer> cmdBuf;
    Engine::RenderTargetIdentifier depthIdentifier;
};

} // namespace BrixFramework
