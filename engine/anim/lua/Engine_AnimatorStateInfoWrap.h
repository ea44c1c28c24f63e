#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.AnimatorStateInfo.
class Engine_AnimatorStateInfoWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
