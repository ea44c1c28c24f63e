/*
 * Builds script folder paths from two engine paths that are read once and cached. Each path
 * function here calls Init() itself, so callers need no set-up call. A reset clears only the flag,
 * and the next call then overwrites both cached paths.
 */
#include "foundation/LuaConst.h"

#include "engine/core/ResetRegistry.h"
#include "engine/core/TextFormat.h"
#include "engine/platform/Application.h"

void LuaConst::Init() {
    if (isInited) {
        return;
    }
    isInited = true;
    dataPath = Engine::Application::DataPath();
    persistentDataPath = Engine::Application::PersistentDataPath();
}

std::string LuaConst::luaDir() {
    Init();
    return dataPath + "/_Code/.LuaCode";
}

std::string LuaConst::luaBrDirRule() {
    Init();
    return dataPath + "/_Code/.LuaBytecode/?.lua.bytes";
}

std::string LuaConst::luaResDir() {
    Init();
    return persistentDataPath + "/" + osDir + "/Lua";
}

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add("LuaConst", [] { LuaConst::ResetForTests(); });

} // namespace
