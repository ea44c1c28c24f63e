/*
 * Publishes one static function of SceneConfig to Lua, on a class based on Behaviour.
 */
#include "world/BrixFramework_SceneConfigWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "world/SceneConfig.h"

void BrixFramework_SceneConfigWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::SceneConfig;
    r.BeginClass<SceneConfig, Engine::Behaviour>("SceneConfig");
    // The cast spells out the static int signature, which picks one function even among overloads.
    r.Function("EnableBattleHideGo",
               &LuaFunctionOf<static_cast<void (*)(int)>(&SceneConfig::EnableBattleHideGo)>);
    r.EndClass();
}
