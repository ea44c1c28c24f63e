/*
 * Recolours one renderer through a working material, its own or the one obtained for a node under
 * a model. A configuration is copied in and handed to Apply, which first makes sure of the working
 * material and the mask, then writes matrices, mask and base texture to the material and repeats
 * mask and matrices in the renderer's property block. Enabling and disabling switch the shader
 * keyword and the main texture without dropping the configuration. The starting material and
 * texture are saved at set-up, before Apply changes anything.
 */
#include "entity/ChannelMixingComponent.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "entity/ModelAux.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderTexture.h"

namespace BrixFramework {

namespace {

constexpr std::string_view kMask = "_RecolorMask";
constexpr std::string_view kMatrices = "_MixingMatrices";
constexpr std::string_view kKeyword = "_RECOLOR_ON";

} // namespace

// The parameter is converted into a configuration of the component's own; null leaves the present
// one in force.
void ChannelMixingComponent::SetRuntimeParam(const ChannelMixingParam* param) {
    if (param != nullptr) {
        mixingConfig = std::make_unique<ChannelMixingConfig>(*param);
        Apply(false);
    }
}

void ChannelMixingComponent::SetEditorConfig(const ChannelMixingConfig* config) {
    if (config != nullptr) {
        mixingConfig = std::make_unique<ChannelMixingConfig>(*config);
        Apply(false);
    }
}

bool ChannelMixingComponent::EnsureInitialized() {
    if (_hasInitialized) {
        return true;
    }
    if (paramMatrices.empty()) {
        paramMatrices.assign(MaxMaskIndex, Engine::Matrix4x4::Identity());
    }
    auto* r = GetGameObject().GetComponent<Engine::Renderer>();
    // A node without a renderer or material fails without setting the flag, so a later call tries
    // again.
    if (r == nullptr || (r->SharedMaterial() == nullptr && !originalMaterial)) {
        return false;
    }
    if (originalMaterial) {
        r->SetSharedMaterial(originalMaterial.Get());
    }
    if (auto* model = GetGameObject().GetComponentInParent<ModelAux>()) {
        if (!originalMaterial) {
            // The starting material is noted before GetMaterial supplies the working one, so that
            // the node's first state stays known.
            originalMaterial = r->SharedMaterial();
        }
        model->MarkMatInstanced();
        activeMaterial = r->GetMaterial();
        if (activeMaterial && activeMaterial->Name().find("Recolored") == std::string::npos) {
            activeMaterial->SetName(activeMaterial->Name() + "(Recolored)");
        }
    }
    if (!activeMaterial) {
        if (!originalMaterial) {
            originalMaterial = r->SharedMaterial();
        }
        ownMaterial = std::make_shared<Engine::Material>(*r->SharedMaterial());
        ownMaterial->SetName(r->SharedMaterial()->Name() + "(Recolored)");
        activeMaterial = ownMaterial;
    } else {
        r->SetSharedMaterial(activeMaterial.Get());
    }
    // Saved now, while Apply has not yet set another main texture; OnDisable and the fallbacks in
    // Apply rely on it.
    originalTexture = activeMaterial->MainTexture();
    _hasInitialized = static_cast<bool>(activeMaterial);
    return _hasInitialized;
}

bool ChannelMixingComponent::EnsureMaskTexture() {
    if (mixingConfig && mixingConfig->MaskAsset) {
        if (maskTexture.Get() != mixingConfig->MaskAsset.Get()) {
            maskTexture = mixingConfig->MaskAsset;
            ReleaseLoader(maskLoader);
            // Forgetting the path makes a later configuration that names the same path load it
            // again, as its loader has been released.
            maskLoadedPath.clear();
        }
        return true;
    }
    const std::string wanted = mixingConfig ? mixingConfig->MaskAssetPath : std::string();
    // An empty path keeps the mask already there; the path loaded last needs no second load.
    if (maskTexture && (wanted.empty() || wanted == maskLoadedPath)) {
        return true;
    }
    if (!wanted.empty()) {
        // A configuration naming another mask gets that mask; the old one goes once the new one loaded.
        auto loader = Quern::LoaderFactory::LoadTexture(wanted, Quern::LoaderMode::Sync);
        Engine::Texture* texture = loader ? loader->Asset() : nullptr;
        if (texture == nullptr) {
            ReleaseLoader(loader);
            return false;
        }
        ReleaseLoader(maskLoader);
        maskLoader = std::move(loader);
        maskTexture = texture;
        maskLoadedPath = wanted;
    }
    return static_cast<bool>(maskTexture);
}

void ChannelMixingComponent::Apply(bool fromInpector) {
    auto* r = GetGameObject().GetComponent<Engine::Renderer>();
    if (r == nullptr || !mixingConfig || !EnsureInitialized() || !EnsureMaskTexture()) {
        return;
    }
    for (size_t i = 0; i < paramMatrices.size(); ++i) {
        paramMatrices[i] = mixingConfig->MaskParams[i].ParamMatrix;
    }
    Engine::Material& material = *activeMaterial;
    // A disabled component still receives mask and matrices, but the keyword waits for OnEnable.
    if (IsEnabled()) {
        material.EnableKeyword(kKeyword);
    }
    material.SetTexture(kMask, maskTexture.Get());
    material.SetMatrixArray(kMatrices, paramMatrices);
    r->SetSharedMaterial(&material);
    if (mixingConfig->BaseAsset) {
        baseTexture = mixingConfig->BaseAsset;
        material.SetMainTexture(baseTexture.Get());
    } else if (!mixingConfig->BaseAssetPath.empty()) {
        auto loader = Quern::LoaderFactory::LoadTexture(mixingConfig->BaseAssetPath, Quern::LoaderMode::Sync);
        // Released after the new load, so a hold remains throughout when both loaders are for the
        // same path.
        ReleaseLoader(baseLoader);
        if (Engine::Texture* texture = loader ? loader->Asset() : nullptr) {
            baseLoader = std::move(loader);
            baseTexture = texture;
            material.SetMainTexture(texture);
        } else {
            ReleaseLoader(loader);
            // Clearing the failed path stops the next Apply from trying it again; the part returns
            // to its saved texture.
            mixingConfig->BaseAssetPath.clear();
            baseTexture = nullptr;
            material.SetMainTexture(originalTexture.Get());
        }
    } else if (!fromInpector && baseTexture) {
        // With neither asset nor path the saved texture returns; a call flagged as coming from the
        // inspector skips this and keeps the current base.
        baseTexture = nullptr;
        ReleaseLoader(baseLoader);
        material.SetMainTexture(originalTexture.Get());
    }
    // The renderer's present block is read first, so properties already set there survive when the
    // block is written back.
    matBlock.Clear();
    r->GetPropertyBlock(matBlock);
    matBlock.SetTexture(kMask, maskTexture.Get());
    matBlock.SetMatrixArray(kMatrices, paramMatrices);
    r->SetPropertyBlock(matBlock);
}

Engine::Texture* ChannelMixingComponent::GetOrignalTexture() const {
    if (originalTexture) {
        return originalTexture.Get();
    }
    return activeMaterial ? activeMaterial->MainTexture() : nullptr;
}

Engine::Color ChannelMixingComponent::GetColorOfMaskIndex(int i) {
    if (i < 0 || i > 6) {
        return {1, 1, 1, 1};
    }
    return {(i & 1) ? 1.0f : 0.0f, (i & 2) ? 1.0f : 0.0f, (i & 4) ? 1.0f : 0.0f, 1};
}

void ChannelMixingComponent::OnEnable() {
    // Skipped until set-up has succeeded; afterwards it undoes what OnDisable did.
    if (_hasInitialized && activeMaterial) {
        if (baseTexture) {
            activeMaterial->SetMainTexture(baseTexture.Get());
        }
        activeMaterial->EnableKeyword(kKeyword);
    }
    EnsureInitialized();
}

void ChannelMixingComponent::Start() {
    if (mixingConfig) {
        Apply(false);
    }
}

// The baseTexture member is left set, so that OnEnable can put it back on the material.
void ChannelMixingComponent::OnDisable() {
    if (activeMaterial) {
        if (originalTexture) {
            activeMaterial->SetMainTexture(originalTexture.Get());
        }
        activeMaterial->DisableKeyword(kKeyword);
    }
}

void ChannelMixingComponent::OnDestroy() {
    // Under a model the renderer is left as it is; otherwise the starting material goes back on
    // it. Both loaders are released either way.
    if (GetGameObject().GetComponentInParent<ModelAux>() == nullptr) {
        auto* r = GetGameObject().GetComponent<Engine::Renderer>();
        if (ownMaterial && ownMaterial.get() != originalMaterial.Get()) {
            Engine::Object::Destroy(ownMaterial.get());
        }
        if (r != nullptr && originalMaterial) {
            r->SetSharedMaterial(originalMaterial.Get());
        }
    }
    ReleaseLoader(maskLoader);
    ReleaseLoader(baseLoader);
    originalTexture = nullptr;
}

// The caller's pointer is emptied, so a second call with it does nothing.
void ChannelMixingComponent::ReleaseLoader(std::shared_ptr<Quern::LoaderTexture>& loader) {
    if (loader) {
        Quern::LoaderFactory::ReleaseLoader(loader, false);
        loader.reset();
    }
}

} // namespace BrixFramework
