#pragma once

namespace Engine {
class LuaState;
}

namespace Quern {

// Binds the world subsystem's classes (scene, weather, triggers, movies, puzzles), with the puzzle's
// control-type code into a script state's module tree, after what lies below it.
class WorldScriptBindings {
public:
    static void Bind(Engine::LuaState& state);
};

} // namespace Quern
