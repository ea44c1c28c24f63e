#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class Quern_UI_MiniMapHelperWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
