#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Time.
class Engine_TimeWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
