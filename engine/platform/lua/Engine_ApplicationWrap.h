#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Application.
class Engine_ApplicationWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
