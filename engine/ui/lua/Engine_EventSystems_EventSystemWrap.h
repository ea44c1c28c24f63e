#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.EventSystems.EventSystem.
class Engine_EventSystems_EventSystemWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
