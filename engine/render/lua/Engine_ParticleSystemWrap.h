#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.ParticleSystem: playback and what is alive.
class Engine_ParticleSystemWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
