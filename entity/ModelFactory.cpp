/*
 * Turns script and engine requests for models into calls on per-model load states. Creation draws
 * a fresh id, registers a state under it and starts the load; later requests find the state by id
 * and pass the work on, and ReleaseModel takes the state out and disposes it. The map in the
 * current Instance owns the states, and the pointers handed around are borrowed from it. Script
 * tables are read into plain strings and part maps before a load state sees them.
 */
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
    // One value is pushed here and popped at the end whatever its type, so the script stack leaves
    // this function at the height it had on entry.
    table.Push(L);
    std::optional<std::string> result;
    if (lua_type(L, -1) == LUA_TTABLE) {
        lua_getfield(L, -1, key);
        // The type is tested instead of calling lua_isstring because that one also accepts
        // numbers, and lua_tostring would then turn the number into text.
        if (lua_type(L, -1) == LUA_TSTRING && lua_objlen(L, -1) > 0) {
            // The text is copied before the pop, as Lua may collect a string that is no longer on
            // the stack.
            result = lua_tostring(L, -1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return result;
}

// The pointer is borrowed: it lasts as long as the map keeps the state, so a release or a
// replacement under the same id ends it.
ModelLoadState* StateOf(int modelId) {
    ModelFactory* f = ModelFactory::Instance.get();
    return f != nullptr ? f->GetModel(modelId) : nullptr;
}

} // namespace

ModelLoadState::PartMap ModelFactory::ReadParts(const Engine::LuaTable& table) {
    ModelLoadState::PartMap parts;
    // The loop asks for the known names, so other keys are ignored: with body and hat entries the
    // result holds body alone. A type without a path is left out rather than stored as empty,
    // which lets a full change recognise the parts to remove.
    for (const std::string& name : modelPartNames) {
        if (auto path = PathEntry(table, name.c_str())) {
            parts[name] = *path;
        }
    }
    return parts;
}

int ModelFactory::CreateModelAll(const Engine::LuaTable& table, std::function<void(int)> callback,
                                 bool showOnLoaded) {
    return CreateModelReal(PathEntry(table, "avatar").value_or(""), PathEntry(table, "animator").value_or(""),
                           ReadParts(table), LoaderMode::Async, std::move(callback), showOnLoaded);
}

void ModelFactory::ReplaceModelAll(int modelId, const Engine::LuaTable& table,
                                   std::function<void()> callback) {
    ModelFactory* f = Instance.get();
    ModelLoadState* state = StateOf(modelId);
    if (state == nullptr) {
        return;
    }
    const std::string avatar = PathEntry(table, "avatar").value_or("");
    const std::string animator = PathEntry(table, "animator").value_or("");
    const ModelLoadState::PartMap parts = ReadParts(table);
    if (state->ModelObject() != nullptr) {
        state->ReplaceModel(avatar, animator, parts, std::move(callback));
        return;
    }
    // Not loaded yet (or its object is gone): a fresh state under the same id; the creation callback of
    // the old one never runs.
    const LoaderMode mode = state->Mode();
    const bool show = state->ShowOnLoaded();
    state->DoDispose();
    auto fresh = std::make_shared<ModelLoadState>(modelId, avatar, animator, parts);
    // Registered before the load starts, because a load that finishes at once calls back from
    // inside LoadModel and the callback may look the id up.
    f->ModelDict[modelId] = fresh;
    fresh->LoadModel(
        mode,
        [callback = std::move(callback)](int) {
            if (callback) {
                callback();
            }
        },
        show);
}

void ModelFactory::AddModelPartWithCallback(int modelId, std::string_view partType, std::string_view path,
                                            std::function<void(const std::string&)> callback) {
    ModelLoadState* state = StateOf(modelId);
    if (state == nullptr) {
        return;
    }
    if (partType == "avatar") {
        state->ChangeAvatar(std::string(path));
    } else if (partType == "animator") {
        state->ChangeAnimator(std::string(path));
    } else {
        // The type is not checked against modelPartNames, so any other name becomes a part slot of
        // its own. An empty type or path is refused and the callback then does not run.
        state->AddPart(std::string(partType), std::string(path), std::move(callback));
    }
}

void ModelFactory::AddModelPart(int modelId, std::string_view partType, std::string_view path) {
    AddModelPartWithCallback(modelId, partType, path, {});
}

void ModelFactory::DelModelPart(int modelId, std::string_view partType) {
    if (ModelLoadState* state = StateOf(modelId)) {
        state->DelPart(std::string(partType));
    }
}

void ModelFactory::ChangeModelParts(int modelId, const Engine::LuaTable& table, bool allReplace,
                                    std::function<void()> callback) {
    ModelLoadState* state = StateOf(modelId);
    if (state == nullptr) {
        return;
    }
    if (allReplace) {
        state->ChangeAllParts(ReadParts(table), std::move(callback));
    } else {
        state->ChangeParts(ReadParts(table), std::move(callback));
    }
}

void ModelFactory::ScaleModelPart(int modelId, std::string_view partType, float scale) {
    if (ModelLoadState* state = StateOf(modelId)) {
        state->ScaleModePart(std::string(partType), scale);
    }
}

void ModelFactory::ManualRebindAniamtor(int modelId) {
    if (ModelLoadState* state = StateOf(modelId)) {
        state->RebindAnimator();
    }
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
        // 0 stands for no model: the counter is raised before use, so the first real id is 1.
        return 0;
    }
    const int id = GetNewModelID();
    auto state = std::make_shared<ModelLoadState>(id, std::string(avatar), std::string(animator), parts);
    // The local shared_ptr keeps the state alive through LoadModel even if the callback releases
    // this id, which can happen before the caller has received the id.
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
    // The range is tested once here; the recursive function walks the tree without repeating it,
    // so a direct caller must pass 0 to 31.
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
    // Taken out of the map before disposal, so code that runs during the disposal finds the id
    // gone and a nested release does nothing. The local owner keeps the state alive until
    // DoDispose returns.
    std::shared_ptr<ModelLoadState> state = std::move(it->second);
    f->ModelDict.erase(it);
    state->DoDispose();
}

} // namespace Quern::Entity
