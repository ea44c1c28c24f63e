#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of ScrollRectUVImage; registered by LuaBinder.
class ScrollRectUVImageWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
