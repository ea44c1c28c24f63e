#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of TouchKit::Gesture::BaseFinger; registered by LuaBinder.
class TouchKit_Gesture_BaseFingerWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
