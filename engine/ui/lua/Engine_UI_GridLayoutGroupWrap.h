#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.GridLayoutGroup.
class Engine_UI_GridLayoutGroupWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
