#pragma once

namespace Engine {

// Implemented by components that want a call on their camera's object before that camera renders.
class PreRenderHandler {
public:
    virtual ~PreRenderHandler() = default;
    virtual void OnPreRender() = 0;
};

} // namespace Engine
