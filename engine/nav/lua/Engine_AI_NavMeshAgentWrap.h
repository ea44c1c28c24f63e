#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.AI.NavMeshAgent.
class Engine_AI_NavMeshAgentWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
