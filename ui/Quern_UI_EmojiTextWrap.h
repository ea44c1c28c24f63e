#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class Quern_UI_EmojiTextWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
