#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

#include <string_view>
#include <vector>

namespace BrixFramework::Shadow {

// The scene's fast-shadow receiver: a projector-cast player shadow used in place of engine shadow maps.
// The last controller created is the current one.
class ShadowReceiverController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ShadowReceiverController"; }

    void StartShadowMapReceiver();
    // While the fast shadow is wanted: gives shadow receiving back to the renderers of ShadowRecBackup.
    void StopShadowMapReceiver();

    // The mesh renderers of this object and its active descendants that received shadows when first
    // asked; built once, so renderers added later are not in it.
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& ShadowRecBackup();

    static constexpr std::string_view NoDynamicShadowTag = "NoDynamicShadow";
    // Every renderer at or below each active object tagged NoDynamicShadowTag stops receiving shadows.
    static void ApplyNoDynamicShadowTag();

    // The fast shadow is wanted: started and not stopped since.
    bool isUsingShadowReceiver = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<Engine::MeshRenderer>> shadowRecBackup;
    bool backupBuilt = false;
};

} // namespace BrixFramework::Shadow
