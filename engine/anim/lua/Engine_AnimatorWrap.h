#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Animator.
class Engine_AnimatorWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
