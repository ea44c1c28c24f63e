/*
 * Runs a drag from pick-up to release. OnBeginDrag records the item and its cell in statics shared
 * by all items, lifts the item onto its canvas and raises the start event; OnDrag moves it with
 * the pointer; OnEndDrag returns it if no cell took it, raises the end event and clears the
 * statics. A cell's OnDrop sets draggedItem to null, which is how OnEndDrag tells a placed item
 * from one to return.
 */
#include "widgets/DragAndDropItem.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResetRegistry.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Image.h"
#include "foundation/EngineUtils.h"
#include "widgets/DragAndDropCell.h"

namespace Quern::UI {

void DragAndDropItem::Start() {
    // Without a canvas above it, the item is dragged while still parented to its cell.
    if (auto* canvas = EngineUtils::GetComponentInParent<Engine::Canvas>(GetGameObject(), true, true)) {
        canvasTrans = &canvas->GetTransform();
    }
}

Engine::Canvas* DragAndDropItem::SortingSetterCanvas() {
    if (!sortingSetterCanvas) {
        // A canvas already on the object is reused and gets no raycaster from here; only its
        // overrideSorting is switched on.
        Engine::Canvas* canvas = GetGameObject().GetComponent<Engine::Canvas>();
        if (canvas == nullptr) {
            canvas = &GetGameObject().AddComponent<Engine::Canvas>();
            GetGameObject().AddComponent<Engine::GraphicRaycaster>();
        }
        canvas->overrideSorting = true;
        sortingSetterCanvas = canvas;
    }
    return sortingSetterCanvas.Get();
}

void DragAndDropItem::SetSortingOrder(int order) {
    if (Engine::Canvas* canvas = SortingSetterCanvas()) {
        canvas->SetSortingOrder(order);
    }
}

void DragAndDropItem::MakeRaycast(bool condition) {
    if (auto* image = GetGameObject().GetComponent<Engine::Image>()) {
        image->raycastTarget = condition;
    }
}

void DragAndDropItem::MakeVisible(bool condition) {
    if (auto* image = GetGameObject().GetComponent<Engine::Image>()) {
        image->SetEnabled(condition);
    }
}

void DragAndDropItem::OnBeginDrag(Engine::PointerEventData&) {
    // The search walks up the parents, so it must come before the item is moved to the canvas.
    sourceCell = EngineUtils::GetComponentInParent<DragAndDropCell>(GetGameObject(), true, true);
    draggedItem = this;
    draggedItemRectTrans = GetGameObject().GetComponent<Engine::RectTransform>();
    // The item turns off its own raycast because, once lifted out, its cell's GetItem no longer
    // finds it. Left on, its image would cover the cell meant to receive the drop.
    MakeRaycast(false);
    if (Engine::Transform* canvas = canvasTrans.Get()) {
        GetTransform().SetParent(canvas, true);
        GetTransform().SetAsLastSibling();
    }
    OnItemDragStartEvent.Invoke(this);
}

void DragAndDropItem::OnDrag(Engine::PointerEventData& eventData) {
    DragAndDropItem* item = draggedItem.Get();
    Engine::RectTransform* rect = draggedItemRectTrans.Get();
    if (item == nullptr || rect == nullptr) {
        return;
    }
    // When the pointer gives no point on the rectangle's plane, the item keeps its last position.
    if (auto world = Engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
            *rect, eventData.position, eventData.PressEventCamera())) {
        item->GetTransform().SetPosition(*world);
    }
}

void DragAndDropItem::OnEndDrag(Engine::PointerEventData&) {
    // Null here means a cell has already placed the item. Otherwise it goes back to its source
    // cell, or, without one, to the origin of its current parent.
    if (DragAndDropItem* item = draggedItem.Get()) {
        if (DragAndDropCell* cell = sourceCell.Get()) {
            item->GetTransform().SetParent(&cell->GetTransform(), false);
        }
        item->GetTransform().SetLocalPosition({0, 0, 0});
        item->GetTransform().SetLocalScale({1, 1, 1});
        MakeRaycast(true);
    }
    // Raised before the statics are cleared, so listeners can still read sourceCell; draggedItem
    // is already null if a cell took the item.
    OnItemDragEndEvent.Invoke(this);
    draggedItemRectTrans = nullptr;
    draggedItem = nullptr;
    sourceCell = nullptr;
}

void DragAndDropItem::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<DragAndDropItem>("DragAndDropItem");
}

} // namespace Quern::UI

namespace {

// The statics belong to no component and outlive them all, so the reset callback drops leftover
// references and listeners.
const bool resetRegistered = Engine::ResetRegistry::Add("Quern::UI::DragAndDropItem", [] {
    Quern::UI::DragAndDropItem::draggedItem = nullptr;
    Quern::UI::DragAndDropItem::sourceCell = nullptr;
    Quern::UI::DragAndDropItem::OnItemDragStartEvent.Clear();
    Quern::UI::DragAndDropItem::OnItemDragEndEvent.Clear();
});

} // namespace
