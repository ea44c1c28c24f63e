#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Networking.WebRequest.
class Engine_Networking_WebRequestWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
