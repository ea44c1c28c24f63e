#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderHandler.h"
#include "render/postfx/BloomComponent.h"
#include "render/postfx/ColorTintComponent.h"
#include "render/postfx/DepthOfFieldComponent.h"
#include "render/postfx/DistortionComponent.h"
#include "render/postfx/MaterialFactory.h"
#include "render/postfx/PostProcessingContext.h"
#include "render/postfx/PostProcessingProfile.h"
#include "render/postfx/RadialBlurComponent.h"
#include "render/postfx/RenderTextureFactory.h"
#include "render/postfx/TiltShiftBlurComponent.h"
#include "render/postfx/UserLutComponent.h"
#include "render/postfx/VignetteComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace PostProcessing {

// The camera's screen-effect stack: the camera draws into temporaries of its own, and after it has drawn,
// every enabled effect of the profile is composed into one uber pass on the way to targetRT (the screen when
// null). Chosen effects can leave the actor layers untouched; with nothing to do for three frames the
// behaviour switches itself off and a PostProcessingChecker switches it back on.
class PostProcessingBehaviour final : public Engine::Behaviour, public Engine::RenderHandler {
public:
    static constexpr std::string_view uberShaderName = "Hidden/BrixShader/ImageEffect/UberShader";
    enum RenderFlags { FirstPass = 1, FinalPass = 2, ExcludeActors = 4 };

    PostProcessingBehaviour();
    ~PostProcessingBehaviour() override;
    std::string_view TypeName() const override { return "PostProcessingBehaviour"; }

    bool keepAlpha = false;
    std::shared_ptr<PostProcessingProfile> profile;
    // Where the processed image goes; null is the screen.
    Engine::Ref<Engine::RenderTexture> targetRT;

    void SetProfile(std::shared_ptr<PostProcessingProfile> value);
    void UseEmptyProfile();
    void SetForceDisabled(bool doDisable);
    bool ForceDisabled() const { return forceDisabled; }
    void SetUseNightProfile(bool useNight) { m_Bloom.useNightProfile = useNight; }
    // While switched off (and not forced off): makes sure an enabled checker is watching.
    void HintEnableAndScheduleChecker();
    // This frame's camera textures, sized to targetRT or the screen.
    void SetupCamRT();
    static void IncRefDistortion();
    static void DecRefDistortion();
    static bool DistortionEnabled() { return s_Distortion_Enabled; }
    static int DistortionRefCount() { return s_Distortion_RefCount; }
    void ClearActorExclusion();
    void SetFragmentReporter(std::function<void(int64_t)> reporter) {
        m_Context.fragmentReporter = std::move(reporter);
    }

    // The component of exact type T, else null.
    template <class T> T* GetEffectComponent() {
        for (PostProcessingComponentBase* c : m_Components) {
            if (typeid(*c) == typeid(T)) {
                return static_cast<T*>(c);
            }
        }
        return nullptr;
    }
    template <class T> T* SetEffectComponentExcludeActors(bool excludeActors) {
        T* c = GetEffectComponent<T>();
        if (c != nullptr && c->GetModel() != nullptr) {
            c->GetModel()->set_excludeActors(excludeActors);
        }
        return c;
    }

    // Whether an effect has work this frame; counts the idle frames.
    bool CheckIfPostProcessingActive();

    Engine::RenderTexture* TmpCamRT() const { return tmpCamRT.Get(); }
    Engine::RenderTexture* TmpCamDepthRT() const { return tmpCamDepthRT.Get(); }
    Engine::Camera* PostFxCam() const { return m_PostFXCam.Get(); }
    int InActiveFrameCount() const { return inActiveFrameCount; }
    const PostProcessingContext& Context() const { return m_Context; }
    RenderTextureFactory& TextureFactory() { return m_RenderTextureFactory; }

    // Forgets the process-wide distortion count.
    static void ResetForTests();
    // The behaviour of `camera`, added when it has none (hinted on when asked); none without a camera.
    static PostProcessingBehaviour* EnsureOn(Engine::Camera* camera, bool hintEnable);

    // How the players' shadows are drawn while actors are left out of a pass, set by the entity subsystem,
    // which owns the players' models; nothing without it.
    enum class PlayersShadow { Only, Off, Reset };
    static inline void (*playersShadow)(PlayersShadow mode) = nullptr;

protected:
    void Awake() override { EnsureInit(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPreCull() override;
    void OnPreRender() override { SetupCamRT(); }
    void OnPostRender() override;

private:
    void EnsureInit();
    void ApplyProfile();
    void DisableComponents();
    void DisableAndScheduleChecker();
    bool IsExcludeActors() const;
    bool IsDoFEnabled() const;
    void OnRenderImageEx(Engine::RenderTexture* source, Engine::RenderTexture* destination);
    void RenderPostFxPass(Engine::RenderTexture* source, Engine::RenderTexture* destination, int flags);
    void ReportFragments();
    void ReleaseCamRTs();
    Engine::Routine ReleaseAtEndOfFrame();

    static inline bool s_Distortion_Enabled = false;
    static inline int s_Distortion_RefCount = 0;

    std::vector<std::pair<PostProcessingComponentBase*, bool>> m_ComponentStates;
    bool hasInited = false;
    Engine::Ref<Engine::Camera> m_Camera;
    Engine::Ref<Engine::Camera> m_PostFXCam;
    PostProcessingContext m_Context;
    MaterialFactory m_MaterialFactory;
    RenderTextureFactory m_RenderTextureFactory;
    std::shared_ptr<PostProcessingProfile> m_PreviousProfile;
    DepthOfFieldComponent m_DepthOfField;
    DistortionComponent m_Distortion;
    BloomComponent m_Bloom;
    UserLutComponent m_UserLut;
    VignetteComponent m_Vignette;
    RadialBlurComponent m_RadialBlur;
    TiltShiftBlurComponent m_TiltShiftBlur;
    ColorTintComponent m_ColorTint;
    // In creation order: depth of field, distortion, bloom, user LUT, vignette, radial blur, tilt-shift,
    // tint.
    std::vector<PostProcessingComponentBase*> m_Components;
    bool forceDisabled = false;
    bool supportFormatRHalf = false;
    int savedCullingMask = 0;
    int m_ActorLayers = 0;
    int m_EffectLayers = 0;
    // Decided before this frame's cull.
    bool excludeActorsThisFrame = false;
    bool needResetActorShadow = false;
    Engine::Ref<Engine::RenderTexture> tmpCamRT;
    Engine::Ref<Engine::RenderTexture> tmpCamDepthRT;
    Engine::RoutineHandle releaseHandle;
    int inActiveFrameCount = 0;
    // The passes of this frame and of the last frame logged, as "uber(KEYWORDS)" or "copy" per pass.
    std::string framePasses;
    std::string loggedPasses;
};

} // namespace PostProcessing
