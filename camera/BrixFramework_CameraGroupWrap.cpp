/*
 * Publishes the camera rig to Lua as a Behaviour subclass. Rig operations are bound directly,
 * while the object and camera fields, which are held as Refs, go through adapters that hand
 * scripts plain pointers.
 */
#include "camera/BrixFramework_CameraGroupWrap.h"

#include "camera/CameraGroup.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace {

using BrixFramework::CameraGroup;

Engine::GameObject* GetGroupGo(CameraGroup* self) {
    return self->groupGo.Get();
}
void SetGroupGo(CameraGroup* self, Engine::GameObject* go) {
    self->groupGo = go;
}
Engine::GameObject* GetShakeGo(CameraGroup* self) {
    return self->shakeGo.Get();
}
void SetShakeGo(CameraGroup* self, Engine::GameObject* go) {
    self->shakeGo = go;
}
// Read side only: the property is registered without a setter, so scripts can use the rig's main
// camera but not swap it.
Engine::Camera* GetMainCamera(CameraGroup* self) {
    return self->mainCamera.Get();
}

} // namespace

void BrixFramework_CameraGroupWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<CameraGroup, Behaviour>("CameraGroup");
    // Creation goes through the Load factory instead of a constructor, so a script's New takes
    // whatever arguments Load takes.
    r.Function("New", &LuaFactories<&CameraGroup::Load>);
    // The script name differs from the C++ one: calling OnDestroy from Lua runs DestroyRig.
    r.Function("OnDestroy", &LuaFunctionOf<&CameraGroup::DestroyRig>);
    r.Function("initShakeScreen", &LuaFunctionOf<&CameraGroup::initShakeScreen>);
    r.Function("ReleaseScreenShake", &LuaFunctionOf<&CameraGroup::ReleaseScreenShake>);
    r.Function("ScreenShake", &LuaFunctionOf<&CameraGroup::ScreenShake>);
    r.Function("SetFov", &LuaFunctionOf<&CameraGroup::SetFov>);
    r.Function("GetFov", &LuaFunctionOf<&CameraGroup::GetFov>);
    r.Function("EnableCameraRender", &LuaFunctionOf<&CameraGroup::EnableCameraRender>);
    r.Function("EnableMovieCameraRender", &LuaFunctionOf<&CameraGroup::EnableMovieCameraRender>);
    r.Function("SetAudioListener", &LuaFunctionOf<&CameraGroup::SetAudioListener>);
    r.Var("groupGo", &LuaGetter<&GetGroupGo>, &LuaSetter<&SetGroupGo>);
    r.Var("shakeGo", &LuaGetter<&GetShakeGo>, &LuaSetter<&SetShakeGo>);
    r.Var("mainCamera", &LuaGetter<&GetMainCamera>, nullptr);
    r.EndClass();
}
