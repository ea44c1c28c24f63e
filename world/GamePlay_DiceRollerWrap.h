#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class GamePlay_DiceRollerWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
