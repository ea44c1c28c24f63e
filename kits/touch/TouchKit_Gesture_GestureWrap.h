#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of the gesture record TouchKit::Gesture::Gesture; registered by LuaBinder.
class TouchKit_Gesture_GestureWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
