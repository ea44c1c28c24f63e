#include "ui/UIDragTake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"
#include "ui/UIModule.h"

namespace Quern::UI {

void UIDragTake::OnBeginDrag(Engine::PointerEventData& /*eventData*/) {
    UIModule* module = UIModule::Instance.get();
    if (module == nullptr) {
        return;
    }
    module->SetDragItem(&GetGameObject());
    // SetDragItem makes no copy of an object without a UIController.
    if (Engine::GameObject* copy = module->DragItem()) {
        dragRT = &Engine::RectTransform::Of(*copy);
    }
}

void UIDragTake::OnDrag(Engine::PointerEventData& eventData) {
    SetDraggedPosition(eventData);
}

void UIDragTake::OnEndDrag(Engine::PointerEventData& /*eventData*/) {
    if (UIModule* module = UIModule::Instance.get()) {
        module->SetDragItem(nullptr);
    }
}

void UIDragTake::SetDraggedPosition(const Engine::PointerEventData& eventData) {
    Engine::RectTransform* rt = dragRT.Get();
    if (rt == nullptr) {
        return;
    }
    // When the pointer's ray yields no point, the copy stays where it was.
    if (auto world = Engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
            *rt, eventData.position, eventData.PressEventCamera())) {
        rt->GetTransform().SetPosition(*world);
    }
}

} // namespace Quern::UI
