/*
 * Lets a finger drag a panel along one axis, then either slides it back or asks a script function
 * to turn the page. Finger positions are taken in the parent's space, and the panel is placed at
 * its start position plus the finger's travel. The script function only receives a direction; the
 * sliding itself is done by BackToOri and GoToNext, which share a single tween.
 */
#include "ui/UIDragPage.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"
#include "kits/Tween.h"
#include "ui/UIDragAccept.h"
#include "ui/UIDragTake.h"

#include <cmath>
#include <utility>

namespace Quern::UI {

void UIDragPage::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // One lookup guards all three registrations, so repeated calls add nothing twice.
    if (R::Find("UIDragPage") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UIDragPage>("UIDragPage");
    R::AddField(type, "IsVertical", &UIDragPage::IsVertical);
    R::AddField(type, "NextPixel", &UIDragPage::NextPixel);
    R::AddField(type, "BackTime", &UIDragPage::BackTime);
    // The vector is stored as a two-number array, x first; reading a shorter array throws.
    type.fields.push_back(
        {"mStartGoPos",
         [](const Engine::Component& c, const Engine::ObjectReferenceMap&) {
             const Engine::Vector2 v = static_cast<const UIDragPage&>(c).mStartGoPos;
             return nlohmann::json::array({v.x, v.y});
         },
         [](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap&) {
             static_cast<UIDragPage&>(c).mStartGoPos = {v.at(0).get<float>(), v.at(1).get<float>()};
         }});
    R::RegisterType<UIDragTake>("UIDragTake");
    R::RegisterType<UIDragAccept>("UIDragAccept");
}

void UIDragPage::Awake() {
    // The size is taken once here and later sets how far GoToNext slides.
    const Engine::Rect r = Panel().GetRect();
    nowSize = {r.width, r.height};
    Panel().SetAnchoredPosition(mStartGoPos);
}

void UIDragPage::OnEnable() {
    KillTween();
}

void UIDragPage::OnDestroy() {
    KillTween();
}

void UIDragPage::SetNextPageFunction(Engine::LuaFunction func) {
    // The old function must be released before the new one overwrites its handle.
    ClearNextPageFunc();
    mOnNextPage = std::move(func);
}

void UIDragPage::ClearNextPageFunc() {
    if (mOnNextPage) {
        mOnNextPage.Release();
    }
}

void UIDragPage::OnBeginDrag(Engine::PointerEventData& eventData) {
    // While a slide is playing, the recorded finger start is left unchanged.
    if (durTweener && durTweener->IsPlaying()) {
        return;
    }
    if (auto p = FingerInView(eventData)) {
        mStartFingerPos = *p;
    }
}

void UIDragPage::OnDrag(Engine::PointerEventData& eventData) {
    const auto p = FingerInView(eventData);
    if (!p) {
        return;
    }
    if (IsVertical) {
        Panel().SetAnchoredPosition({mStartGoPos.x, mStartGoPos.y + p->y - mStartFingerPos.y});
    } else {
        Panel().SetAnchoredPosition({mStartGoPos.x + p->x - mStartFingerPos.x, mStartGoPos.y});
    }
}

void UIDragPage::OnEndDrag(Engine::PointerEventData& eventData) {
    const auto p = FingerInView(eventData);
    if (!p) {
        return;
    }
    const float d = AxisOf(*p) - AxisOf(mStartFingerPos);
    // With NextPixel 100, a travel of 60 slides back, while 150 calls the function with 0 and -150
    // with 1; exactly 100 already counts as a turn.
    if (std::abs(d) < static_cast<float>(NextPixel)) {
        BackToOri();
    } else if (mOnNextPage) {
        // A reference of our own: the script may replace or clear the stored one while it runs.
        const Engine::LuaFunction func(mOnNextPage.Clone());
        func.Call(d > 0 ? 0 : 1);
    }
}

void UIDragPage::BackToOri() {
    PageTween(AxisOf(Panel().AnchoredPosition()), AxisOf(mStartGoPos), BackTime);
}

void UIDragPage::GoToNext() {
    const float start = AxisOf(Panel().AnchoredPosition());
    const float size = AxisOf(nowSize);
    // The side the panel is on picks the direction: with a size of 720, a panel at 150 goes to 720
    // and one at -150 to -720.
    PageTween(start, start > 0 ? size : -size, BackTime);
}

Engine::RectTransform& UIDragPage::Panel() const {
    return Engine::RectTransform::Of(GetGameObject());
}

std::optional<Engine::Vector2> UIDragPage::FingerInView(const Engine::PointerEventData& eventData) {
    // The parent is looked up on first use and again whenever the reference is empty; without one
    // there is no position and callers do nothing.
    if (!m_ViewRect) {
        m_ViewRect = Panel().ParentRect();
    }
    const Engine::RectTransform* view = m_ViewRect.Get();
    if (view == nullptr) {
        return std::nullopt;
    }
    return Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                            eventData.PressEventCamera());
}

void UIDragPage::PageTween(float start, float end, float duration) {
    // Stops the previous slide first, or two tweens would write the position in turn.
    KillTween();
    auto tween = Kits::Tween::To(start, end, duration, [self = Engine::Ref<UIDragPage>(this)](float v) {
        // Drops the fraction towards zero, so 12.7 gives 12 and -12.7 gives -12.
        const float whole = std::trunc(v);
        self->Panel().SetAnchoredPosition(self->IsVertical ? Engine::Vector2{self->mStartGoPos.x, whole}
                                                           : Engine::Vector2{whole, self->mStartGoPos.y});
    });
    tween->SetEase(Kits::Ease::Linear).SetTarget(this);
    durTweener = tween;
}

void UIDragPage::KillTween() {
    if (durTweener) {
        durTweener->Kill();
        durTweener.reset();
    }
}

} // namespace Quern::UI
