/*
 * Publishes two static functions of SceneAnimationMgr to scripts as a library of the same name,
 * each wrapped by LuaFunctionOf into a function that scripts can call.
 */
#include "world/SceneAnimationMgrWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "world/SceneAnimationMgr.h"

void SceneAnimationMgrWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginStaticLib("SceneAnimationMgr");
    r.Function("PlaySceneAnimation", &LuaFunctionOf<&SceneAnimationMgr::PlaySceneAnimation>);
    r.Function("StopScenePlayers", &LuaFunctionOf<&SceneAnimationMgr::StopScenePlayers>);
    r.EndStaticLib();
}
