#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.HorizontalOrVerticalLayoutGroup.
class Engine_UI_HorizontalOrVerticalLayoutGroupWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
