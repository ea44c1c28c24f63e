#pragma once

namespace Engine {

class Component;

// The player loop's access to the life-cycle calls of components.
class ComponentCalls {
public:
    static bool IsAwake(const Component& c);
    // Calls Start once, the first time the component is active and enabled.
    static void StartIfNeeded(Component& c);
    static bool IsStarted(const Component& c);
    static void Update(Component& c);
    static void LateUpdate(Component& c);
    static void PostRender(Component& c);
    static void ApplicationPause(Component& c, bool paused);
    static void ApplicationQuit(Component& c);
};

} // namespace Engine
