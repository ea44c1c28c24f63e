#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Texture.
class Engine_TextureWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
