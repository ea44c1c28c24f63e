#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.AI.NavMeshPath.
class Engine_AI_NavMeshPathWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
