#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.AudioMixerGroup.
class Engine_AudioMixerGroupWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
