#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.VerticalLayoutGroup.
class Engine_UI_VerticalLayoutGroupWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
