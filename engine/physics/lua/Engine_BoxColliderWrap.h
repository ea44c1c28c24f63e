#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.BoxCollider.
class Engine_BoxColliderWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
