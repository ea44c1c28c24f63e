#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"

namespace Engine {
class Canvas;
class RectTransform;
class Transform;
} // namespace Engine

namespace Quern::UI {

class DragAndDropCell;

// An item the player drags between cells: lifted to the top of its canvas while dragged, placed in the
// cell it is dropped on (swapping with that cell's item) or returned to its own cell. One drag at a time.
class DragAndDropItem : public Engine::Behaviour,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
public:
    using DragEvent = Engine::Event<DragAndDropItem*>;

    std::string_view TypeName() const override { return "DragAndDropItem"; }

    static inline Engine::Ref<DragAndDropItem> draggedItem;
    static inline Engine::Ref<DragAndDropCell> sourceCell;
    static inline DragEvent OnItemDragStartEvent;
    static inline DragEvent OnItemDragEndEvent;

    void SetSortingOrder(int order);
    // The canvas on the item's own object, added with a raycaster when missing; overrides sorting.
    Engine::Canvas* SortingSetterCanvas();
    void MakeRaycast(bool condition);
    void MakeVisible(bool condition);

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    static void RegisterFields();

protected:
    void Start() override;

private:
    Engine::Ref<Engine::Transform> canvasTrans;
    Engine::Ref<Engine::Canvas> sortingSetterCanvas;
    Engine::Ref<Engine::RectTransform> draggedItemRectTrans;
};

} // namespace Quern::UI
