#pragma once

#include "engine/render/device/gles/GlesContext.h"

#include <memory>
#include <string>

namespace Engine {

// A context without a window: EGL's surfaceless platform (Mesa), else the default display with a small
// pbuffer. The display stays initialised until the process ends, since terminating it unloads the driver.
class HeadlessEglContext final : public GlesContext {
public:
    // A current context, or null with the reason in `error`.
    static std::unique_ptr<HeadlessEglContext> Create(std::string& error);
    ~HeadlessEglContext() override;
    HeadlessEglContext(const HeadlessEglContext&) = delete;
    HeadlessEglContext& operator=(const HeadlessEglContext&) = delete;

    bool MakeCurrent() override;
    void Present(unsigned, int, int) override {}

private:
    HeadlessEglContext() = default;
    void* display = nullptr;
    void* context = nullptr;
    void* surface = nullptr;
};

} // namespace Engine
