#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of Quern.UI.UIMaterialProgressBase; registered by LuaBinder.
class Quern_UI_UIMaterialProgressBaseWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
