#include "camera/BrixFramework_CameraGroupWrap.h"

#include "camera/CameraGroup.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace {

using BrixFramework::CameraGroup;

Engine::GameObject* GetGroupGo(CameraGroup* self) {
    return self->groupGo.Get();
}
Engine::Camera* GetMainCamera(CameraGroup* self) {
    return self->mainCamera.Get();
}

} // namespace

void BrixFramework_CameraGroupWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<CameraGroup, Behaviour>("CameraGroup");
    r.Var("groupGo", &LuaGetter<&GetGroupGo>, nullptr);
    r.Var("mainCamera", &LuaGetter<&GetMainCamera>, nullptr);
    r.EndClass();
}
