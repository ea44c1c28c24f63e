#pragma once

namespace Engine {

// Implemented by components that want the render calls: pre-cull and pre-render on a camera's object
// before that camera culls and renders, will-render-object on a renderer's object for each camera that
// is about to draw it (Camera::Current() tells which).
class RenderHandler {
public:
    virtual ~RenderHandler() = default;
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnWillRenderObject() {}
};

} // namespace Engine
