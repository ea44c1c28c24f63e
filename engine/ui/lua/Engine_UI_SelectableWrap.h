#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.Selectable.
class Engine_UI_SelectableWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
