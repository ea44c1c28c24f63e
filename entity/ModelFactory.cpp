#include "entity/ModelFactory.h"

#include "entity/EntityFactory.h"

#include <lua.hpp>
#include <optional>

namespace Quern::Entity {

namespace {

// The table's entry as text; missing, empty and non-string values give none.
std::optional<std::string> PathEntry(const Engine::LuaTable& table, const char* key) {
    lua_State* L = table.State();
    if (L == nullptr) {
        return std::nullopt;
    }
    table.Push(L);
    std::optional<std::string> result;
    if (lua_type(L, -1) == LUA_TTABLE) {
        lua_getfield(L, -1, key);
        if (lua_type(L, -1) == LUA_TSTRING && lua_objlen(L, -1) > 0) {
            result = lua_tostring(L, -1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return result;
}

ModelLoadState* StateOf(int modelId) {
    ModelFactory* f = ModelFactory::Instance.get();
    return f != nullptr ? f->GetModel(modelId) : nullptr;
}

} // namespace

int ModelFactory::CreateModelAll(const Engine::LuaTable& table, std::function<void(int)> callback,
                                 bool showOnLoaded) {
    ModelLoadState::PartMap parts;
    for (const std::string& name : modelPartNames) {
        if (auto path = PathEntry(table, name.c_str())) {
            parts[name] = *path;
        }
    }
    return CreateModelReal(PathEntry(table, "avatar").value_or(""), PathEntry(table, "animator").value_or(""),
                           parts, LoaderMode::Async, std::move(callback), showOnLoaded);
}

int ModelFactory::CreateModel(std::string_view avatar, std::string_view animator,
                              const ModelLoadState::PartMap& parts) {
    return CreateModelReal(avatar, animator, parts, LoaderMode::Sync, {}, true);
}

int ModelFactory::CreateModelAsync(std::string_view avatar, std::string_view animator,
                                   const ModelLoadState::PartMap& parts, std::function<void(int)> callback) {
    return CreateModelReal(avatar, animator, parts, LoaderMode::Async, std::move(callback), true);
}

int ModelFactory::CreateModelReal(std::string_view avatar, std::string_view animator,
                                  const ModelLoadState::PartMap& parts, LoaderMode mode,
                                  std::function<void(int)> callback, bool show) {
    ModelFactory* f = Instance.get();
    if (f == nullptr) {
        return 0;
    }
    const int id = GetNewModelID();
    auto state = std::make_shared<ModelLoadState>(id, std::string(avatar), std::string(animator), parts);
    f->ModelDict[id] = state;
    state->LoadModel(mode, std::move(callback), show);
    return id;
}

ModelLoadState* ModelFactory::GetModel(int modelId) const {
    auto it = ModelDict.find(modelId);
    return it != ModelDict.end() ? it->second.get() : nullptr;
}

Engine::GameObject* ModelFactory::GetEntity(int entityId) const {
    return EntityFactory::GetEntity(entityId);
}

Engine::GameObject* ModelFactory::GetModelObject(int modelId) {
    ModelLoadState* state = StateOf(modelId);
    return state != nullptr ? state->ModelObject() : nullptr;
}

std::vector<Engine::GameObject*> ModelFactory::GetModelPartNodes(int modelId, std::string_view partType) {
    std::vector<Engine::GameObject*> result;
    if (ModelLoadState* state = StateOf(modelId)) {
        if (const auto* nodes = state->PartNodes(std::string(partType))) {
            for (const auto& node : *nodes) {
                if (Engine::GameObject* go = node.Get()) {
                    result.push_back(go);
                }
            }
        }
    }
    return result;
}

void ModelFactory::ScaleModelAll(int modelId, float scale) {
    if (Engine::GameObject* go = GetModelObject(modelId)) {
        go->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

void ModelFactory::ShowModelAll(int modelId, bool /*needShow*/) {
    if (Engine::GameObject* go = GetModelObject(modelId)) {
        go->SetActive(true);
    }
}

void ModelFactory::SetModelLayer(int modelId, int layer) {
    if (Engine::GameObject* go = GetModelObject(modelId)) {
        SetLayerRecursively(&go->GetTransform(), layer);
    }
}

void ModelFactory::SetLayerRecursively(Engine::Transform* transform, int layer) {
    if (transform != nullptr && layer >= 0 && layer <= 31) {
        SetLayerRecursivelyReal(*transform, layer);
    }
}

void ModelFactory::SetLayerRecursivelyReal(Engine::Transform& transform, int layer) {
    transform.GetGameObject().SetLayer(layer);
    for (int i = 0; i < transform.ChildCount(); ++i) {
        SetLayerRecursivelyReal(transform.GetChild(i), layer);
    }
}

void ModelFactory::ReleaseModel(int modelId) {
    ModelFactory* f = Instance.get();
    if (f == nullptr) {
        return;
    }
    auto it = f->ModelDict.find(modelId);
    if (it == f->ModelDict.end()) {
        return;
    }
    std::shared_ptr<ModelLoadState> state = std::move(it->second);
    f->ModelDict.erase(it);
    state->DoDispose();
}

} // namespace Quern::Entity
