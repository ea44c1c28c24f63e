/*
 * Plays drags between three cells by calling the items' and cells' pointer handlers directly and
 * checks where the items come to rest. A test calls Build first, which lays out the cells,
 * subscribes to the drag events and runs a frame; DragTo then performs a complete drag and RestsIn
 * judges the outcome. The events, the dragged item and the source cell are static, so they outlive
 * a single test, and whatever a test leaves in them would be met by the next one.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Image.h"
#include "support/UIFixture.h"
#include "widgets/DragAndDropCell.h"
#include "widgets/DragAndDropItem.h"

#include <gtest/gtest.h>

using Quern::UI::DragAndDropCell;
using Quern::UI::DragAndDropItem;

namespace {

// Cells A, B and C in a row; A holds item I and C holds item X.
class DragAndDropTest : public UIFixture {
protected:
    // Has to come before anything else in a test, because the cell and item pointers are null and
    // the subscription ids zero until it has run.
    void Build(bool withCanvas) {
        Engine::RectTransform& root = MakeRect("Board");
        if (withCanvas) {
            root.GetGameObject().AddComponent<Engine::Canvas>();
        }
        a = &Cell("A", root, -200);
        b = &Cell("B", root, 0);
        c = &Cell("C", root, 200);
        item = &Item("I", *a);
        resident = &Item("X", *c);
        // Both handlers capture this fixture while the events are static, so the ids are kept: a
        // handler left behind would let a later test's drag count into a destroyed object.
        starts = DragAndDropItem::OnItemDragStartEvent.Add([this](DragAndDropItem*) { ++started; });
        ends = DragAndDropItem::OnItemDragEndEvent.Add([this](DragAndDropItem*) { ++ended; });
        Frames(1);
    }

    void TearDown() override {
        DragAndDropItem::OnItemDragStartEvent.Remove(starts);
        DragAndDropItem::OnItemDragEndEvent.Remove(ends);
        UIFixture::TearDown();
    }

    DragAndDropCell& Cell(const char* name, Engine::RectTransform& parent, float x) {
        Engine::RectTransform& rt = MakeRect(name, &parent);
        rt.SetAnchoredPosition({x, 0});
        rt.SetSizeDelta({100, 100});
        return rt.GetGameObject().AddComponent<DragAndDropCell>();
    }

    // The item belongs to the cell simply by being its child. DragTo and RestsIn dereference the
    // Image without a null check, so it has to be added here.
    DragAndDropItem& Item(const char* name, DragAndDropCell& cell) {
        Engine::RectTransform& rt = MakeRect(name, &Engine::RectTransform::Of(cell.GetGameObject()));
        rt.SetSizeDelta({80, 80});
        rt.GetGameObject().AddComponent<Engine::Image>();
        return rt.GetGameObject().AddComponent<DragAndDropItem>();
    }

    // One drag of the item, dropped on `target` (or nowhere).
    void DragTo(DragAndDropCell* target) {
        Engine::PointerEventData data;
        // The same point is used for any target: the receiving cell is picked by the direct OnDrop
        // call below, not by where the pointer is.
        data.position = {960 + 50, 540 + 30};
        item->OnBeginDrag(data);
        // A dragged image that still caught raycasts would sit under the pointer and hide the cell
        // beneath it.
        EXPECT_FALSE(item->GetGameObject().GetComponent<Engine::Image>()->raycastTarget);
        item->OnDrag(data);
        // The drop comes before the end of the drag, so OnEndDrag finds the item already placed.
        // With a null target only OnEndDrag runs, and it alone has to bring the item home.
        if (target != nullptr) {
            target->OnDrop(data);
        }
        item->OnEndDrag(data);
        Frames(1);
    }

    // Position and scale are compared exactly, so a cell has to reset them to zero and one, not
    // merely come close. The raycast flag is part of the test because an item left unhittable
    // could not be dragged again.
    static bool RestsIn(DragAndDropItem& i, DragAndDropCell& cell) {
        const Engine::Transform& t = i.GetTransform();
        return t.Parent() == &cell.GetTransform() && t.LocalPosition() == Engine::Vector3{} &&
               t.LocalScale() == Engine::Vector3{1, 1, 1} && !i.GetGameObject().WasDestroyed() &&
               i.GetGameObject().GetComponent<Engine::Image>()->raycastTarget;
    }

    DragAndDropCell *a = nullptr, *b = nullptr, *c = nullptr;
    DragAndDropItem *item = nullptr, *resident = nullptr;
    int started = 0, ended = 0, starts = 0, ends = 0;
};

} // namespace

TEST_F(DragAndDropTest, DropPlacesSwapsOrReturns) {
    Build(true);
    DragTo(b);
    EXPECT_TRUE(RestsIn(*item, *b));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    DragTo(c); // C holds X: X goes to B, where the item came from
    EXPECT_TRUE(RestsIn(*item, *c));
    EXPECT_TRUE(RestsIn(*resident, *b));
    // No cell receives a drop here, so the item returns to C, the cell this drag started from, and
    // not to A where it was built.
    DragTo(nullptr);
    EXPECT_TRUE(RestsIn(*item, *c));
    DragTo(c); // its own cell
    EXPECT_TRUE(RestsIn(*item, *c));
    // Four drags have run: to B, to C, to nowhere and onto its own cell. The end event is raised
    // once for each, whether or not the item moved.
    EXPECT_EQ(ended, 4);
    EXPECT_EQ(DragAndDropItem::draggedItem.Get(), nullptr);
    EXPECT_EQ(DragAndDropItem::sourceCell.Get(), nullptr);
}

TEST_F(DragAndDropTest, DropOnAnOccupiedCellKeepsBothItemsWhenNothingLiftedTheDraggedOne) {
    Build(false); // no canvas: the dragged item stays inside its cell during the drag
    DragTo(c);
    // These stop the test before RestsIn reads the components of an item that has been destroyed.
    ASSERT_FALSE(item->GetGameObject().WasDestroyed());
    ASSERT_FALSE(resident->GetGameObject().WasDestroyed());
    EXPECT_TRUE(RestsIn(*item, *c));
    EXPECT_TRUE(RestsIn(*resident, *a));
}

TEST_F(DragAndDropTest, RestingItemsLetThePointerThroughDuringADrag) {
    Build(true);
    Engine::PointerEventData data;
    // Starting a drag of one item also switches off raycasts on X, which is at rest in C, so that
    // the pointer can reach the cell below it. Ending the drag switches them on again.
    item->OnBeginDrag(data);
    EXPECT_FALSE(resident->GetGameObject().GetComponent<Engine::Image>()->raycastTarget);
    item->OnEndDrag(data);
    EXPECT_TRUE(resident->GetGameObject().GetComponent<Engine::Image>()->raycastTarget);

    DragAndDropCell::SwapItems(a, c);
    EXPECT_EQ(resident->GetTransform().Parent(), &a->GetTransform());
    EXPECT_EQ(item->GetTransform().Parent(), &c->GetTransform());
}

TEST_F(DragAndDropTest, SortingOrderAddsACanvasOnce) {
    Build(true);
    // The item starts without a canvas of its own; the one Build adds sits on the board. The first
    // call therefore has to add both a canvas and a raycaster.
    item->SetSortingOrder(5);
    auto* canvas = item->GetGameObject().GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->SortingOrder(), 5);
    EXPECT_NE(item->GetGameObject().GetComponent<Engine::GraphicRaycaster>(), nullptr);
    item->SetSortingOrder(9);
    // The second call must reuse the canvas: the count stays at one, and the pointer fetched
    // earlier shows the new order.
    EXPECT_EQ(item->GetGameObject().GetComponents<Engine::Canvas>().size(), 1u);
    EXPECT_EQ(canvas->SortingOrder(), 9);
}
