/*
 * Registers the receiver's mesh reference and update setting, once; the projector reads the mesh
 * reference to find which renderers may take its shadow.
 */
#include "kits/shadow/MeshShadowReceiver.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Kits {

void MeshShadowReceiver::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("MeshShadowReceiver") == nullptr) {
        R::Type& type = R::RegisterType<MeshShadowReceiver>("MeshShadowReceiver");
        R::AddReference(type, "meshTransform", &MeshShadowReceiver::meshTransform);
        R::AddField(type, "updateOnlyWhenProjectorMoved", &MeshShadowReceiver::updateOnlyWhenProjectorMoved);
    }
}

} // namespace Kits
