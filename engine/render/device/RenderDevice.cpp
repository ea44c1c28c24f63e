/*
 * Holds the current device and swaps it. Install runs the listeners while Current still returns
 * the old device, then assigns the new one, which destroys the old.
 */
#include "engine/render/device/RenderDevice.h"

#include "engine/render/device/null/NullRenderDevice.h"

namespace Engine {

namespace {

// Never destroyed: textures that statics hold release their handles during exit.
std::unique_ptr<RenderDevice>& Installed() {
    static auto* device =
        std::make_unique<std::unique_ptr<RenderDevice>>(std::make_unique<NullRenderDevice>()).release();
    return *device;
}

std::vector<std::function<void()>>& Listeners() {
    static auto* all = std::make_unique<std::vector<std::function<void()>>>().release();
    return *all;
}

} // namespace

RenderDevice& RenderDevice::Current() {
    return *Installed();
}

void RenderDevice::Install(std::unique_ptr<RenderDevice> device) {
    for (const auto& release : Listeners()) {
        release();
    }
    Installed() = device != nullptr ? std::move(device) : std::make_unique<NullRenderDevice>();
}

// Listeners are never removed, so whatever one captures must stay valid for later installs.
void RenderDevice::OnChange(std::function<void()> release) {
    Listeners().push_back(std::move(release));
}

} // namespace Engine
