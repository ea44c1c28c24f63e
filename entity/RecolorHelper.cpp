/*
 * Looks up channel-mixing records by configuration id and attaches them to the nodes of a model
 * part, or takes them off again. ModelFactory supplies the nodes and RecolorManager the records,
 * whose pointers go to a ChannelMixingComponent on the node. The helper keeps no state of its own,
 * so removal just looks for those components.
 */
#include "entity/RecolorHelper.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "entity/ChannelMixingComponent.h"
#include "entity/ModelFactory.h"
#include "entity/RecolorManager.h"

namespace BrixFramework {

bool RecolorHelper::ApplyRecoloration(int objUID, std::string_view partType, int configId) {
    RecolorManager& manager = RecolorManager::Get();
    const ChannelMixingParam* main = manager.LoadItem(configId);
    if (main == nullptr) {
        return false;
    }
    const std::vector<Engine::GameObject*> nodes =
        Quern::Entity::ModelFactory::GetModelPartNodes(objUID, partType);
    if (nodes.empty()) {
        return false;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        Engine::GameObject& node = *nodes[i];
        if (node.GetComponent<Engine::Renderer>() == nullptr) {
            continue;
        }
        // The position in the list decides: if node 0 has no renderer, no later node takes over
        // its role.
        if (i == 0) {
            node.GetOrAddComponent<ChannelMixingComponent>().SetRuntimeParam(main);
            continue;
        }
        const std::string& name = node.Name();
        if (!node.ActiveSelf() || name.empty()) {
            continue;
        }
        int id = configId;
        if (const char last = name.back(); last >= '0' && last <= '9') {
            // The digit is appended to the id: configuration 12 on a node named "arm_3" looks up
            // 12 * 10 + 3 = 123.
            id = configId * 10 + (last - '0');
        }
        if (const ChannelMixingParam* param = manager.LoadItem(id)) {
            node.GetOrAddComponent<ChannelMixingComponent>().SetRuntimeParam(param);
        }
    }
    return true;
}

void RecolorHelper::RemoveRecoloration(int objUID, std::string_view partType) {
    for (Engine::GameObject* node : Quern::Entity::ModelFactory::GetModelPartNodes(objUID, partType)) {
        if (auto* component = node->GetComponent<ChannelMixingComponent>()) {
            Engine::Object::DestroyImmediate(component);
        }
    }
}

Engine::Color RecolorHelper::GetConfigTintColor(int configId) {
    const ChannelMixingParam* param = RecolorManager::Get().LoadItem(configId);
    if (param == nullptr) {
        return {1, 1, 1, 1};
    }
    const auto& b = param->TintBytes;
    // Bytes 0..255 become 0..1, so 255 gives 1 and 51 gives 0.2.
    return {b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f, b[3] / 255.0f};
}

} // namespace BrixFramework
