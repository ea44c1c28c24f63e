/*
 * Publishes QController to scripts under the base QBehaviour. Most entries bind a member function
 * directly; the two control lookups go through free functions here, because their C++ names are
 * overloaded and a template argument must name exactly one function. Scripts therefore see one
 * form of each lookup.
 */
#include "ui/Quern_QControllerWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "ui/QController.h"

namespace {

using Quern::QController;

// Scripts name the type as the engine does ("Text", "GameObject").
Engine::Object* GetControlByTypeName(QController* self, std::string_view typeName, std::string_view uri,
                                     Engine::Transform* findTrans, bool needLog) {
    // Picks the overload that takes the type as a string; the one taking a ComponentType is not
    // offered to scripts.
    return self->GetControlByType(typeName, uri, findTrans, needLog);
}
// Picks the overload by integer code, which searches from the controller's own transform, so
// scripts cannot pass another root here.
Engine::Object* GetControlByCode(QController* self, int typeInt, std::string_view uri) {
    return self->GetControl(typeInt, uri);
}

} // namespace

void Quern_QControllerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<QController, QBehaviour>("QController");
    r.Function("GetControlByType", &LuaFunctionOf<&GetControlByTypeName>);
    r.Function("FindGameObject", &LuaFunctionOf<&QController::FindGameObject>);
    r.Function("DFSFindObject", &LuaFunctionOf<&QController::DFSFindObject>);
    r.Function("DestroyGameObjectChildren", &LuaFunctionOf<&QController::DestroyGameObjectChildren>);
    // Scripts reach a control by its control-type code; by type name they use GetControlByType.
    r.Function("GetControl", &LuaFunctionOf<&GetControlByCode>);
    r.Function("CheckControl", &LuaFunctionOf<&QController::CheckControl>);
    r.Function("SetLayerName", &LuaFunctionOf<&QController::SetLayerName>);
    r.Function("GetLayerName", &LuaFunctionOf<&QController::GetLayerName>);
    r.Function("ReloadLua", &LuaFunctionOf<&QController::ReloadLua>);
    r.Var("Path", &LuaGetter<&QController::Path>, &LuaSetter<&QController::Path>);
    // Registered without a setter: the id is set by OnInitLua.
    r.Var("ID", &LuaGetter<&QController::ID>, nullptr);
    r.EndClass();
}
