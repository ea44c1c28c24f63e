#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.UI.InputField.
class Engine_UI_InputFieldWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
