#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Behaviour.
class Engine_BehaviourWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
