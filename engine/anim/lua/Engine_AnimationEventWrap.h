#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.AnimationEvent.
class Engine_AnimationEventWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
