/*
 * Drives a progress shader on an image by writing the progress value and the sprite's UV rectangle
 * into its material. Awake finds the image and gives it a material with the subclass's shader when
 * its own uses another. Direct and timed changes both end in ApplyProgress, and a new change first
 * stops the running tween. Each material write is repeated on the grey twin that UIModule may
 * keep, so switching to grey shows the same value.
 */
#include "ui/UIMaterialProgressBase.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/widgets/Image.h"
#include "kits/Tween.h"
#include "ui/UIModule.h"
#include "ui/UIProgressBar.h"
#include "ui/UIProgressCircle.h"

namespace Quern::UI {

namespace {

// Takes the concrete class as a parameter so that the shared fields are registered on each
// subclass's own type entry.
template <class C> Engine::ComponentFieldRegistry::Type& RegisterProgressType(std::string_view name) {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<C>(name);
    R::AddField(type, "Progress", &C::Progress);
    R::AddField(type, "NeedMaskable", &C::NeedMaskable);
    R::AddReference(type, "relativeImage", &C::relativeImage);
    return type;
}

} // namespace

void UIMaterialProgressBase::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UIMaterialProgressBase") != nullptr) {
        return;
    }
    RegisterProgressType<UIMaterialProgressBase>("UIMaterialProgressBase");
    R::Type& bar = RegisterProgressType<UIProgressBar>("UIProgressBar");
    R::AddField(bar, "IsVertical", &UIProgressBar::IsVertical);
    R::AddField(bar, "IsReverse", &UIProgressBar::IsReverse);
    R::Type& circle = RegisterProgressType<UIProgressCircle>("UIProgressCircle");
    R::AddField(circle, "IsSymmetry", &UIProgressCircle::IsSymmetry);
}

void UIMaterialProgressBase::LookUpIds() {
    // Both ids are set together, so testing one of them is enough.
    if (ProgressID == -1) {
        ProgressID = Engine::Shader::PropertyToID("_Progress");
        UVRectId = Engine::Shader::PropertyToID("_UVRect");
    }
}

void UIMaterialProgressBase::Awake() {
    LookUpIds();
    // An image already assigned is left as it is: its material is not replaced, and neither
    // progress nor UV is pushed here.
    if (relativeImage) {
        return;
    }
    relativeImage = GetGameObject().GetComponent<Engine::Image>();
    Engine::Image* image = relativeImage.Get();
    if (image == nullptr) {
        return;
    }
    Engine::Shader* shader = GetProgressShader();
    if (shader == nullptr) {
        return;
    }
    if (image->GetMaterial().GetShader() != shader) {
        progressMaterial = std::make_shared<Engine::Material>(shader);
        image->SetMaterial(progressMaterial.get());
    }
    // The pushes come after the material swap because they write to whatever material the image
    // holds at that moment.
    SetProgress(Progress);
    UpdateImageUV();
    UpdateProgressType();
}

void UIMaterialProgressBase::OnDisable() {
    StopTween();
}

void UIMaterialProgressBase::OnDestroy() {
    StopTween();
}

void UIMaterialProgressBase::SetProgress(float progress) {
    StopTween();
    ApplyProgress(progress);
}

void UIMaterialProgressBase::SetProgressWithUVUpdate(float progress) {
    UpdateImageUV();
    SetProgress(progress);
}

void UIMaterialProgressBase::SetProgressDuration(float startValue, float endValue, float duration) {
    StopTween();
    const float from = startValue < 0 ? Progress : startValue;
    // The tween calls ApplyProgress rather than SetProgress, which would kill the tween that is
    // calling it. A start of -1 with Progress at 0.4 runs from 0.4.
    auto tween = Kits::Tween::To(
        from, endValue, duration,
        [self = Engine::Ref<UIMaterialProgressBase>(this)](float v) { self->ApplyProgress(v); });
    tween->SetEase(Kits::Ease::Linear).SetTarget(this);
    durTweener = tween;
}

void UIMaterialProgressBase::UpdateImageUV() {
    Engine::Image* image = relativeImage.Get();
    if (image == nullptr) {
        return;
    }
    LookUpIds();
    const Engine::Sprite* sprite = image->ActiveSprite();
    const std::array<float, 4> r = sprite != nullptr ? sprite->OuterUV() : defaultUV;
    // Corners become origin and size: an outer UV of 0.25, 0.5, 0.75, 1 is sent as 0.25, 0.5, 0.5,
    // 0.5.
    const Engine::Material::Vector4 uvRect{r[0], r[1], r[2] - r[0], r[3] - r[1]};
    Engine::Material& material = image->GetMaterial();
    material.SetVector(UVRectId, uvRect);
    if (Engine::Material* twin = UIModule::GetGreySwitchMaterial(&material)) {
        twin->SetVector(UVRectId, uvRect);
    }
    // A masked image draws with a modified copy of its material, so the copy has to be rebuilt to
    // pick up the new value.
    if (NeedMaskable) {
        image->SetMaterialDirty();
    }
}

void UIMaterialProgressBase::ApplyProgress(float value) {
    Progress = value;
    Engine::Image* image = relativeImage.Get();
    if (image == nullptr) {
        return;
    }
    LookUpIds();
    Engine::Material& material = image->GetMaterial();
    material.SetFloat(ProgressID, value);
    if (Engine::Material* twin = UIModule::GetGreySwitchMaterial(&material)) {
        twin->SetFloat(ProgressID, value);
    }
    if (NeedMaskable) {
        image->SetMaterialDirty();
    }
}

void UIMaterialProgressBase::StopTween() {
    // Dropping the pointer after the kill makes repeated calls, such as OnDisable followed by
    // OnDestroy, do nothing.
    if (durTweener) {
        durTweener->Kill();
        durTweener.reset();
    }
}

} // namespace Quern::UI
