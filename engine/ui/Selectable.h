#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ISelectHandler.h"

namespace Engine {

class Graphic;

// Base of the interactive widgets: the interactable flag (and the canvas groups above), hover, press and
// selection state.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
    // How a state change shows: only the colour tint of the target graphic is modelled.
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Interactable itself and not switched off by a canvas group above.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside; }
    bool IsPointerDown() const { return pointerDown; }
    Ref<Graphic> targetGraphic;

    // Makes this the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Fades the target graphic to the tint of the current state; at once when `instant`.
    void DoStateTransition(bool instant);
    bool IsLeft(const PointerEventData& eventData) const;

private:
    void StartColorTween(SelectionState state, bool instant);

    bool interactable = true;
    bool pointerInside = false;
    bool pointerDown = false;
    bool selected = false;
};

} // namespace Engine
