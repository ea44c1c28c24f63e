#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.AI.NavMesh.
class Engine_AI_NavMeshWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
