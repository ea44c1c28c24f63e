#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.RuntimeAnimatorController.
class Engine_RuntimeAnimatorControllerWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
