#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Material.
class Engine_MaterialWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
