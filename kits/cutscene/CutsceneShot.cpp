/*
 * Registers the shot's two timing values as component fields, once however often it is called; the
 * screen-effect profile is not among them.
 */
#include "kits/cutscene/CutsceneShot.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Kits::Cutscene {

void CutsceneShot::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    auto& type = R::RegisterType<CutsceneShot>("CutsceneShot");
    if (type.fields.empty()) {
        R::AddField(type, "start", &CutsceneShot::start);
        R::AddField(type, "duration", &CutsceneShot::duration);
    }
}

} // namespace Kits::Cutscene
