/*
 * Starts tweens on the component's own object. Rotate, MoveToX and Scale start one and keep no
 * handle to it. MoveToXSetActive and UIMoveToX each remember their last tween, the first to ignore
 * calls while it plays, the second to replace it.
 */
#include "ui/TweenInf.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/RectTransform.h"
#include "kits/Tween.h"

#include <array>

namespace BrixFramework {

namespace {

// The position in this table is the mode number that Scale takes.
constexpr std::array<Kits::Ease, 3> kScaleEases{Kits::Ease::Linear, Kits::Ease::OutCirc,
                                                Kits::Ease::InOutBounce};

} // namespace

void TweenInf::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("TweenInf") == nullptr) {
        R::RegisterType<TweenInf>("TweenInf");
    }
}

void TweenInf::Rotate(float degree, float duration) {
    Kits::Tween::Rotate(GetTransform(), {0, 0, degree}, duration)->SetEase(Kits::Ease::OutCubic);
}

void TweenInf::MoveToX(float x, float duration) {
    Kits::Tween::LocalMoveAxis(GetTransform(), 0, x, duration)->SetEase(Kits::Ease::OutCubic);
}

void TweenInf::MoveToXSetActive(float x, float duration, bool activeWhenEnd) {
    // A finished sequence plays no more steps: the next move gets a fresh one.
    if (seq && seq->IsPlaying()) {
        return;
    }
    seq = Kits::Tween::NewSequence();
    seq->SetTarget(&GetGameObject());
    // Placed after the playing check, so an ignored call does not show the object either.
    if (activeWhenEnd) {
        GetGameObject().SetActive(true);
    }
    auto move = Kits::Tween::LocalMoveAxis(GetTransform(), 0, x, duration);
    move->SetEase(Kits::Ease::OutCubic);
    seq->Append(move);
    if (!activeWhenEnd) {
        // The callback runs after the move, when the object may be gone, so it captures a
        // reference it can test instead of this.
        Engine::Ref<Engine::GameObject> go(&GetGameObject());
        seq->AppendCallback([go] {
            if (go) {
                go->SetActive(false);
            }
        });
    }
}

void TweenInf::Scale(float scaleRate, float duration, int mode) {
    // Checked before the table is indexed: only 0 to 2 pass.
    if (mode < 0 || mode >= static_cast<int>(kScaleEases.size())) {
        return;
    }
    Kits::Tween::Scale(GetTransform(), {scaleRate, scaleRate, scaleRate}, duration)
        ->SetEase(kScaleEases[mode]);
}

void TweenInf::UIMoveToX(float targetX, float duration) {
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // The y and z read here become part of the target, so the tween ends at the height and depth
    // the object had at the call.
    const Engine::Vector3 at = rect->AnchoredPosition3D();
    if (flySeq && flySeq->IsPlaying()) {
        flySeq->Kill();
    }
    flySeq = Kits::Tween::AnchorPos3D(*rect, {targetX, at.y, at.z}, duration);
    flySeq->Restart(true);
}

} // namespace BrixFramework
