#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of Quern.UI.UIAni; registered by LuaBinder.
class Quern_UI_UIAniWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
