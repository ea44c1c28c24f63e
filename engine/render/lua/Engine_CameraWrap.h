#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Camera.
class Engine_CameraWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
