#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.AudioSource.
class Engine_AudioSourceWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
