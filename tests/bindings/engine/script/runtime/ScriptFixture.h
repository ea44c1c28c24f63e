#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/script/LuaState.h"
#include "foundation/LuaFileUtils.h"
#include "foundation/QBehaviour.h"
#include "support/BoundLuaState.h"
#include "support/FrameworkFixture.h"

#include <memory>
#include <optional>
#include <string>

// A real script state as the Lua module builds it (base libraries, the protocol-buffer and struct modules,
// the registry's module tree, script waits hosted by a behaviour, the bootstrap script), reading scripts
// from tests/bindings/engine/script/runtime/lua, the run time's content folder and a temporary script folder.
class ScriptFixture : public FrameworkFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a script below the temporary script folder.
    void WriteScript(const std::string& relative, const std::string& text);

    std::optional<BoundLuaState> bound;
    LuaFileUtils* files = nullptr;
    Engine::LuaState* state = nullptr;
    Engine::GameObject* hostObject = nullptr;
    std::filesystem::path scripts;
};
