#include "render/shadow/ShadowReceiverController.h"

#include "engine/core/GameObject.h"
#include "render/shadow/ShadowReceiverMgr.h"
#include "scripthost/GameQualitySettings.h"

namespace BrixFramework::Shadow {

void ShadowReceiverController::Awake() {
    ShadowReceiverMgr::currController = this;
    if (GameQualitySettings::IsQualityMid()) {
        StartShadowMapReceiver();
    }
}

void ShadowReceiverController::OnDestroy() {
    if (ShadowReceiverMgr::currController.Get() == this) {
        ShadowReceiverMgr::currController = nullptr;
    }
}

void ShadowReceiverController::StartShadowMapReceiver() {
    isUsingShadowReceiver = true;
}

void ShadowReceiverController::StopShadowMapReceiver() {
    if (!isUsingShadowReceiver) {
        return;
    }
    for (const auto& renderer : ShadowRecBackup()) {
        if (Engine::MeshRenderer* r = renderer.Get()) {
            r->receiveShadows = true;
        }
    }
    isUsingShadowReceiver = false;
}

void ShadowReceiverController::ApplyNoDynamicShadowTag() {
    for (Engine::GameObject* tagged : Engine::GameObject::FindGameObjectsWithTag(NoDynamicShadowTag)) {
        for (Engine::Renderer* r : tagged->GetComponentsInChildren<Engine::Renderer>(true)) {
            r->receiveShadows = false;
        }
    }
}

const std::vector<Engine::Ref<Engine::MeshRenderer>>& ShadowReceiverController::ShadowRecBackup() {
    if (!backupBuilt) {
        backupBuilt = true;
        for (Engine::MeshRenderer* r : GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
            if (r->receiveShadows) {
                shadowRecBackup.emplace_back(r);
            }
        }
    }
    return shadowRecBackup;
}

} // namespace BrixFramework::Shadow
