/*
 * Registers the base cell as a component type, adding no fields.
 */
#include "ui/BaseFlyCell.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Quern::UI {

void BaseFlyCell::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<BaseFlyCell>("BaseFlyCell");
}

} // namespace Quern::UI
