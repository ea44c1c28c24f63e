#pragma once

#include "engine/script/LuaFunction.h"

#include <string_view>

namespace Engine {
class GameObject;
}

namespace Quern {

// What the framework asks of the game root that start-up makes (`GameRoot::As<IGameRoot>()`).
class IGameRoot {
public:
    // The object of the run-time managers, loaded under the root on first use; none when it cannot load.
    virtual Engine::GameObject* GetRuntimeManagerGO() = 0;
    // Asks the patch server that `serMark` names for its version; `callback` gets the answer.
    virtual void GetRemotePatchInfo(std::string_view serMark, Engine::LuaFunction callback) = 0;

protected:
    ~IGameRoot() = default;
};

} // namespace Quern
