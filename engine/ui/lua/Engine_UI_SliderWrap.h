#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.Slider.
class Engine_UI_SliderWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
