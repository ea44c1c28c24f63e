#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.HorizontalLayoutGroup.
class Engine_UI_HorizontalLayoutGroupWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
