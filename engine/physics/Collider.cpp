#include "engine/physics/Collider.h"

namespace Engine {

void Collider::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    RefreshActivation();
}

} // namespace Engine
