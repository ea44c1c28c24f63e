#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of Kits::TemplatePool; registered by LuaBinder.
class TemplatePoolWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
