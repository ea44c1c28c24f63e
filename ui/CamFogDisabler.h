#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/RenderHandler.h"

namespace Quern::UI {

// Switches the fog off while the camera on its object renders, unless an enabled UILighting there does.
class CamFogDisabler : public Engine::Behaviour, public Engine::RenderHandler {
public:
    std::string_view TypeName() const override { return "CamFogDisabler"; }

    void OnPreRender() override;
    void OnPostRender() override;

private:
    bool fogSaved = false;
    bool savedFogEnable = false;
};

} // namespace Quern::UI
