#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class RillSDK_ResponseCodeWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
