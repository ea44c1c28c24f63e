#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Bounds.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "kits/shadow/LightProjector.h"
#include "kits/shadow/MeshShadowReceiver.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quern {
class LoaderBase;
class LoaderObject;
} // namespace Quern

namespace BrixFramework::Shadow {

// The scene's fast-shadow receiver: a projector-cast player shadow used in place of engine shadow maps.
// Off, wanted (template loading or no player yet, the clone inactive) or on (clone active, the scene's
// renderers not receiving shadows). The last controller created is the current one.
class ShadowReceiverController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ShadowReceiverController"; }

    std::string FastReceiverPath;
    Engine::Ref<Engine::Light> DirLight;

    void StartShadowMapReceiver();
    // While the fast shadow is wanted: gives shadow receiving back to the renderers of ShadowRecBackup.
    void StopShadowMapReceiver();
    void SetProjectorTarget(Engine::Transform* pTarget);
    // The template's bounds, shifted and scaled by the manager's offset and scale.
    void UpdateProjectBound();
    // Switches the fast shadow on once the clone, the player, the receiver and the projector all exist.
    void ExecStartShadowMapReceiver();
    void FastReceiverObjLoaded(bool isOK, Quern::LoaderBase& loader);
    void LoadAndStartShadowReceiver() {}

    // The mesh renderers of this object and its active descendants that received shadows when first
    // asked, except those carrying a receiver; built once, so renderers added later are not in it.
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& ShadowRecBackup();

    static constexpr std::string_view NoDynamicShadowTag = "NoDynamicShadow";
    // Every renderer at or below each active object tagged NoDynamicShadowTag stops receiving shadows.
    static void ApplyNoDynamicShadowTag();

    // The fast shadow is wanted: started and not stopped since.
    bool isUsingShadowReceiver = false;
    Engine::GameObject* FrRootGo() const { return frRootGo.Get(); }
    Kits::LightProjector* ShadowProjector() const { return shadowProjector.Get(); }
    Kits::MeshShadowReceiver* MeshReceiver() const { return meshReceiver.Get(); }
    Engine::Bounds DefaultBounds() const { return defaultBounds; }
    bool Loading() const { return frLoader != nullptr && frRootGo == nullptr; }

    static void RegisterFields();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Quern::LoaderObject> frLoader;
    Engine::Ref<Engine::GameObject> frRootGo;
    Engine::Ref<Kits::LightProjector> shadowProjector;
    Engine::Ref<Kits::MeshShadowReceiver> meshReceiver;
    std::vector<Engine::Ref<Engine::MeshRenderer>> _shadowRecBackup;
    bool backupBuilt = false;
    Engine::Bounds defaultBounds;
};

} // namespace BrixFramework::Shadow
