#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of Quern.UI.UIController; registered by LuaBinder.
class Quern_UI_UIControllerWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
