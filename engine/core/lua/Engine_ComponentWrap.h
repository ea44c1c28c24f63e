#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Component.
class Engine_ComponentWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
