/*
 * Drives the main camera's depth of field from the camera's distance to its follow target.
 * OnEnable finds the sibling orbit and follow components, switches the effect on and records its
 * current settings as the baseline. Update then measures the distance, has SettingsAt blend the
 * near, far and baseline settings, and writes the result to the effect's model.
 */
#include "camera/CamDoFTracker.h"

#include "camera/BrixCameraManager.h"
#include "camera/CameraController.h"
#include "camera/FreeForm.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "render/postfx/PostProcessingBehaviour.h"

#include <cmath>

namespace Varlow {

namespace {

using Settings = PostProcessing::DepthOfFieldModel::Settings;

// Blends the three driven values only; whatever else the settings hold is carried over from a. At
// t = 0 the result is a, at t = 1 the given values.
Settings Lerp(Settings a, float fd, float apt, float fl, float t) {
    a.focusDistance += (fd - a.focusDistance) * t;
    a.aperture += (apt - a.aperture) * t;
    a.focalLength += (fl - a.focalLength) * t;
    return a;
}

// Null when the behaviour has no depth of field component or the component has no model yet, so
// callers must check.
PostProcessing::DepthOfFieldModel* ModelOf(PostProcessing::PostProcessingBehaviour& pp) {
    auto* dof = pp.GetEffectComponent<PostProcessing::DepthOfFieldComponent>();
    return dof != nullptr && dof->GetModel() != nullptr ? &dof->model() : nullptr;
}

} // namespace

void CamDoFTracker::OnEnable() {
    orbit = GetGameObject().GetComponent<FreeForm>();
    follow = GetGameObject().GetComponent<CameraController>();
    if (!orbit || !follow) {
        return;
    }
    pp = BrixFramework::BrixCameraManager::ensurePostFX(true);
    if (!pp) {
        return;
    }
    pp->SetEnabled(true);
    PostProcessing::DepthOfFieldModel* model = ModelOf(*pp);
    if (model == nullptr) {
        return;
    }
    if (!model->enabled()) {
        model->set_enabled(true);
    }
    // Taken before Update writes to the model, because SettingsAt uses these values as its
    // far-away limit.
    beginSet = model->settings();
    pp->GetEffectComponent<PostProcessing::DepthOfFieldComponent>()->CancelFading();
    model->set_enabled(true);
}

Settings CamDoFTracker::SettingsAt(float d, float minDistance, float maxDistance) const {
    Settings min = beginSet;
    min.focusDistance = MinDistFocusDistance;
    min.aperture = MinDistAperture;
    min.focalLength = MinDistFocalLength;
    if (d > maxDistance) {
        // k is 1 at maxDistance and decays towards 0, so the far settings give way to the baseline
        // without a jump. With maxDistance 10 and d = 20, k is exp(-1), about 0.37.
        const float k = std::exp(-(d - maxDistance) / 10);
        return Lerp(beginSet, MaxDistFocusDistance, MaxDistAperture, MaxDistFocalLength, k);
    }
    if (d >= minDistance) {
        // For a range of 2 to 10 and d = 6, t is 0.5, and the default fields give a focus distance
        // of 3 and an aperture of 2.5.
        const float t = (d - minDistance) / (maxDistance - minDistance);
        return Lerp(min, MaxDistFocusDistance, MaxDistAperture, MaxDistFocalLength, t);
    }
    return min;
}

void CamDoFTracker::Update() {
    const FreeForm* o = orbit.Get();
    const CameraController* f = follow.Get();
    // An empty or inverted orbit range is skipped, which also keeps SettingsAt from dividing by
    // zero.
    if (o == nullptr || f == nullptr || o->MaxDistance <= o->MinDistance || !f->target) {
        return;
    }
    // Asked for again on each update instead of using the stored reference, so the settings go to
    // the current main camera's behaviour.
    PostProcessing::PostProcessingBehaviour* b = BrixFramework::BrixCameraManager::ensurePostFX(false);
    PostProcessing::DepthOfFieldModel* model = b != nullptr && b->IsEnabled() ? ModelOf(*b) : nullptr;
    if (model == nullptr || !model->enabled()) {
        return;
    }
    const float d = Engine::Vector3::Distance(GetTransform().Position(), f->target->Position());
    curSet = SettingsAt(d, o->MinDistance, o->MaxDistance);
    model->set_settings(curSet);
}

} // namespace Varlow
