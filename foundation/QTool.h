#pragma once

namespace Engine {
class GameObject;
}

namespace Quern {

// Small scene helpers shared by the framework.
class QTool {
public:
    // Detaches every child at once and destroys it at the end of the frame.
    static void DestroyGameObjectChildren(Engine::GameObject* go);
};

} // namespace Quern
