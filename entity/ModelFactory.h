#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Transform.h"
#include "engine/script/LuaTable.h"
#include "entity/ModelLoadState.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quern::Entity {

// Loads entity models; keeps one load state per model id. Operations on an id it does not hold do
// nothing and never call back.
class ModelFactory {
public:
    static inline std::shared_ptr<ModelFactory> Instance;
    static inline const std::vector<std::string> modelPartNames = {"body", "face", "hair", "weapon", "add"};

    // Reads "avatar", "animator" and the part entries (non-empty strings only) and loads asynchronously.
    static int CreateModelAll(const Engine::LuaTable& table, std::function<void(int)> callback,
                              bool showOnLoaded);
    static int CreateModel(std::string_view avatar, std::string_view animator,
                           const ModelLoadState::PartMap& parts);
    static int CreateModelAsync(std::string_view avatar, std::string_view animator,
                                const ModelLoadState::PartMap& parts, std::function<void(int)> callback);
    static int CreateModelReal(std::string_view avatar, std::string_view animator,
                               const ModelLoadState::PartMap& parts, LoaderMode mode,
                               std::function<void(int)> callback, bool show);
    // Rebuilds the model from a new description, keeping its id (and its object once loaded).
    static void ReplaceModelAll(int modelId, const Engine::LuaTable& table, std::function<void()> callback);
    // "avatar" and "animator" change those (without the callback); any other type loads a part.
    static void AddModelPartWithCallback(int modelId, std::string_view partType, std::string_view path,
                                         std::function<void(const std::string&)> callback);
    static void AddModelPart(int modelId, std::string_view partType, std::string_view path);
    static void DelModelPart(int modelId, std::string_view partType);
    // Loads the table's parts; with `allReplace` the part types it lacks go once the change is done.
    static void ChangeModelParts(int modelId, const Engine::LuaTable& table, bool allReplace,
                                 std::function<void()> callback);
    static void ScaleModelPart(int modelId, std::string_view partType, float scale);
    static void ManualRebindAniamtor(int modelId);
    // Null for an unknown id and before the first load has finished.
    static Engine::GameObject* GetModelObject(int modelId);
    static std::vector<Engine::GameObject*> GetModelPartNodes(int modelId, std::string_view partType);
    static void ScaleModelAll(int modelId, float scale);
    // Activates the model object whatever `needShow` says: scripts rely on it.
    static void ShowModelAll(int modelId, bool needShow);
    static void SetModelLayer(int modelId, int layer);
    static void SetLayerRecursively(Engine::Transform* transform, int layer);
    static void SetLayerRecursivelyReal(Engine::Transform& transform, int layer);
    static void ReleaseModel(int modelId);
    static int GetNewModelID() { return ++_modelIdIndex; }

    ModelLoadState* GetModel(int modelId) const;
    Engine::GameObject* GetEntity(int entityId) const;

    std::map<int, std::shared_ptr<ModelLoadState>> ModelDict;

private:
    static ModelLoadState::PartMap ReadParts(const Engine::LuaTable& table);

    static inline int _modelIdIndex = 0;
};

inline const bool modelFactoryResetRegistered =
    Engine::ResetRegistry::Add("Quern::Entity::ModelFactory", [] { ModelFactory::Instance.reset(); });

} // namespace Quern::Entity
