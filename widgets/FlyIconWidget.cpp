/*
 * Flies a panel to a target image, scaling it so that its icon matches the target's size.
 * SaveDefaults must run first, since it caches the panel and its resting scale and position;
 * without a panel, a flight request only runs its callback. FlyIconToTarget resets the panel,
 * works out the final scale and starts one tween, which calls Step on each update and End on
 * completion. Step reads the target's place anew each time and ends the flight early if the target
 * is gone or inactive.
 */
#include "widgets/FlyIconWidget.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "kits/Tween.h"
#include "kits/TweenerOf.h"

#include <cmath>

namespace Quern::UI {

namespace {

// A rectangle's size delta expressed in the space of `into`, through the rectangle's parent.
Engine::Vector2 SizeIn(const Engine::RectTransform& rect, const Engine::Transform& into) {
    // Two opposite corners are converted and subtracted, which cancels the parent's offset and
    // leaves only its scale and rotation. A 100 by 50 delta under a parent scaled by 2 measures
    // 200 by 100 in an unscaled space. The absolute value covers mirrored axes.
    const Engine::Vector2 s = rect.SizeDelta();
    const Engine::Transform* parent = rect.GetTransform().Parent();
    if (parent == nullptr) {
        return s;
    }
    const Engine::Vector3 a = into.InverseTransformPoint(parent->TransformPoint({0, 0, 0}));
    const Engine::Vector3 b = into.InverseTransformPoint(parent->TransformPoint({s.x, s.y, 0}));
    return {std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

} // namespace

// Call this while the panel is at rest: its current placement becomes the start of every flight
// and what a reset restores.
void FlyIconWidget::SaveDefaults() {
    panel = &Engine::RectTransform::Of(GetGameObject());
    origPanelScale = targetPanelScale = GetTransform().LocalScale();
    origPanelPosition = GetTransform().LocalPosition();
}

void FlyIconWidget::ResetIconFly() {
    Target = nullptr;
    Engine::RectTransform* p = panel.Get();
    if (p == nullptr) {
        return;
    }
    // The callback of an interrupted flight is dropped without being called. It is cleared before
    // the tween is killed, so it stays silent even if the kill runs End, and the placement is
    // restored last so that no final tween step can overwrite it.
    flyCallback = nullptr;
    isAborted = false;
    if (auto tween = std::exchange(flyTweener, nullptr)) {
        tween->Kill(true);
    }
    p->GetTransform().SetLocalScale(origPanelScale);
    p->GetTransform().SetLocalPosition(origPanelPosition);
}

void FlyIconWidget::FlyIconToTarget(Engine::Image* target, float duration, Callback callback) {
    ResetIconFly();
    Engine::RectTransform* p = panel.Get();
    if (target == nullptr || p == nullptr) {
        if (callback) {
            callback();
        }
        return;
    }
    Target = target;
    flyCallback = std::move(callback);
    // Anything under 0.1, including zero and negative values, becomes one second: 0.05 gives 1,
    // while 0.3 stays. The result is kept in FlyTime, which the overload without arguments uses
    // again.
    FlyTime = duration < 0.1f ? 1 : duration;
    needUpdateScale = false;
    if (Engine::Image* icon = Icon.Get()) {
        // Both sizes are measured in the panel's space, after the reset has restored its resting
        // scale. An icon 50 wide and a target 100 wide double the x scale. If any size is zero,
        // the resting scale is kept, which avoids a division by zero.
        const Engine::Vector2 iconSize = SizeIn(icon->GetRectTransform(), p->GetTransform());
        const Engine::Vector2 targetSize = SizeIn(target->GetRectTransform(), p->GetTransform());
        targetPanelScale = origPanelScale;
        if (iconSize.x > 0 && iconSize.y > 0 && targetSize.x > 0 && targetSize.y > 0) {
            targetPanelScale.x = targetSize.x / iconSize.x * origPanelScale.x;
            targetPanelScale.y = targetSize.y / iconSize.y * origPanelScale.y;
        }
        needUpdateScale = std::abs(targetPanelScale.x - origPanelScale.x) > 0.01f ||
                          std::abs(targetPanelScale.y - origPanelScale.y) > 0.01f;
    }
    Engine::Ref<FlyIconWidget> self(this);
    auto tween = Kits::Tween::To(0, 1, FlyTime, [self](float t) {
        if (FlyIconWidget* w = self.Get()) {
            w->Step(t);
        }
    });
    // The whole flight therefore takes 0.1 seconds longer than FlyTime.
    tween->SetDelay(0.1f);
    tween->SetTarget(this);
    tween->OnComplete([self] {
        if (FlyIconWidget* w = self.Get()) {
            w->End();
        }
    });
    flyTweener = tween;
}

void FlyIconWidget::FlyIconToTarget() {
    // The target is read into the argument before the call, so it survives the reset that clears
    // Target.
    FlyIconToTarget(Target.Get(), FlyTime, nullptr);
}

void FlyIconWidget::Step(float t) {
    Engine::Image* target = Target.Get();
    if (target == nullptr || !target->GetGameObject().ActiveInHierarchy()) {
        isAborted = true;
        End();
        return;
    }
    Engine::Transform& t0 = panel.Get()->GetTransform();
    if (needUpdateScale) {
        t0.SetLocalScale(origPanelScale + (targetPanelScale - origPanelScale) * t);
    }
    // The centre is taken from the rectangle and not the pivot: with x at -50 and a width of 100
    // it lies at 0. It goes through world space into the parent's space, because SetLocalPosition
    // works there.
    const Engine::Rect r = target->GetRectTransform().GetRect();
    Engine::Vector3 centre =
        target->GetTransform().TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    if (const Engine::Transform* parent = t0.Parent()) {
        centre = parent->InverseTransformPoint(centre);
    }
    // x is linear and y quadratic, so at t = 0.5 the panel has covered half the way across but a
    // quarter of the way up or down. z keeps its resting value.
    t0.SetLocalPosition({origPanelPosition.x + (centre.x - origPanelPosition.x) * t,
                         origPanelPosition.y + (centre.y - origPanelPosition.y) * t * t,
                         origPanelPosition.z});
}

void FlyIconWidget::End() {
    // Both members are emptied before their values are used, so if End is entered again the same
    // callback doesn't run twice.
    if (auto callback = std::exchange(flyCallback, nullptr)) {
        callback();
    }
    if (auto tween = std::exchange(flyTweener, nullptr)) {
        tween->Kill(true);
    }
}

void FlyIconWidget::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<FlyIconWidget>("FlyIconWidget");
    // Fields are added only to an empty list, so registering again creates no duplicates.
    if (type.fields.empty()) {
        R::AddReference(type, "Icon", &FlyIconWidget::Icon);
        R::AddField(type, "FlyTime", &FlyIconWidget::FlyTime);
    }
}

} // namespace Quern::UI
