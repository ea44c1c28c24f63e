#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.GameObject.
class Engine_GameObjectWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
