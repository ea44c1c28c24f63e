#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/ui/events/IDeselectHandler.h"
#include "engine/ui/events/IMoveHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/ISelectHandler.h"
#include "engine/ui/widgets/AnimationTriggers.h"
#include "engine/ui/widgets/ColorBlock.h"
#include "engine/ui/widgets/Navigation.h"
#include "engine/ui/widgets/SpriteState.h"

#include <string_view>
#include <vector>

namespace Engine {

class Graphic;
class Image;

// Base of the interactive widgets: the interactable flag (and the canvas groups above), hover, press and
// selection state, how a state shows (tint, sprite or animator trigger), and keyboard navigation.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };

    // Every active and enabled selectable, in the order they were enabled.
    static std::vector<Selectable*> AllSelectables();

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    AnimationTriggers animationTriggers;
    Navigation navigation;
    // Interactable itself and not switched off by a canvas group above.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside; }
    bool IsPointerDown() const { return pointerDown; }
    Ref<Graphic> targetGraphic;
    // The target graphic when it is an image, or null.
    Image* GetImage() const;

    // Makes this the event system's selected object.
    void Select();

    // The selectable the selection moves to in each direction, or null.
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    // The nearest interactable, navigable selectable whose centre lies ahead in `dir` (world space) from
    // the point where `dir` leaves this rectangle, preferring small angles over small distances.
    Selectable* FindSelectable(Vector3 dir) const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Shows the current state: fades the tint (at once when `instant`), swaps the sprite or sets the
    // state's trigger.
    void DoStateTransition(bool instant);
    bool IsLeft(const PointerEventData& eventData) const;

private:
    // The explicit target, or the nearest along the object's own `localDir` when the mode allows `axis`.
    Selectable* FindSelectableOn(Ref<Selectable> Navigation::*target, Navigation::Mode axis,
                                 Vector3 localDir) const;
    void StartColorTween(SelectionState state, bool instant);
    void DoSpriteSwap(Sprite* sprite);
    void TriggerAnimation(const std::string& trigger);
    // Back to the look of the normal state, as when switched off.
    void InstantClearState();

    bool interactable = true;
    bool pointerInside = false;
    bool pointerDown = false;
    bool selected = false;
};

} // namespace Engine
