#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of Quern.UI.BatchCanvas and the batched widgets; registered by LuaBinder.
class Quern_UI_BatchCanvasWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
