#pragma once

#include "engine/render/device/RenderDevice.h"

namespace Engine {

// The device of runs that need no pixels: it hands out handles and draws nothing. Render textures then keep
// their texels on the CPU, where the blit passes compute them.
class NullRenderDevice final : public RenderDevice {
public:
    std::string_view Name() const override { return "null"; }
    bool Draws() const override { return false; }

    Handle CreateTexture(int, int, std::span<const std::uint8_t>, DeviceSampling) override { return Next(); }
    void UpdateTexture(Handle, int, int, std::span<const std::uint8_t>) override {}
    void SetSampling(Handle, DeviceSampling) override {}
    void DestroyTexture(Handle) override {}
    Handle CreateTarget(int, int, bool) override { return Next(); }
    Handle TargetTexture(Handle target) const override { return target; }
    Handle TargetDepthTexture(Handle) const override { return 0; }
    void DestroyTarget(Handle) override {}
    Handle CreateMesh(std::span<const DeviceVertex>, std::span<const std::uint32_t>) override {
        return Next();
    }
    void UpdateMesh(Handle, std::span<const DeviceVertex>, std::span<const std::uint32_t>) override {}
    void DestroyMesh(Handle) override {}
    Handle CreateProgram(std::string_view, std::string_view, std::string&) override { return Next(); }
    void DestroyProgram(Handle) override {}
    void SetTarget(Handle, DeviceRect, Handle) override {}
    void Clear(std::optional<Color>, bool, bool, DeviceRect) override {}
    void Draw(const DeviceDraw&) override {}
    bool ReadPixels(Handle, DeviceRect, std::span<std::uint8_t>) override { return false; }
    void Present(Handle) override {}

private:
    Handle Next() { return ++last; }
    Handle last = 0;
};

} // namespace Engine
