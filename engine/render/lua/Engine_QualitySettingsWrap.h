#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.QualitySettings.
class Engine_QualitySettingsWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
