#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of Quern.UI.ClickUI; registered by LuaBinder.
class Quern_UI_ClickUIWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
