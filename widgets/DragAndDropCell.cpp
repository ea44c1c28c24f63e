/*
 * Implements the receiving end of a drag: a cell looks up its item among its children, takes in
 * what is dropped on it and sends its resident to the cell the drag came from. The drag itself
 * lives in statics of DragAndDropItem, which the pointer handlers here read. OnDrop clears
 * draggedItem once it has placed the item, and a later OnEndDrag takes that as the sign that
 * nothing has to be returned.
 */
#include "widgets/DragAndDropCell.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "render/effects/LazyEffectPlayer.h"
#include "ui/UIModule.h"
#include "widgets/DragAndDropItem.h"

namespace Quern::UI {

// While any item is dragged, the item resting in this cell stops catching raycasts, so the pointer
// can reach the cell under it. The listeners hold a Ref instead of a bare this, so a call after
// the cell is gone does nothing.
void DragAndDropCell::OnEnable() {
    Engine::Ref<DragAndDropCell> self(this);
    const auto raycast = [self](bool on) {
        if (DragAndDropCell* cell = self.Get()) {
            if (DragAndDropItem* item = cell->GetItem()) {
                item->MakeRaycast(on);
            }
        }
    };
    startListener =
        DragAndDropItem::OnItemDragStartEvent.Add([raycast](DragAndDropItem*) { raycast(false); });
    endListener = DragAndDropItem::OnItemDragEndEvent.Add([raycast](DragAndDropItem*) { raycast(true); });
}

void DragAndDropCell::OnDisable() {
    DragAndDropItem::OnItemDragStartEvent.Remove(startListener);
    DragAndDropItem::OnItemDragEndEvent.Remove(endListener);
}

DragAndDropItem* DragAndDropCell::GetItem() const {
    for (DragAndDropItem* item : GetGameObject().GetComponentsInChildren<DragAndDropItem>()) {
        if (item->IsActiveAndEnabled()) {
            return item;
        }
    }
    return nullptr;
}

void DragAndDropCell::RemoveItem() {
    for (DragAndDropItem* item : GetGameObject().GetComponentsInChildren<DragAndDropItem>()) {
        // The item being dragged may still sit in its source cell (no canvas lifted it): it is moving, not
        // being replaced.
        if (item != DragAndDropItem::draggedItem.Get()) {
            Engine::Object::Destroy(&item->GetGameObject());
        }
    }
}

// RemoveItem runs first, so null simply empties the cell. It also means an item already in this
// cell must not be passed in unless it is the dragged one, because it would be destroyed before
// being placed.
void DragAndDropCell::PlaceItem(Engine::GameObject* itemObj) {
    RemoveItem();
    if (itemObj == nullptr) {
        return;
    }
    itemObj->GetTransform().SetParent(&GetTransform(), false);
    itemObj->GetTransform().SetLocalPosition({0, 0, 0});
    if (auto* item = itemObj->GetComponent<DragAndDropItem>()) {
        item->MakeRaycast(true);
    }
}

void DragAndDropCell::SwapItems(DragAndDropCell* firstCell, DragAndDropCell* secondCell) {
    if (firstCell == nullptr || secondCell == nullptr) {
        return;
    }
    // Both items are looked up before either moves; otherwise the second lookup could return the
    // item just moved in. An empty side is fine: the other item then just changes cells, and
    // nothing is destroyed.
    DragAndDropItem* first = firstCell->GetItem();
    DragAndDropItem* second = secondCell->GetItem();
    if (first != nullptr) {
        first->GetTransform().SetParent(&secondCell->GetTransform(), false);
        first->GetTransform().SetLocalPosition({0, 0, 0});
    }
    if (second != nullptr) {
        second->GetTransform().SetParent(&firstCell->GetTransform(), false);
        second->GetTransform().SetLocalPosition({0, 0, 0});
    }
}

void DragAndDropCell::OnDrop(Engine::PointerEventData&) {
    DragAndDropItem* dragged = DragAndDropItem::draggedItem.Get();
    DragAndDropCell* source = DragAndDropItem::sourceCell.Get();
    // A drop on the source cell is left alone: draggedItem stays set, so OnEndDrag puts the item
    // back.
    if (dragged != nullptr && source != this) {
        if (DragAndDropItem* resident = GetItem(); resident != nullptr && resident != dragged) {
            if (source != nullptr) {
                // The resident has to leave before PlaceItem below, whose RemoveItem destroys what
                // is still here. With no source cell the resident stays and is destroyed.
                source->PlaceItem(&resident->GetGameObject());
            }
        }
        PlaceItem(&dragged->GetGameObject());
        // OnEndDrag skips its own scale reset once draggedItem is null, so it is done here.
        dragged->GetTransform().SetLocalScale({1, 1, 1});
        DragAndDropItem::draggedItem = nullptr;
    }
    StopEffect();
}

void DragAndDropCell::OnPointerEnter(Engine::PointerEventData&) {
    if (DragAndDropItem::draggedItem && !SelectedEffect.empty()) {
        effPlayer = UIModule::PlayUIEffect(&GetGameObject(), SelectedEffect);
    }
}

void DragAndDropCell::OnPointerExit(Engine::PointerEventData&) {
    StopEffect();
}

void DragAndDropCell::StopEffect() {
    // The reference is emptied before the player is stopped, so a drop followed by an exit stops
    // the effect once.
    if (auto* player = std::exchange(effPlayer, nullptr).Get()) {
        player->StopEffect();
    }
}

void DragAndDropCell::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<DragAndDropCell>("DragAndDropCell");
    if (type.fields.empty()) {
        R::AddField(type, "SelectedEffect", &DragAndDropCell::SelectedEffect);
    }
}

} // namespace Quern::UI
