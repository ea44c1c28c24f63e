/*
 * Opens the protected life-cycle callbacks of components to outside callers, adding a once-only
 * guard for Start and forwarding the rest unconditionally.
 */
#include "engine/core/ComponentCalls.h"

#include "engine/core/Component.h"

namespace Engine {

bool ComponentCalls::IsAwake(const Component& c) {
    return c.awoken;
}

void ComponentCalls::StartIfNeeded(Component& c) {
    // A component that is inactive or disabled keeps started false, so a later call tries it
    // again.
    if (!c.started && c.IsActiveAndEnabled()) {
        c.started = true;
        c.Start();
    }
}

bool ComponentCalls::IsStarted(const Component& c) {
    return c.started;
}
void ComponentCalls::Update(Component& c) {
    c.Update();
}
void ComponentCalls::LateUpdate(Component& c) {
    c.LateUpdate();
}
void ComponentCalls::PostRender(Component& c) {
    c.OnPostRender();
}
void ComponentCalls::ApplicationPause(Component& c, bool paused) {
    c.OnApplicationPause(paused);
}
void ComponentCalls::ApplicationQuit(Component& c) {
    c.OnApplicationQuit();
}

} // namespace Engine
