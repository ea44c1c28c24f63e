/*
 * Registers the placeholder as the group's one reference field; the bound actor is set only at run
 * time.
 */
#include "kits/cutscene/TrackGroup.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Kits::Cutscene {

void TrackGroup::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    auto& type = R::RegisterType<TrackGroup>("TrackGroup");
    if (type.fields.empty()) {
        R::AddReference(type, "placeholder", &TrackGroup::placeholder);
    }
}

} // namespace Kits::Cutscene
