#pragma once

namespace Engine {

class RenderTexture;

// An image effect on a camera's object: after the camera rendered, the chain of these, in component
// order, turns the rendered image `source` into `destination` (null is the screen).
class RenderImageHandler {
public:
    virtual ~RenderImageHandler() = default;
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

} // namespace Engine
