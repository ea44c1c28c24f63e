#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Texture2D.
class Engine_Texture2DWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
