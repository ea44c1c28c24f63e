#include "entity/BrixFramework_ModelAuxWrap.h"

#include "engine/core/Behaviour.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/ModelAux.h"

void BrixFramework_ModelAuxWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::ModelAux;
    r.BeginClass<ModelAux, Behaviour>("ModelAux");
    r.Function("ApplyGameQuality", &LuaFunctionOf<&ModelAux::ApplyGameQuality>);
    r.EndClass();
}
