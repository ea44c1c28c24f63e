#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the world subsystem's classes (scene, weather, triggers, movies, puzzles) into a script state, after
// what lies below it, and adds the puzzle's control-type code.
class WorldScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
