#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Resolution.
class Engine_ResolutionWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
