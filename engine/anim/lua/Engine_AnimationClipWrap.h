#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.AnimationClip.
class Engine_AnimationClipWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
