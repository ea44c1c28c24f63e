#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the camera subsystem's classes into a script state, after what lies below it.
class CameraScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
