#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "entity/ChannelMixingConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Quern {
class LoaderTexture;
}

namespace BrixFramework {

// On a recoloured part node: switches its material to the recolouring variant ("_RECOLOR_ON") and gives it
// the region mask ("_RecolorMask"), the eight mixing matrices ("_MixingMatrices") and optionally another
// base texture. Disabled, the part shows uncoloured.
class ChannelMixingComponent : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ChannelMixingComponent"; }

    void SetRuntimeParam(const ChannelMixingParam* param);
    void SetEditorConfig(const ChannelMixingConfig* config);
    void Apply(bool fromInpector);
    // Sets up the working material once: the model's own copy when the node belongs to a model, else a
    // copy of the shared material.
    bool EnsureInitialized();
    // Loads the configuration's mask; again when the configuration names another one.
    bool EnsureMaskTexture();
    bool HasInitialized() const { return _hasInitialized; }
    Engine::Texture* GetOrignalTexture() const;
    // Region i is marked by red = bit 0, green = bit 1, blue = bit 2; white outside 0..6.
    static Engine::Color GetColorOfMaskIndex(int i);

    const ChannelMixingConfig* MixingConfig() const { return mixingConfig.get(); }
    Engine::Texture* MaskTexture() const { return maskTexture.Get(); }
    Engine::Texture* BaseTexture() const { return baseTexture.Get(); }
    Engine::Material* ActiveMaterial() const { return activeMaterial.Get(); }
    Engine::Material* OriginalMaterial() const { return originalMaterial.Get(); }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ReleaseLoader(std::shared_ptr<Quern::LoaderTexture>& loader);

    bool _hasInitialized = false;
    std::vector<Engine::Matrix4x4> paramMatrices;
    Engine::Ref<Engine::Texture> maskTexture;
    std::shared_ptr<Quern::LoaderTexture> maskLoader;
    std::string maskLoadedPath;
    Engine::Ref<Engine::Texture> baseTexture;
    std::shared_ptr<Quern::LoaderTexture> baseLoader;
    Engine::Ref<Engine::Texture> originalTexture;
    std::unique_ptr<ChannelMixingConfig> mixingConfig;
    Engine::Ref<Engine::Material> originalMaterial;
    Engine::Ref<Engine::Material> activeMaterial;
    // The working material made here when no model owns the node's copies.
    std::shared_ptr<Engine::Material> ownMaterial;
    Engine::MaterialPropertyBlock matBlock;
};

} // namespace BrixFramework
