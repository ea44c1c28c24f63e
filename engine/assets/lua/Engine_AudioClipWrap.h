#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.AudioClip.
class Engine_AudioClipWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
