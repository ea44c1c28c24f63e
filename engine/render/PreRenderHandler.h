#pragma once

#include "engine/render/RenderHandler.h"

namespace Engine {

// A render handler that must take the pre-render call.
class PreRenderHandler : public RenderHandler {
public:
    void OnPreRender() override = 0;
};

} // namespace Engine
