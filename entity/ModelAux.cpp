#include "entity/ModelAux.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace BrixFramework {

void ModelAux::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("ModelAux") == nullptr) {
        R::RegisterType<ModelAux>("ModelAux");
    }
}

} // namespace BrixFramework
