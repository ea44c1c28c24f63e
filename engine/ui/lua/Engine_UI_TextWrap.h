#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.Text.
class Engine_UI_TextWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
