/*
 * Registers the component's two settings by name, once: a repeated call finds the type and returns
 * before adding the fields again.
 */
#include "ui/ScreenFitterConfig.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Quern::UI {

void ScreenFitterConfig::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("ScreenFitterConfig") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<ScreenFitterConfig>("ScreenFitterConfig");
    R::AddField(type, "AdjustImmutable", &ScreenFitterConfig::AdjustImmutable);
    R::AddField(type, "HideMode", &ScreenFitterConfig::HideMode);
}

} // namespace Quern::UI
