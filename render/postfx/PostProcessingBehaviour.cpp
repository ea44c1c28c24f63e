/*
 * Runs the image-effect stack of one camera. OnPreCull binds the profile's models to the
 * components and decides whether actors are kept out of some effects. SetupCamRT points the camera
 * at temporary colour and depth textures, and OnPostRender composes that image into targetRT or
 * the screen through OnRenderImageEx and RenderPostFxPass, then schedules the textures' release
 * for the end of the frame. A stack with nothing to show switches itself off and leaves an enabled
 * PostProcessingChecker behind.
 */
#include "render/postfx/PostProcessingBehaviour.h"

#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SystemInfo.h"
#include "foundation/settings/GameQualitySettings.h"
#include "render/postfx/PostProcessingChecker.h"

#include <exception>

namespace PostProcessing {

namespace {

using Quality = GameQualitySettings;

int Level() {
    return GameQualitySettings::qualityLevel();
}

// The layer's bit; a layer the project does not define has none.
void SetPlayersShadow(PostProcessingBehaviour::PlayersShadow mode) {
    // The hook is optional; without it the players' shadows are left as they are.
    if (PostProcessingBehaviour::playersShadow != nullptr) {
        PostProcessingBehaviour::playersShadow(mode);
    }
}

int LayerBit(std::string_view name) {
    const int layer = Engine::LayerMask::NameToLayer(name);
    // Layer 3 gives 8 and an unknown layer gives 0, which adds nothing when the bits are combined.
    return layer >= 0 && layer < 32 ? 1 << layer : 0;
}

} // namespace

PostProcessingBehaviour::PostProcessingBehaviour() : m_DepthOfField(*this) {
    // A new component has to be listed here and also given its Init in ApplyProfile, whose loop
    // counts on each listed component having a model.
    m_Components = {&m_DepthOfField, &m_Distortion, &m_Bloom,         &m_UserLut,
                    &m_Vignette,     &m_RadialBlur, &m_TiltShiftBlur, &m_ColorTint};
}

PostProcessingBehaviour::~PostProcessingBehaviour() = default;

void PostProcessingBehaviour::EnsureInit() {
    if (hasInited) {
        return;
    }
    // Set before the work below, because UseEmptyProfile and ApplyProfile lead back into
    // EnsureInit and would otherwise recurse. It also makes SetProfile apply the profile at once.
    hasInited = true;
    supportFormatRHalf = Engine::SystemInfo::SupportsRenderTextureFormat(Engine::RenderTextureFormat::RHalf);
    m_ComponentStates.clear();
    for (PostProcessingComponentBase* c : m_Components) {
        // Starting from false makes ApplyProfile call OnEnable for each model that is already
        // switched on.
        m_ComponentStates.emplace_back(c, false);
    }
    if (!profile) {
        UseEmptyProfile();
    } else {
        ApplyProfile();
    }
    if (profile) {
        // Depth of field starts switched off, whatever the profile says.
        profile->depthOfField.set_enabled(false);
    }
    // The two masks differ on purpose: an actor split takes only the effect layer out of the main
    // camera, while the second camera draws both layers.
    m_ActorLayers = LayerBit("Effect") | LayerBit("Player");
    m_EffectLayers = LayerBit("Effect");
}

void PostProcessingBehaviour::SetProfile(std::shared_ptr<PostProcessingProfile> value) {
    profile = std::move(value);
    if (profile) {
        // Exclusion flags left on the profile by an earlier use must not carry over.
        profile->ClearActorExclusion();
    }
    // Before the first initialisation the profile is only stored; EnsureInit applies it later.
    if (hasInited) {
        ApplyProfile();
        if (profile) {
            profile->depthOfField.set_enabled(false);
        }
    }
}

void PostProcessingBehaviour::UseEmptyProfile() {
    SetProfile(std::make_shared<PostProcessingProfile>());
}

void PostProcessingBehaviour::ApplyProfile() {
    m_Camera = GetGameObject().GetComponent<Engine::Camera>();
    if (!profile || !m_Camera) {
        return;
    }
    // Builds the component states that the loop below walks, in case this runs before OnEnable.
    EnsureInit();
    m_Context.Reset();
    m_Context.camera = m_Camera;
    m_Context.profile = profile;
    m_Context.renderTextureFactory = &m_RenderTextureFactory;
    m_Context.materialFactory = &m_MaterialFactory;
    // Binding again on each call means a replaced profile or model takes effect at the next
    // frame's OnPreCull.
    m_DepthOfField.Init(m_Context, profile->depthOfField);
    m_Distortion.Init(m_Context, profile->distortion);
    m_Bloom.Init(m_Context, profile->bloom);
    m_UserLut.Init(m_Context, profile->userLut);
    m_Vignette.Init(m_Context, profile->vignette);
    m_RadialBlur.Init(m_Context, profile->radialBlur);
    m_TiltShiftBlur.Init(m_Context, profile->tiltShiftBlur);
    m_ColorTint.Init(m_Context, profile->colorTint);
    // The components already hold the new profile's models here, but the stored flags still tell
    // which ones ran under the old profile, so those get their OnDisable. The loop below then
    // enables what the new profile has switched on.
    if (m_PreviousProfile != profile) {
        DisableComponents();
        m_PreviousProfile = profile;
    }
    // The flag remembers the state last acted on, so OnEnable and OnDisable run on a change and
    // not on every frame.
    for (auto& [component, enabled] : m_ComponentStates) {
        const bool now = component->GetModel()->enabled();
        if (now != enabled) {
            enabled = now;
            if (now) {
                component->OnEnable();
            } else {
                component->OnDisable();
            }
        }
    }
}

void PostProcessingBehaviour::DisableComponents() {
    for (auto& [component, enabled] : m_ComponentStates) {
        const PostProcessingModel* model = component->GetModel();
        // The stored flag catches a component whose model was switched off after the last
        // ApplyProfile and which still awaits its OnDisable. Clearing it lets a later ApplyProfile
        // enable the component again.
        if (model != nullptr && (model->enabled() || enabled)) {
            enabled = false;
            component->OnDisable();
        }
    }
}

void PostProcessingBehaviour::OnEnable() {
    EnsureInit();
    Engine::Camera* cam = GetGameObject().GetComponent<Engine::Camera>();
    m_Camera = cam;
    if (cam != nullptr && cam->allowHDR) {
        Engine::Log::Error("PPB: found camera.allowHDR=true, disabled because not supported");
        cam->allowHDR = false;
    }
    if (!m_PostFXCam) {
        Engine::GameObject& go = Engine::GameObject::Create("__PostFxCam");
        go.SetHideFlags(Engine::HideFlags::DontSave);
        go.GetTransform().SetParent(&GetTransform(), false);
        Engine::Camera& c = go.AddComponent<Engine::Camera>();
        c.SetHideFlags(Engine::HideFlags::DontSave);
        // Kept disabled because it draws only when OnRenderImageEx calls Render for the actors.
        c.SetEnabled(false);
        m_PostFXCam = &c;
    }
}

void PostProcessingBehaviour::OnDisable() {
    if (profile) {
        // Components shut down first, while the materials and textures they were given still
        // exist.
        DisableComponents();
    }
    if (Engine::Camera* cam = m_Camera.Get()) {
        // The camera has to let go of its buffers before ReleaseCamRTs returns them below.
        cam->SetTargetBuffers({}, {});
        cam->targetTexture = nullptr;
    }
    m_MaterialFactory.Dispose();
    m_RenderTextureFactory.ReleaseAll();
    // A pending end-of-frame release is dropped, since the textures are returned right here.
    StopRoutine(releaseHandle);
    releaseHandle = {};
    ReleaseCamRTs();
    if (Engine::Camera* c = m_PostFXCam.Get()) {
        Engine::Object::Destroy(&c->GetGameObject());
    }
    m_PostFXCam = nullptr;
}

void PostProcessingBehaviour::OnDestroy() {
    m_ComponentStates.clear();
}

void PostProcessingBehaviour::SetForceDisabled(bool doDisable) {
    // The checker goes off along with the behaviour, as it would otherwise switch the stack on
    // again. Lifting the block enables only the checker, not the behaviour itself.
    if (auto* checker = GetGameObject().GetComponent<PostProcessingChecker>()) {
        checker->SetEnabled(!doDisable);
    }
    if (doDisable && IsEnabled()) {
        SetEnabled(false);
    }
    forceDisabled = doDisable;
}

void PostProcessingBehaviour::HintEnableAndScheduleChecker() {
    // An existing checker is disabled once it has switched the behaviour on; it is enabled again here, so a
    // stack that was switched off comes back when an effect is started.
    if (IsEnabled() || forceDisabled) {
        return;
    }
    GetGameObject().GetOrAddComponent<PostProcessingChecker>().SetEnabled(true);
}

// The count and the flag are shared by all behaviours. Going from 0 to 1 sets the flag, from 2 to
// 1 keeps it, and from 1 to 0 clears it.
void PostProcessingBehaviour::IncRefDistortion() {
    ++s_Distortion_RefCount;
    if (s_Distortion_RefCount > 0) {
        s_Distortion_Enabled = true;
    }
}

void PostProcessingBehaviour::DecRefDistortion() {
    // Calls have to be paired: one release too many leaves -1, and the next IncRefDistortion then
    // reaches only 0 and does not set the flag.
    --s_Distortion_RefCount;
    if (s_Distortion_RefCount < 1) {
        s_Distortion_Enabled = false;
    }
}

void PostProcessingBehaviour::ResetForTests() {
    s_Distortion_RefCount = 0;
    s_Distortion_Enabled = false;
}

void PostProcessingBehaviour::ClearActorExclusion() {
    if (profile) {
        profile->ClearActorExclusion();
    }
}

PostProcessingBehaviour* PostProcessingBehaviour::EnsureOn(Engine::Camera* camera, bool hintEnable) {
    if (camera == nullptr) {
        return nullptr;
    }
    auto& pp = camera->GetGameObject().GetOrAddComponent<PostProcessingBehaviour>();
    if (hintEnable) {
        pp.HintEnableAndScheduleChecker();
    }
    return &pp;
}

bool PostProcessingBehaviour::IsExcludeActors() const {
    const auto excludes = [](const PostProcessingComponentBase& c) {
        return c.active() && c.GetModel()->excludeActors();
    };
    // The quality levels match those in RenderPostFxPass, so the frame is not split for a blur
    // that would not be drawn at this level.
    const bool any = excludes(m_UserLut) || (excludes(m_RadialBlur) && Level() >= Quality::QualityMid) ||
                     (excludes(m_TiltShiftBlur) && Level() >= Quality::QualityHigh) || excludes(m_ColorTint);
    const Engine::Camera* cam = m_Camera.Get();
    if (!any || cam == nullptr) {
        return false;
    }
    // A split makes sense only if the camera draws both actors and something else. With actor
    // layers 1100 in binary, a mask of 0110 passes, while 0100 (actors only) and 0011 (no actors)
    // do not.
    return (cam->cullingMask & m_ActorLayers) != 0 && (cam->cullingMask & ~m_ActorLayers) != 0;
}

bool PostProcessingBehaviour::IsDoFEnabled() const {
    // The split path has no depth-of-field step, so a frame that excludes actors goes without it.
    return m_DepthOfField.active() && supportFormatRHalf && Level() >= Quality::QualityHigh &&
           !excludeActorsThisFrame;
}

void PostProcessingBehaviour::OnPreCull() {
    // Picks up models switched on or off since the last frame before anything is drawn.
    ApplyProfile();
    Engine::Camera* cam = m_Camera.Get();
    if (cam == nullptr) {
        return;
    }
    // Saved before the mask is changed; OnPostRender writes it back whether or not actors were
    // excluded.
    savedCullingMask = cam->cullingMask;
    excludeActorsThisFrame = IsExcludeActors();
    if (excludeActorsThisFrame) {
        // Player layers stay in the mask with their shadow mode set to Only, while effects are
        // dropped from it. Both are drawn later by the second camera in OnRenderImageEx.
        needResetActorShadow = true;
        SetPlayersShadow(PlayersShadow::Only);
        cam->cullingMask &= ~m_EffectLayers;
    }
}

void PostProcessingBehaviour::ReleaseCamRTs() {
    // The references are cleared after the release, so a second call, from OnDisable or the
    // end-of-frame routine, returns nothing twice.
    for (Engine::Ref<Engine::RenderTexture>* rt : {&tmpCamRT, &tmpCamDepthRT}) {
        if (Engine::RenderTexture* t = rt->Get()) {
            Engine::RenderTexture::ReleaseTemporary(t);
        }
        *rt = nullptr;
    }
}

void PostProcessingBehaviour::SetupCamRT() {
    const Engine::RenderTexture* target = targetRT.Get();
    const int w = target != nullptr ? target->Width() : Engine::Screen::Width();
    const int h = target != nullptr ? target->Height() : Engine::Screen::Height();
    // The pair is kept while the size matches; a change from 1280x720 to 1920x1080 returns both
    // and takes new ones.
    if (!tmpCamRT || tmpCamRT->Width() != w || tmpCamRT->Height() != h) {
        ReleaseCamRTs();
        // Colour is taken without depth bits because depth has its own texture, which depth of
        // field reads and the actor camera draws against.
        tmpCamRT = Engine::RenderTexture::GetTemporary(w, h, 0, Engine::RenderTextureFormat::Default);
        tmpCamDepthRT = Engine::RenderTexture::GetTemporary(w, h, 24, Engine::RenderTextureFormat::Depth);
        for (Engine::RenderTexture* rt : {tmpCamRT.Get(), tmpCamDepthRT.Get()}) {
            if (rt != nullptr) {
                rt->SetHideFlags(Engine::HideFlags::DontSave);
            }
        }
        if (tmpCamRT) {
            tmpCamRT->SetName("PostFxCamRT");
        }
        if (tmpCamDepthRT) {
            tmpCamDepthRT->SetName("PostFxCamDepthRT");
        }
    }
    Engine::Camera* cam = m_Camera.Get();
    // If a texture could not be had, the camera keeps the target it has.
    if (cam == nullptr || !tmpCamRT || !tmpCamDepthRT) {
        return;
    }
    // The previous contents are not needed, and discarding them spares the GPU from loading them.
    tmpCamRT->DiscardContents();
    tmpCamDepthRT->DiscardContents();
    cam->SetTargetBuffers(tmpCamRT->ColorBuffer(), tmpCamDepthRT->DepthBuffer());
}

void PostProcessingBehaviour::OnPostRender() {
    Engine::RenderTexture* source = tmpCamRT.Get();
    Engine::RenderTexture* destination = targetRT.Get();
    // The camera's own target goes first, so that the composed image reaches targetRT or the screen.
    if (Engine::Camera* cam = m_Camera.Get()) {
        cam->SetTargetBuffers({}, {});
        cam->targetTexture = nullptr;
    }
    // Composing needs a source, and reading and writing the same texture in one blit has to be
    // avoided.
    if (source != nullptr && source != destination) {
        OnRenderImageEx(source, destination);
    }
    if (Engine::Camera* cam = m_Camera.Get()) {
        cam->cullingMask = savedCullingMask;
    }
    // Still set if the image was only copied or a pass failed before its own reset, so the shadows
    // are put back here.
    if (needResetActorShadow) {
        needResetActorShadow = false;
        SetPlayersShadow(PlayersShadow::Reset);
    }
    // Switched off during the pass, the behaviour has already returned its camera textures.
    if (IsEnabled()) {
        // Replaces a release still pending from an earlier render, so only one waits for the end
        // of the frame.
        StopRoutine(releaseHandle);
        releaseHandle = StartRoutine(ReleaseAtEndOfFrame());
    }
}

Engine::Routine PostProcessingBehaviour::ReleaseAtEndOfFrame() {
    co_await Engine::EndOfFrame{};
    releaseHandle = {};
    ReleaseCamRTs();
}

void PostProcessingBehaviour::ReportFragments() {
    // The reporter is optional; the count it gets was started afresh at the top of
    // OnRenderImageEx.
    if (m_Context.fragmentReporter) {
        m_Context.fragmentReporter(m_Context.fragmentCount);
    }
    // The log shows each change of what the stack composes on its camera.
    if (!framePasses.empty() && framePasses != loggedPasses) {
        loggedPasses = framePasses;
        Engine::Log::Info("PostFx on " + GetGameObject().Name() + ":" + framePasses);
    }
    framePasses.clear();
}

void PostProcessingBehaviour::OnRenderImageEx(Engine::RenderTexture* source,
                                              Engine::RenderTexture* destination) {
    m_Context.fragmentCount = 0;
    // The stack's shaders come with the shader bundle, which loads while the first frames already render.
    const bool shadersArrived = Engine::Shader::Find(uberShaderName) != nullptr;
    // In each of these cases the camera image still has to reach the destination, so it is copied
    // without effects.
    if (!profile || !m_Camera || forceDisabled || Level() < Quality::QualityMid || !shadersArrived) {
        Engine::Graphics::Blit(source, destination);
        framePasses = shadersArrived ? " copy" : " copy until the shader bundle has loaded";
        // Applies the block again, which switches off a behaviour that was enabled while blocked.
        if (forceDisabled) {
            SetForceDisabled(true);
        }
        m_Context.AddFragmentCount(destination);
        ReportFragments();
        if (!CheckIfPostProcessingActive()) {
            DisableAndScheduleChecker();
        }
        return;
    }
    try {
        // The first pass applies the effects that leave actors out, and its result is copied back
        // into `source`. The actors are then drawn on top, and the final pass applies the
        // remaining effects to the whole image.
        if (excludeActorsThisFrame) {
            Engine::RenderTexture* tmp = m_RenderTextureFactory.Get(*source);
            RenderPostFxPass(source, tmp, FirstPass | ExcludeActors);
            Engine::Graphics::Blit(tmp, source);
            // The main camera saw the players as shadows only, so the mode has to change before
            // the second camera draws them.
            if (needResetActorShadow) {
                SetPlayersShadow(PlayersShadow::Off);
            }
            if (Engine::Camera* post = m_PostFXCam.Get()) {
                post->CopyFrom(*m_Camera);
                // Keeping colour and depth puts the actors over the processed scene and lets
                // nearer scenery still hide them.
                post->clearFlags = Engine::CameraClearFlags::Nothing;
                post->cullingMask = m_ActorLayers;
                post->SetTargetBuffers(source->ColorBuffer(), tmpCamDepthRT->DepthBuffer());
                post->Render();
                framePasses += " actors";
                // Lets go of the frame's buffers, which are returned while this camera lives on.
                post->SetTargetBuffers({}, {});
                post->targetTexture = nullptr;
            }
            RenderPostFxPass(source, destination, FinalPass);
            if (needResetActorShadow) {
                needResetActorShadow = false;
                SetPlayersShadow(PlayersShadow::Reset);
            }
            m_Context.AddFragmentCount(tmp);
            m_Context.AddFragmentCount(source);
        } else if (IsDoFEnabled()) {
            Engine::RenderTexture* tmp = m_RenderTextureFactory.Get(*source);
            // Depth of field writes to its own texture first, which then becomes the input of a
            // single combined pass.
            m_DepthOfField.Prepare(*source, tmpCamDepthRT.Get(), tmp);
            framePasses += " dof";
            RenderPostFxPass(tmp, destination, FirstPass | FinalPass);
        } else {
            RenderPostFxPass(source, destination, FirstPass | FinalPass);
        }
    } catch (const std::exception& e) {
        // A missing shader, for one, makes MaterialFactory throw. Logging it here lets the
        // releases and the activity check below still run.
        Engine::Log::Exception(e);
    }
    m_Context.AddFragmentCount(destination);
    // Comes after the last pass, since the intermediate textures serve as blit sources until then.
    m_RenderTextureFactory.ReleaseAll();
    if (!CheckIfPostProcessingActive()) {
        DisableAndScheduleChecker();
    }
    ReportFragments();
}

void PostProcessingBehaviour::RenderPostFxPass(Engine::RenderTexture* source,
                                               Engine::RenderTexture* destination, int flags) {
    Engine::Material& uber = m_MaterialFactory.Get(uberShaderName);
    // The material is cached and shared by the passes, so keywords from the previous pass are
    // cleared before the effects of this one set theirs.
    uber.SetShaderKeywords({});
    const bool excl = (flags & ExcludeActors) != 0;
    const bool first = (flags & FirstPass) != 0;
    const bool dof = IsDoFEnabled();
    const int level = Level();
    bool needed = false;
    const auto tryPrepare = [&](auto& component) {
        if (component.active()) {
            component.Prepare(uber);
            needed = true;
        }
    };
    // Distortion and bloom belong to the first pass, so a split frame does not apply them twice.
    if (first && level >= Quality::QualityMid && !dof) {
        tryPrepare(m_Distortion);
    }
    if (m_Bloom.active() && level >= Quality::QualityHigh && first) {
        m_Bloom.Prepare(*source, uber);
        needed = true;
    }
    // Radial blur takes precedence over tilt shift. If it is active but belongs to the other pass,
    // this pass runs neither, so the two do not share a frame.
    if (m_RadialBlur.active() && level >= Quality::QualityMid && !dof) {
        if (m_RadialBlur.model().excludeActors() == excl) {
            m_RadialBlur.Prepare(*source, uber);
            needed = true;
        }
    } else if (m_TiltShiftBlur.active() && level >= Quality::QualityHigh && !dof &&
               m_TiltShiftBlur.model().excludeActors() == excl) {
        m_TiltShiftBlur.Prepare(*source, uber);
        needed = true;
    }
    // An effect runs in the pass whose ExcludeActors flag equals its own setting. In an unsplit
    // frame that flag is unset, so effects marked to exclude actors are skipped.
    if (m_UserLut.GetModel() != nullptr && m_UserLut.model().excludeActors() == excl) {
        tryPrepare(m_UserLut);
    }
    if (m_ColorTint.GetModel() != nullptr && m_ColorTint.model().excludeActors() == excl) {
        tryPrepare(m_ColorTint);
    }
    // Vignette waits for the final pass so that it also covers actors drawn between the passes.
    if ((flags & FinalPass) != 0) {
        tryPrepare(m_Vignette);
    }
    if (needed) {
        if (keepAlpha) {
            uber.EnableKeyword("KEEP_ALPHA");
        }
        Engine::Graphics::Blit(source, destination, &uber, 0);
        framePasses += " uber(";
        for (const std::string& k : uber.ShaderKeywords()) {
            // The first keyword follows the bracket directly and later ones get a comma, as in "
            // uber(A,B)".
            framePasses += (framePasses.back() == '(' ? "" : ",") + k;
        }
        framePasses += ")";
    } else {
        // With no effect to apply, the image still has to move on to the destination.
        Engine::Graphics::Blit(source, destination);
        framePasses += " copy";
    }
}

bool PostProcessingBehaviour::CheckIfPostProcessingActive() {
    if (!hasInited) {
        // Before initialisation there is nothing to judge, so the stack counts as active.
        return true;
    }
    const int level = Level();
    // Too low a quality level ends the stack at once, without the grace frames given below.
    if (level < Quality::QualityMid) {
        return false;
    }
    // A reference held through IncRefDistortion counts as distortion even while its model is
    // switched off, provided the intensity is above 0.
    const bool distortion = m_Distortion.active() || (s_Distortion_Enabled && m_Distortion.activeIfEnabled());
    const bool any = (m_DepthOfField.active() && supportFormatRHalf && level >= Quality::QualityHigh) ||
                     distortion || (m_Bloom.active() && level >= Quality::QualityHigh) ||
                     m_RadialBlur.active() || (m_TiltShiftBlur.active() && level >= Quality::QualityHigh) ||
                     m_UserLut.active() || m_ColorTint.active() || m_Vignette.active();
    if (!any) {
        ++inActiveFrameCount;
        // Two idle frames in a row are tolerated (counts 1 and 2) and the third returns false, so
        // a short gap between effects does not switch the stack off. Any active frame starts the
        // count again.
        return inActiveFrameCount < 3;
    }
    inActiveFrameCount = 0;
    return true;
}

void PostProcessingBehaviour::DisableAndScheduleChecker() {
    SetEnabled(false);
    // Once disabled, the behaviour gets no more render callbacks of its own, so the checker is
    // left enabled to switch it on again.
    GetGameObject().GetOrAddComponent<PostProcessingChecker>().SetEnabled(true);
}

} // namespace PostProcessing

namespace {

// The constant exists so that Add runs during static initialisation; the shared distortion count
// and flag would otherwise carry over from one test to the next.
const bool resetRegistered = Engine::ResetRegistry::Add("PostProcessing::PostProcessingBehaviour", [] {
    PostProcessing::PostProcessingBehaviour::ResetForTests();
});

} // namespace
