#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.Mask.
class Engine_UI_MaskWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
