/*
 * Binds a script table to a component and looks up scene objects and components for it. The
 * lookups by path resolve a root, ask SceneGraph::GetParaChild for the target, and then pick the
 * object or a component on it; a missing target gives null. Lookups by control-type code first
 * translate the code through UITypeDef::ControlType and then take the same route.
 */
#include "ui/QController.h"

#include "foundation/QTool.h"
#include "foundation/SceneGraph.h"
#include "ui/UITypeDef.h"

namespace Quern {

void QController::OnInitLua(const Engine::LuaTable& table, int id) {
    if (!table.IsAlive()) {
        return;
    }
    // Table and id must be stored before the call below: CallTableFunction works on luaTable, and
    // the script may ask the controller for its ID. If "OnCtorEnd" throws, both stay bound.
    luaTable = Engine::LuaTable(table.Clone());
    _id = id;
    CallTableFunction("OnCtorEnd", id, this);
}

Engine::GameObject* QController::FindGameObject(std::string_view name) {
    return DFSFindObject(&GetTransform(), name);
}

Engine::GameObject* QController::DFSFindObject(Engine::Transform* parent, std::string_view name) {
    return parent != nullptr ? QTool::DFSFindObject(*parent, name) : nullptr;
}

void QController::DestroyGameObjectChildren(Engine::GameObject* go) {
    QTool::DestroyGameObjectChildren(go);
}

Engine::Object* QController::ControlOn(Engine::Transform* target, std::string_view typeName) {
    if (target == nullptr) {
        return nullptr;
    }
    // The scene object is not a component, so its type name has to be caught before the component
    // search.
    if (typeName == Engine::ComponentType::GameObjectType().Name()) {
        return &target->GetGameObject();
    }
    return target->GetGameObject().GetComponentByName(typeName);
}

Engine::Object* QController::GetControl(std::string_view typeName, std::string_view uri,
                                        Engine::Transform* findTrans) {
    Engine::Transform& root = findTrans != nullptr ? *findTrans : GetTransform();
    // The controller's own name wins over the search, even when findTrans points elsewhere: on an
    // object named "Panel", the uri "Panel" gives the controller's own object. GetControlByType
    // has no such shortcut.
    Engine::Transform* target = uri == GetTransform().GetGameObject().Name()
                                    ? &GetTransform()
                                    : Quern::SceneGraph::GetParaChild(&root.GetGameObject(), uri);
    return ControlOn(target, typeName);
}

Engine::Object* QController::GetControlByType(std::string_view typeName, std::string_view uri,
                                              Engine::Transform* findTrans, bool /*needLog*/) {
    Engine::Transform& root = findTrans != nullptr ? *findTrans : GetTransform();
    return ControlOn(Quern::SceneGraph::GetParaChild(&root.GetGameObject(), uri), typeName);
}

Engine::Object* QController::GetControlByType(const Engine::ComponentType& type, std::string_view uri,
                                              Engine::Transform* findTrans, bool /*needLog*/) {
    Engine::Transform& root = findTrans != nullptr ? *findTrans : GetTransform();
    Engine::Transform* target = Quern::SceneGraph::GetParaChild(&root.GetGameObject(), uri);
    // Unlike ControlOn, this leaves the whole choice to the ComponentType, with no separate case
    // for the scene object.
    return target != nullptr ? type.FindOn(target->GetGameObject()) : nullptr;
}

Engine::Object* QController::GetControl(int typeInt, std::string_view uri) {
    const auto& table = UITypeDef::ControlType();
    auto it = table.find(typeInt);
    if (it == table.end()) {
        return nullptr;
    }
    return GetControlByType(*it->second, uri, nullptr, true);
}

int QController::CheckControl(int typeInt, std::string_view uri) {
    const auto& table = UITypeDef::ControlType();
    auto it = table.find(typeInt);
    // The end test must come first, since it guards the dereference of the entry. An unknown code
    // and a control that is not found both give 0.
    return it != table.end() && GetControlByType(*it->second, uri, nullptr, false) != nullptr ? 1 : 0;
}

void QController::SetLayerName(int layer) {
    // A negative layer changes nothing.
    if (layer >= 0) {
        QTool::SetLayer(GetGameObject(), layer);
    }
}

int QController::GetLayerName() {
    return GetGameObject().Layer();
}

} // namespace Quern
