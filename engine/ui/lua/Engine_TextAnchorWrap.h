#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.TextAnchor.
class Engine_TextAnchorWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
