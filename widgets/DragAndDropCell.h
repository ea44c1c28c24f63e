/*
 * Declares the drop target as a component that receives drop, enter and exit events. It stores no
 * pointer to its item, since the transform hierarchy is the record of what a cell holds; its own
 * state is the running effect and two listener handles.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/IDropHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"

#include <string>

namespace BrixFramework::EffectSystem {
class LazyEffectPlayer;
}

namespace Quern::UI {

class DragAndDropItem;

// A cell holding at most one drag-and-drop item; lights its selection effect while an item is dragged
// over it.
class DragAndDropCell : public Engine::Behaviour,
                        public Engine::IDropHandler,
                        public Engine::IPointerEnterHandler,
                        public Engine::IPointerExitHandler {
public:
    std::string_view TypeName() const override { return "DragAndDropCell"; }

    // Empty means that hovering plays nothing.
    std::string SelectedEffect;

    // Returns the first active and enabled item below the cell, or null.
    DragAndDropItem* GetItem() const;
    void PlaceItem(Engine::GameObject* itemObj);
    void RemoveItem();
    static void SwapItems(DragAndDropCell* firstCell, DragAndDropCell* secondCell);

    void OnDrop(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

    static void RegisterFields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopEffect();

    Engine::Ref<BrixFramework::EffectSystem::LazyEffectPlayer> effPlayer;
    // Handles from the drag events' Add, kept so that OnDisable removes exactly the listeners
    // OnEnable added.
    int startListener = 0;
    int endListener = 0;
};

} // namespace Quern::UI
