#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.Image.
class Engine_UI_ImageWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
