#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Sprite, the sprite the UI draws.
class Engine_SpriteWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
