#include "widgets/Quern_UI_FlyIconPoolWrap.h"

#include "engine/core/GameObject.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "widgets/FlyIconPool.h"

namespace {

using Quern::UI::FlyIconPool;

Engine::Transform* GetContentRoot(const FlyIconPool* self) {
    return self->contentRoot.Get();
}
void SetContentRoot(FlyIconPool* self, Engine::Transform* value) {
    self->contentRoot = value;
}
Engine::GameObject* GetCellSample(const FlyIconPool* self) {
    return self->cellSample.Get();
}
void SetCellSample(FlyIconPool* self, Engine::GameObject* value) {
    self->cellSample = value;
}

} // namespace

void Quern_UI_FlyIconPoolWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<FlyIconPool, Behaviour>("FlyIconPool");
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<FlyIconPool>>);
    r.Function("Init", &LuaFunctionOf<&FlyIconPool::Init>);
    r.Function("ShowFlyItem", &LuaFunctionOf<&FlyIconPool::ShowFlyItem>);
    r.Var("readyForNext", &LuaGetter<&FlyIconPool::readyForNext>, &LuaSetter<&FlyIconPool::readyForNext>);
    r.Var("poolHasCell", &LuaGetter<&FlyIconPool::poolHasCell>, &LuaSetter<&FlyIconPool::poolHasCell>);
    r.Var("contentRoot", &LuaGetter<&GetContentRoot>, &LuaSetter<&SetContentRoot>);
    r.Var("cellSample", &LuaGetter<&GetCellSample>, &LuaSetter<&SetCellSample>);
    r.EndClass();
}
