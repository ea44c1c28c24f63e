/*
 * Tracks hover, press and selection flags from events and shows the state they add up to as a
 * tint, a sprite or an animator trigger. The event handlers change a flag and then call
 * DoStateTransition, which works the state out afresh, so no state is stored. Enabled objects also
 * enter a list shared by the whole program, which FindSelectable searches when a move event asks
 * for a neighbour. The event system holds the actual selection, and this code learns of it through
 * OnSelect and OnDeselect.
 */
#include "engine/ui/widgets/Selectable.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Quaternion.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// OnEnable and OnDisable maintain this list, and AllSelectables drops entries that have since gone
// or become inactive.
std::vector<Ref<Selectable>> selectables; // in the order they were enabled

// The point on the rectangle's edge (local space) where a ray from its centre along `dir` leaves it.
Vector3 PointOnRectEdge(const RectTransform* rect, Vector2 dir) {
    if (rect == nullptr) {
        return {};
    }
    // Scaling the larger component to 1 puts the point on the edge once it is multiplied by half
    // the size. On a 100 by 40 rectangle, (0.6, 0.8) becomes (0.75, 1) and lands at (37.5, 20)
    // from the centre. A zero direction yields the centre itself.
    if (float m = std::max(std::abs(dir.x), std::abs(dir.y)); m > 0) {
        dir = dir * (1 / m);
    }
    Rect r = rect->GetRect();
    return (r.Center() + Vector2::Scale(r.Size(), dir * 0.5f)).ToVector3();
}

// The centre of a selectable's rectangle in world space.
Vector3 WorldCenter(const Selectable& s) {
    // Objects without a rectangle are measured from their transform's origin.
    const auto* rect = s.GetGameObject().GetComponent<RectTransform>();
    return s.GetTransform().TransformPoint(rect != nullptr ? rect->GetRect().Center().ToVector3()
                                                           : Vector3{});
}

} // namespace

// Cleans the shared list before copying it, so a call can shrink the list. The result is a
// snapshot of plain pointers that does not keep the objects alive, so use it at once and do not
// store it.
std::vector<Selectable*> Selectable::AllSelectables() {
    std::erase_if(selectables, [](const Ref<Selectable>& s) { return !s || !s->IsActiveAndEnabled(); });
    std::vector<Selectable*> all;
    for (const Ref<Selectable>& s : selectables) {
        all.push_back(s.Get());
    }
    return all;
}

// Walks from this object up to the root, and the first enabled group that is not interactable
// decides against it. A group with ignoreParentGroups ends the walk with true, so a blocked group
// further up no longer counts. Groups on this same object take part too.
bool Selectable::IsInteractable() const {
    if (!interactable) {
        return false;
    }
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) {
                continue;
            }
            if (!g->interactable) {
                return false;
            }
            if (g->ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

// The order of the tests is the priority: disabled beats pressed, pressed beats selected, and
// selected beats hover. A selected widget under the pointer therefore reports Selected, not
// Highlighted.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (pointerDown) {
        return SelectionState::Pressed;
    }
    if (selected) {
        return SelectionState::Selected;
    }
    return pointerInside ? SelectionState::Highlighted : SelectionState::Normal;
}

void Selectable::SetInteractable(bool value) {
    if (interactable != value) {
        interactable = value;
        DoStateTransition(false);
    }
}

Image* Selectable::GetImage() const {
    return dynamic_cast<Image*>(targetGraphic.Get());
}

// Flags may change while the object is inactive without any visible effect; OnEnable calls this
// again to show what they add up to by then.
void Selectable::DoStateTransition(bool instant) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    SelectionState state = CurrentSelectionState();
    switch (transition) {
    case Transition::ColorTint:
        StartColorTween(state, instant);
        break;
    case Transition::SpriteSwap: {
        // Indexed by the numeric value of SelectionState, so the order here must follow that enum.
        // The normal state has no sprite of its own, and its null removes the override from the
        // image.
        const Ref<Sprite>* sprites[] = {nullptr, &spriteState.highlightedSprite, &spriteState.pressedSprite,
                                        &spriteState.selectedSprite, &spriteState.disabledSprite};
        const Ref<Sprite>* sprite = sprites[static_cast<int>(state)];
        DoSpriteSwap(sprite != nullptr ? sprite->Get() : nullptr);
        break;
    }
    case Transition::Animation: {
        // This table depends on the enum's order as well, with the normal trigger at index 0.
        const std::string* triggers[] = {
            &animationTriggers.normalTrigger, &animationTriggers.highlightedTrigger,
            &animationTriggers.pressedTrigger, &animationTriggers.selectedTrigger,
            &animationTriggers.disabledTrigger};
        TriggerAnimation(*triggers[static_cast<int>(state)]);
        break;
    }
    case Transition::None:
        break;
    }
}

void Selectable::StartColorTween(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint || !targetGraphic) {
        return;
    }
    Color tint = colors.normalColor;
    switch (state) {
    case SelectionState::Highlighted:
        tint = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        tint = colors.pressedColor;
        break;
    case SelectionState::Selected:
        tint = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        tint = colors.disabledColor;
        break;
    case SelectionState::Normal:
        break;
    }
    // The multiplier scales alpha along with the colour channels: with 2, a tint of 0.25 at alpha
    // 0.5 becomes 0.5 at alpha 1.
    const float m = colors.colorMultiplier;
    targetGraphic->CrossFadeColor({tint.r * m, tint.g * m, tint.b * m, tint.a * m},
                                  instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::DoSpriteSwap(Sprite* sprite) {
    // A target graphic that is missing or is not an image makes the swap do nothing.
    if (Image* image = GetImage()) {
        image->SetOverrideSprite(sprite);
    }
}

// Clears all five triggers before setting the wanted one, so that a trigger still waiting from an
// earlier state cannot fire after it. An empty name returns before anything is cleared.
void Selectable::TriggerAnimation(const std::string& trigger) {
    auto* animator = GetGameObject().GetComponent<Animator>();
    if (animator == nullptr || !animator->IsActiveAndEnabled() || trigger.empty()) {
        return;
    }
    for (const std::string* t : {&animationTriggers.normalTrigger, &animationTriggers.highlightedTrigger,
                                 &animationTriggers.pressedTrigger, &animationTriggers.selectedTrigger,
                                 &animationTriggers.disabledTrigger}) {
        animator->ResetTrigger(*t);
    }
    animator->SetTrigger(trigger);
}

// Calls the helpers directly because DoStateTransition would skip an inactive object, and would
// show the current state where the normal one is wanted.
void Selectable::InstantClearState() {
    switch (transition) {
    case Transition::ColorTint:
        StartColorTween(SelectionState::Normal, true);
        break;
    case Transition::SpriteSwap:
        DoSpriteSwap(nullptr);
        break;
    case Transition::Animation:
        TriggerAnimation(animationTriggers.normalTrigger);
        break;
    case Transition::None:
        break;
    }
}

bool Selectable::IsLeft(const PointerEventData& eventData) const {
    return eventData.button == PointerEventData::InputButton::Left;
}

void Selectable::Select() {
    // Leaves the selection alone while the event system is already changing it, so a select
    // handler cannot start a second change inside the first.
    if (EventSystem* es = EventSystem::Current(); es != nullptr && !es->AlreadySelecting()) {
        es->SetSelectedGameObject(&GetGameObject());
    }
}

// Starts at the edge point facing the direction and scores the centre of each candidate. The
// direction is made unit length first, so the score equals the cosine of the angle divided by the
// distance. Returns null when nothing lies ahead.
Selectable* Selectable::FindSelectable(Vector3 dir) const {
    if (float length = dir.Magnitude(); length > 0) {
        dir = dir / length;
    }
    // The edge point is found in local space, so the world direction has to be turned back by the
    // object's rotation first.
    Vector3 localDir = Quaternion::Inverse(GetTransform().Rotation()) * dir;
    Vector3 from = GetTransform().TransformPoint(
        PointOnRectEdge(GetGameObject().GetComponent<RectTransform>(), {localDir.x, localDir.y}));
    float bestScore = -std::numeric_limits<float>::infinity();
    Selectable* best = nullptr;
    for (Selectable* s : AllSelectables()) {
        if (s == this || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None) {
            continue;
        }
        Vector3 toCenter = WorldCenter(*s) - from;
        float ahead = Vector3::Dot(dir, toCenter);
        // Drops candidates behind or exactly sideways, and also one whose centre is at the start
        // point, which would make the division below 0 / 0.
        if (ahead <= 0) {
            continue;
        }
        // Ahead distance over squared distance: favours targets straight ahead, then near ones.
        float score = ahead / Vector3::Dot(toCenter, toCenter);
        // With direction (1, 0), a centre at (50, 0) scores 50 / 2500 = 0.02, while (100, 0) and
        // (50, 50) both score 0.01. On a tie the one enabled earlier stays, because the comparison
        // is strict.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

Selectable* Selectable::FindSelectableOn(Ref<Selectable> Navigation::*target, Navigation::Mode axis,
                                         Vector3 localDir) const {
    // Explicit mode never falls back to a search: an empty target means no move in that direction.
    if (navigation.mode == Navigation::Mode::Explicit) {
        return (navigation.*target).Get();
    }
    // Modes are tested as bits, so a horizontal mode answers left and right but gives null for up
    // and down.
    if ((static_cast<int>(navigation.mode) & static_cast<int>(axis)) != 0) {
        return FindSelectable(GetTransform().Rotation() * localDir);
    }
    return nullptr;
}

Selectable* Selectable::FindSelectableOnLeft() const {
    return FindSelectableOn(&Navigation::selectOnLeft, Navigation::Mode::Horizontal, {-1, 0, 0});
}

Selectable* Selectable::FindSelectableOnRight() const {
    return FindSelectableOn(&Navigation::selectOnRight, Navigation::Mode::Horizontal, {1, 0, 0});
}

Selectable* Selectable::FindSelectableOnUp() const {
    return FindSelectableOn(&Navigation::selectOnUp, Navigation::Mode::Vertical, {0, 1, 0});
}

Selectable* Selectable::FindSelectableOnDown() const {
    return FindSelectableOn(&Navigation::selectOnDown, Navigation::Mode::Vertical, {0, -1, 0});
}

void Selectable::OnMove(AxisEventData& eventData) {
    Selectable* next = nullptr;
    switch (eventData.moveDir) {
    case MoveDirection::Left:
        next = FindSelectableOnLeft();
        break;
    case MoveDirection::Right:
        next = FindSelectableOnRight();
        break;
    case MoveDirection::Up:
        next = FindSelectableOnUp();
        break;
    case MoveDirection::Down:
        next = FindSelectableOnDown();
        break;
    case MoveDirection::None:
        break;
    }
    // An explicit target can be inactive, since it does not come from the filtered list; the
    // selection then stays where it is.
    if (next == nullptr || !next->IsActiveAndEnabled()) {
        return;
    }
    if (EventSystem* es = EventSystem::Current()) {
        es->SetSelectedGameObject(&next->GetGameObject(), &eventData);
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (!IsLeft(eventData)) {
        return;
    }
    // Only an interactable widget takes the selection, but the press is recorded either way.
    // CurrentSelectionState still reports Disabled until the widget becomes interactable.
    if (IsInteractable()) {
        Select();
    }
    pointerDown = true;
    DoStateTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Releasing another button does not end a left press.
    if (IsLeft(eventData)) {
        pointerDown = false;
    }
    DoStateTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    DoStateTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    DoStateTransition(false);
}

void Selectable::OnSelect(PointerEventData&) {
    selected = true;
    DoStateTransition(false);
}

void Selectable::OnDeselect(PointerEventData&) {
    selected = false;
    DoStateTransition(false);
}

void Selectable::OnEnable() {
    // Erasing first keeps a single entry per object and moves a re-enabled one to the end of the
    // order.
    std::erase(selectables, Ref<Selectable>(this));
    selectables.emplace_back(this);
    DoStateTransition(true);
}

void Selectable::OnDisable() {
    std::erase(selectables, Ref<Selectable>(this));
    // Hover and press are forgotten here, so the widget does not come back highlighted or pressed
    // when enabled again. The selected flag is left to OnSelect and OnDeselect.
    pointerInside = false;
    pointerDown = false;
    InstantClearState();
}

} // namespace Engine
