/*
 * Publishes eight methods of ModelPreviewHelper to scripts as a class derived from Behaviour. Each
 * script name equals the C++ method name, and the bindings take argument types from the method
 * declarations, so a changed signature changes what scripts must pass.
 */
#include "entity/BrixFramework_ModelPreviewHelperWrap.h"

#include "engine/core/GameObject.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/ModelPreviewHelper.h"

void BrixFramework_ModelPreviewHelperWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::ModelPreviewHelper;
    // No New is registered here, unlike in the CharacterAux binding, so this class adds no factory
    // of its own for scripts.
    r.BeginClass<ModelPreviewHelper, Behaviour>("ModelPreviewHelper");
    r.Function("Cleanup", &LuaFunctionOf<&ModelPreviewHelper::Cleanup>);
    r.Function("ApplyToRawImage", &LuaFunctionOf<&ModelPreviewHelper::ApplyToRawImage>);
    r.Function("SnapNowRawImage", &LuaFunctionOf<&ModelPreviewHelper::SnapNowRawImage>);
    r.Function("DestroyRawImageRT", &LuaFunctionOf<&ModelPreviewHelper::DestroyRawImageRT>);
    r.Function("ApplyToRawImageWithoutClear",
               &LuaFunctionOf<&ModelPreviewHelper::ApplyToRawImageWithoutClear>);
    r.Function("PauseRenderUpdate", &LuaFunctionOf<&ModelPreviewHelper::PauseRenderUpdate>);
    r.Function("SetPreviewTrack", &LuaFunctionOf<&ModelPreviewHelper::SetPreviewTrack>);
    r.Function("MovePreviewTrack", &LuaFunctionOf<&ModelPreviewHelper::MovePreviewTrack>);
    r.EndClass();
}
