#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.Transform.
class Engine_TransformWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
