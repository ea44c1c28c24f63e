#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/widgets/ScrollRect.h"

// Snaps a scroll view to the item nearest its start edge after each drag.
class ScrollRectCorrector : public Engine::Behaviour, public Engine::IEndDragHandler {
public:
    std::string_view TypeName() const override { return "ScrollRectCorrector"; }

    Engine::Ref<Engine::GameObject> content;
    Engine::Ref<Engine::ScrollRect> scorllRect;
    Engine::Ref<Engine::LayoutGroup> layoutGroup;
    Engine::Ref<Engine::RectTransform> contentRectTf;
    float formalValue = 0;  // the last snap target
    float currentValue = 0; // the content position read at the last drag end
    float halfItemLength = 0;

    void OnEndDrag(Engine::PointerEventData& eventData) override;

    // Registers the template type; safe to call more than once.
    static void RegisterFields();

protected:
    void Awake() override;

private:
    // Tweens the content so that the first item whose middle is past the start edge starts there.
    void Snap(int axis);
};
