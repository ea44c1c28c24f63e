#pragma once

namespace Engine {

// An OpenGL ES 3.0 context for the GLES render device.
class GlesContext {
public:
    virtual ~GlesContext() = default;
    // Makes the context current on the calling thread.
    virtual bool MakeCurrent() = 0;
    // Shows the frame drawn into `framebuffer` (width x height pixels); a headless context does nothing.
    virtual void Present(unsigned framebuffer, int width, int height) = 0;
};

} // namespace Engine
