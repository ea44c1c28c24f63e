#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.AnimatorOverrideController.
class Engine_AnimatorOverrideControllerWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
