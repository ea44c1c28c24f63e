#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Collider.
class Engine_ColliderWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
