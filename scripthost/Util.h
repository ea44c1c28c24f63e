#pragma once

#include <string_view>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace LuaEngine {

// Static helpers for scripts and for the framework.
class Util {
public:
    // The relative path `name` below `go` when it resolves, else the first transform named `name` found
    // depth first from `go` itself.
    static Engine::Transform* GetParaChild(Engine::GameObject* go, std::string_view name);
    // Pre-order: `t` itself, then each child's subtree in child order.
    static Engine::Transform* GetChildRecurse(Engine::Transform& t, std::string_view name);
};

} // namespace LuaEngine
