#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.RawImage.
class Engine_UI_RawImageWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
