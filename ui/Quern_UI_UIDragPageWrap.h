#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of Quern.UI.UIDragPage; registered by LuaBinder.
class Quern_UI_UIDragPageWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
