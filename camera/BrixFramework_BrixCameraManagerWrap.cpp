#include "camera/BrixFramework_BrixCameraManagerWrap.h"

#include "camera/BrixCameraManager.h"
#include "camera/CameraGroup.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

void BrixFramework_BrixCameraManagerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::BrixCameraManager;
    r.BeginClass<BrixCameraManager>("BrixCameraManager");
    r.Function("GetMainCamera", &LuaFunctionOf<&BrixCameraManager::GetMainCamera>);
    r.Function("GetCurCamera", &LuaFunctionOf<&BrixCameraManager::GetCurCamera>);
    r.Var("Instance", &LuaGetter<&BrixCameraManager::SharedInstance>, nullptr);
    r.Var("CameraGrp", &LuaGetter<&BrixCameraManager::CameraGrp>, nullptr);
    r.EndClass();
}
