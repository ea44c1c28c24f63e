/*
 * Exposes the AOI singleton to Lua, so scripts can set radii, add and move entities, and receive
 * enter and leave events through a callback.
 */
#include "world/BrixFramework_AOIWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "world/AOI.h"

namespace {

using BrixFramework::AOI;

// A free function whose first parameter takes the object, so a null self is ignored instead of
// being dereferenced.
void SetLuaCallback(AOI* self, std::function<void(bool, int, int, int)> callback) {
    if (self != nullptr) {
        self->SetLuaCallback(std::move(callback));
    }
}

} // namespace

void BrixFramework_AOIWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<AOI, BrixFramework::SingletonManagerBehaviour<AOI>>("AOI");
    // Registered with a getter and no setter, unlike UpdateInternal below, which has both.
    r.Var("Instance", &LuaGetter<&AOI::Instance>, nullptr);
    r.Function("SetDefaultRadius", &LuaFunctionOf<&AOI::SetDefaultRadius>);
    r.Function("SetTypeRadius", &LuaFunctionOf<&AOI::SetTypeRadius>);
    r.Function("SetStaticGridSize", &LuaFunctionOf<&AOI::SetStaticGridSize>);
    r.Function("SetLuaCallback", &LuaFunctionOf<&SetLuaCallback>);
    r.Function("SetEnabled", &LuaFunctionOf<&AOI::SetEnabled>);
    r.Function("AddAOIEntity", &LuaFunctionOf<&AOI::AddAOIEntity>);
    r.Function("RemoveAOIEntity", &LuaFunctionOf<&AOI::RemoveAOIEntity>);
    r.Function("SetDynamicEntityTransform", &LuaFunctionOf<&AOI::SetDynamicEntityTransform>);
    r.Function("OnUpdateEntityPos", &LuaFunctionOf<&AOI::OnUpdateEntityPos>);
    r.Function("ClearAll", &LuaFunctionOf<&AOI::ClearAll>);
    // Lets a script run a pass at once; the timer in Update isn't consulted or reset by it.
    r.Function("OnUpdate", &LuaFunctionOf<&AOI::OnUpdate>);
    r.Var("UpdateInternal", &LuaGetter<&AOI::UpdateInternal>, &LuaSetter<&AOI::UpdateInternal>);
    r.EndClass();
}
