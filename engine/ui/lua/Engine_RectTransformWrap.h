#pragma once

namespace Engine {

class LuaRegistrar;

// Script surface of Engine.RectTransform.
class Engine_RectTransformWrap {
public:
    static void Register(LuaRegistrar& r);
};

} // namespace Engine
