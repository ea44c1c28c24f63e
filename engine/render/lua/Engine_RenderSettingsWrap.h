#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.RenderSettings.
class Engine_RenderSettingsWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
