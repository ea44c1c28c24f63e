#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.EventSystems.PointerEventData.
class Engine_EventSystems_PointerEventDataWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
