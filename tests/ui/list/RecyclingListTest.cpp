/*
 * Drives the recycling scroll lists through a real window whose cells are made by a Lua script,
 * and checks which entries get which cells. A list asks its listener to fill an entry, and the
 * script logs the index with "+" for a cell it had to create or "=" for a pooled or already shown
 * cell it was handed; Events() returns that log and empties it. The usual list has a view 300
 * units high and rows of 100, so three rows cover it exactly. Filling and wheel steps take effect
 * at once, while elastic return, inertia and scrolling to a cell need frames to run.
 */
#include "ListFixture.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "support/LogCapture.h"
#include "ui/ScrollRectLoopHorizontal.h"
#include "ui/ScrollRectLoopVertical.h"

#include <cmath>

using namespace Engine;

namespace {

class RecyclingListTest : public ListFixture {
protected:
    // The wheel over the list, as the event system delivers it.
    static void Wheel(ScrollRectLoop& list, Vector2 delta) {
        // Only the scroll delta is filled in, and the handler is called directly, so the cells
        // have already been added or removed when this returns.
        PointerEventData e;
        e.scrollDelta = delta;
        list.OnScroll(e);
    }
};

TEST_F(RecyclingListTest, FirstFillCreatesEveryCellAndARefillKeepsOnePooledCell) {
    auto& list = Open<ScrollRectLoopVertical>("List", 13);
    Lua("W.list.totalCount = 10 W.list:RefillCells(0)");
    EXPECT_EQ(Events(), "0+Cell1 1+Cell2 2+Cell3");
    EXPECT_EQ(Cells(list), "Cell1 Cell2 Cell3");

    // Returned last child first, so Cell1 is on top; one pooled cell counts as none.
    Lua("W.list:RefillCells(0)");
    // Three cells go back to the pool. Entries 0 and 1 take Cell1 and Cell2, and then only Cell3
    // is left, so it stays there and entry 2 gets a new Cell4.
    EXPECT_EQ(Events(), "0=Cell1 1=Cell2 2+Cell4");
    EXPECT_EQ(Cells(list), "Cell1 Cell2 Cell4");
    EXPECT_EQ(list.PooledCount(), 1);
    ASSERT_NE(list.PoolRoot(), nullptr);
    EXPECT_EQ(list.PoolRoot()->GetGameObject().Name(), "PoolRoot");
    EXPECT_FALSE(list.PoolRoot()->GetGameObject().ActiveSelf());
    EXPECT_EQ(list.PoolRoot()->GetChild(0).GetGameObject().Name(), "Cell3");

    // A view exactly covered stays as it is.
    Frames(3);
    EXPECT_EQ(Events(), "");
    // The start is the first shown entry and the end is one past the last, so 0 and 3 mean entries
    // 0 to 2.
    EXPECT_EQ(list.ItemTypeStart(), 0);
    EXPECT_EQ(list.ItemTypeEnd(), 3);
}

TEST_F(RecyclingListTest, RefillStartIsClampedInOrder) {
    struct Case {
        const char* list;
        int code, count, maxShow, offset;
        const char* events;
    };
    // The start is first limited to count minus MaxShowCount, then to zero, and in a grid rounded
    // down to a full line. With 12 entries and 5 to show, 10 becomes 7; with 3 entries, 3 - 5 = -2
    // becomes 0; in the two-column grid, 3 becomes 2.
    const Case cases[] = {
        {"List", 13, 12, 5, 10, "7+Cell1 8+Cell2 9+Cell3"},
        {"List", 13, 3, 5, 10, "0+Cell1 1+Cell2 2+Cell3"},
        {"Grid", 13, 10, 0, 3, "2+Cell1 3+Cell2 4+Cell3 5+Cell4 6+Cell5 7+Cell6"},
        {"List", 13, 0, 0, 0, ""}, // an empty list shows nothing, not entry -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.count));
        auto& list = Open<ScrollRectLoopVertical>(c.list, c.code);
        list.MaxShowCount = c.maxShow;
        list.setTotalCount(c.count);
        list.RefillCells(c.offset);
        // The log covers both calls above, so this also shows that setting the count on a list
        // without cells reports nothing.
        EXPECT_EQ(Events(), c.events);
        // Each case opens a new window. The old one is destroyed and given a frame to go, and cell
        // names start at Cell1 again.
        Quern::UI::UIModule::DestroyUI(windowId);
        Frames(1);
    }
}

TEST_F(RecyclingListTest, WheelScrollsDownAndBackUpReusingCellsWithExactIndices) {
    auto& list = Open<ScrollRectLoopVertical>("List", 13);
    Lua("W.list.totalCount = 1000 W.list:RefillCells(0)");
    Frames(1);
    EXPECT_EQ(Events(), "0+Cell1 1+Cell2 2+Cell3");

    Wheel(list, {0, -150});
    // The view now spans 150 to 450, so entry 3 (300 to 400) and entry 4 (400 to 500) are needed
    // to cover its lower edge.
    EXPECT_EQ(Events(), "3+Cell4 4+Cell5");
    Wheel(list, {0, -150});
    EXPECT_EQ(Events(), "5+Cell6");
    EXPECT_EQ(Cells(list), "Cell3 Cell4 Cell5 Cell6");
    // The view spans 300 to 600, which is entries 3 to 5. Entry 2 lies just above it and is kept
    // as a spare row, while entries 0 and 1 have been removed.
    EXPECT_EQ(list.ItemTypeStart(), 2);
    EXPECT_EQ(list.ItemTypeEnd(), 6);
    // The list has scrolled 300 in all, but removing two rows of 100 at the top pulled the content
    // back by 200.
    EXPECT_NEAR(list.content()->AnchoredPosition().y, 100, 0.01);

    Wheel(list, {0, 150});
    // The pool gives out the cell returned last: Cell1 went in before Cell2, so entry 1 gets
    // Cell2.
    EXPECT_EQ(Events(), "1=Cell2");
    Wheel(list, {0, 150});
    EXPECT_EQ(Events(), "0=Cell5");
    // Cell5, which last showed entry 4, now shows entry 0 and has been moved to the front. The
    // children follow entry order whatever the cells are called.
    EXPECT_EQ(Cells(list), "Cell5 Cell2 Cell3 Cell4");
    EXPECT_EQ(list.ItemTypeStart(), 0);
    EXPECT_EQ(list.ItemTypeEnd(), 4);
}

TEST_F(RecyclingListTest, HorizontalListTakesTheVerticalWheelAndAddsAtItsRightEdge) {
    auto& row = Open<ScrollRectLoopHorizontal>("Row", 12);
    Lua("W.list.totalCount = 50 W.list:RefillCells(0)");
    Frames(1);
    EXPECT_EQ(Events(), "0+Cell1 1+Cell2 2+Cell3");
    // The sign is opposite to the vertical list's: a positive wheel delta moves this list towards
    // its end, shifting the content left.
    Wheel(row, {0, 150});
    EXPECT_NEAR(row.content()->AnchoredPosition().x, -150, 0.01);
    EXPECT_EQ(Events(), "3+Cell4 4+Cell5");
}

TEST_F(RecyclingListTest, WheelPastTheTopIsHeldByClampedAndPulledBackByElastic) {
    struct Case {
        int movementType;
        float afterWheel;
    };
    // Type 2 has to hold the content at 0 straight away. Type 1 lets it go to -150 first, and
    // after 30 frames both have to rest at 0.
    for (const Case& c : {Case{2, 0}, Case{1, -150}}) {
        SCOPED_TRACE(c.movementType);
        auto& list = Open<ScrollRectLoopVertical>("List", 13);
        Lua("W.list.movementType = " + std::to_string(c.movementType) +
            " W.list.totalCount = 100 W.list:RefillCells(0)");
        Frames(1);
        Wheel(list, {0, 150});
        EXPECT_NEAR(list.content()->AnchoredPosition().y, c.afterWheel, 0.01);
        Frames(30);
        EXPECT_NEAR(list.content()->AnchoredPosition().y, 0, 0.05);
        Quern::UI::UIModule::DestroyUI(windowId);
        Frames(1);
    }
}

TEST_F(RecyclingListTest, RubberBandFollowsADragPastTheTopScaledByRubberScale) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        auto& list = Open<ScrollRectLoopVertical>("List", 13);
        list.rubberScale = scale;
        list.setTotalCount(1000);
        list.RefillCells(0);
        Frames(1);
        PointerEventData e = Pointer({960, 540});
        list.OnBeginDrag(e);
        // Drags the pointer down by 100 list units. Pointer positions are in screen pixels and the
        // content moves in list units, hence the conversion.
        e.position = {960, 540 - 100 * PixelsPerUnit(list)};
        list.OnDrag(e);
        // The further the drag goes past the edge, the less the content follows. For 100 units
        // over a view of 300, 1 - 1 / 1.1833 is about 0.155, so the content moves about 46.5 units
        // at scale 1 and 23.2 at scale 0.5.
        const float expected = -(1 - 1 / (100 * 0.55f / 300 + 1)) * 300 * scale;
        EXPECT_NEAR(list.content()->AnchoredPosition().y, expected, 0.01);

        // The elastic return runs on unscaled time.
        Time::SetTimeScale(0);
        list.OnEndDrag(e);
        Frames(30);
        EXPECT_NEAR(list.content()->AnchoredPosition().y, 0, 0.05);
        // The time scale is global, so it goes back to 1 before the next pass opens its window.
        Time::SetTimeScale(1);
        Quern::UI::UIModule::DestroyUI(windowId);
        Frames(1);
    }
}

TEST_F(RecyclingListTest, InertiaDeceleratesOnUnscaledTimeAndStopsBelowOne) {
    auto& list = Open<ScrollRectLoopVertical>("List", 13);
    list.setTotalCount(1000);
    list.RefillCells(0);
    Frames(1);
    // Empties the log of the first fill, so the later check for new events can only be met by
    // cells that inertia brought in.
    Events();
    Time::SetTimeScale(0);
    list.setVelocity({0, 1000});
    Frames(30);
    // The 30 frames bring the speed down to 0.135 of its start, from 1000 to 135.
    EXPECT_NEAR(list.velocity().y, 135, 0.5);
    EXPECT_GT(list.ItemTypeStart(), 0);
    EXPECT_NE(Events(), "");
    Frames(90);
    // After 120 frames in all, decay alone would leave 1000 * 0.135^4, about 0.33. The exact zero
    // shows that a speed below one is cut off.
    EXPECT_EQ(list.velocity().y, 0);
}

TEST_F(RecyclingListTest, ScrollToCellAlignsTheEntryWithTheTopAndChecksItsArguments) {
    auto& list = Open<ScrollRectLoopVertical>("List", 13);
    list.setTotalCount(1000);
    list.RefillCells(0);
    Frames(1);
    LogCapture log;
    Lua("W.list:SrollToCell(3, 0) W.list:SrollToCell(2000, 500)");
    auto warnings = log.Take();
    // One warning for each rejected call, in call order: speed 0 is refused for a valid index, and
    // index 2000 is outside the 1000 entries.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].message, "invalid speed 0");
    EXPECT_EQ(warnings[1].message, "invalid index 2000");

    Lua("W.list:SrollToCell(20, 3000)");
    Frames(40);
    const int start = list.ItemTypeStart();
    ASSERT_LE(start, 20);
    ASSERT_GT(list.ItemTypeEnd(), 20);
    // The content position counts from the first kept row, not from entry 0. With a start of 19,
    // for example, entry 20 is at the top of the view when the content stands at 100.
    EXPECT_NEAR(list.content()->AnchoredPosition().y, (20 - start) * 100.0f, 0.01);
    // A finished scroll leaves no velocity, which would otherwise carry the list on past the entry
    // as inertia.
    EXPECT_EQ(list.velocity(), Vector2{});

    // The last entry cannot reach the top: the scroll stops at the list's end and stays there.
    Lua("W.list:SrollToCell(999, 300000)");
    Frames(20);
    EXPECT_EQ(list.ItemTypeEnd(), 1000);
    const Vector2 atEnd = list.content()->AnchoredPosition();
    Frames(10);
    EXPECT_EQ(list.content()->AnchoredPosition(), atEnd);
    const float contentHeight = list.content()->GetRect().height;
    // At the end of the list the bottom of the content meets the bottom of the view, so the offset
    // is the content height less the 300 of the view.
    EXPECT_NEAR(atEnd.y, contentHeight - 300, 0.01);
}

TEST_F(RecyclingListTest, CountSetterTrimsAndResendsEveryShownCell) {
    auto& list = Open<ScrollRectLoopVertical>("List", 13);
    Lua("W.list.totalCount = 10 W.list:RefillCells(0)");
    Events();
    Lua("W.list.totalCount = 2");
    // Three cells were shown. The third goes to the pool, and the two that remain are sent again
    // with their own cells, so the script can refresh them.
    EXPECT_EQ(Events(), "0=Cell1 1=Cell2");
    EXPECT_EQ(list.ItemTypeEnd(), 2);
    Lua("W.list:SetTotalCountWithStartIndex(10, -1)");
    // A start index of -1 keeps the current start, so the shown entries are resent as 0 and 1.
    EXPECT_EQ(Events(), "0=Cell1 1=Cell2");
    // The next frame covers the view again.
    Frames(2);
    // Cell3 is alone in the pool and a single pooled cell is not handed out, so the uncovered
    // third row gets a new cell.
    EXPECT_EQ(Events(), "2+Cell4");
    Lua("W.list:SetTotalCountWithStartIndex(10, 4)");
    // The three cells stay where they are and are only renumbered from the new start, 4.
    EXPECT_EQ(Events(), "4=Cell1 5=Cell2 6=Cell4");

    // GotoTop moves the start and the content, not the cells.
    Lua("W.list:GotoTop()");
    EXPECT_EQ(list.ItemTypeStart(), 0);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Cells(list), "Cell1 Cell2 Cell4");
}

TEST_F(RecyclingListTest, QuietListSkipsUpdatesAndPositionsSpanTheWholeCount) {
    auto& list = Open<ScrollRectLoopVertical>("List", 13);
    EXPECT_EQ(list.verticalNormalizedPosition(), 0); // empty
    GameObject& barGo = GameObject::Create("Bar");
    barGo.AddComponent<RectTransform>();
    auto& bar = barGo.AddComponent<Scrollbar>();
    list.setVerticalScrollbar(&bar);
    list.setTotalCount(10);
    list.RefillCells(0);
    Frames(2);
    // The bar's size is worked out from the whole count, although only three cells exist.
    EXPECT_NEAR(bar.Size(), 0.3f, 1e-4); // 3 of 10 entries in a view as tall as those 3
    EXPECT_NEAR(list.verticalNormalizedPosition(), 0, 1e-4);

    int changes = 0;
    list.onValueChanged.AddListener([&changes](Vector2) { ++changes; });
    Frames(3);
    EXPECT_EQ(changes, 0);
    // A move of 0.005 is too small to count as a change, so the listener must stay silent.
    list.content()->SetAnchoredPosition(list.content()->AnchoredPosition() + Vector2{0, 0.005f});
    Frames(1);
    EXPECT_EQ(changes, 0);

    // Position 1 means the end of all ten entries, not of the cells present, so the list has to
    // bring in the last entries to get there.
    list.setVerticalNormalizedPosition(1);
    Frames(2);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(list.ItemTypeEnd(), 10);
    EXPECT_NEAR(list.verticalNormalizedPosition(), 1, 0.01);
}

// Auto-hiding, expanding bars: the viewport gives way to each bar its content needs, by the bar's size plus
// its spacing, and each bar stops short of the other one while that shows.
TEST_F(RecyclingListTest, ExpandingScrollbarsShrinkTheViewportByTheirSizeAndSpacing) {
    auto& list = Open<ScrollRectLoopVertical>("Expand", 13);
    RectTransform& view = *list.viewport();
    RectTransform& vBar = RectTransform::Of(list.verticalScrollbar()->GetGameObject());
    RectTransform& hBar = RectTransform::Of(list.horizontalScrollbar()->GetGameObject());
    list.setTotalCount(10);
    list.RefillCells(0);
    Frames(3);
    // Content 200 wider than the view and taller than it: both bars show.
    EXPECT_TRUE(vBar.GetGameObject().ActiveSelf());
    EXPECT_TRUE(hBar.GetGameObject().ActiveSelf());
    // The vertical bar is 20 wide with a spacing of 5, and the horizontal bar 16 high with a
    // spacing of 3, so the view gives up 25 and 19. Its 400 by 300 becomes 375 by 281.
    EXPECT_EQ(view.SizeDelta(), (Vector2{-25, -19}));
    EXPECT_NEAR(view.GetRect().width, 375, 1e-3);
    EXPECT_NEAR(view.GetRect().height, 281, 1e-3);
    EXPECT_EQ(vBar.SizeDelta(), (Vector2{20, -19}));
    // The bar is pinned to the right edge and stretched over the full height. Its size delta of
    // -19 along y therefore means 19 shorter than its parent, which leaves room for the horizontal
    // bar.
    EXPECT_EQ(vBar.AnchorMin(), (Vector2{1, 0}));
    EXPECT_EQ(vBar.AnchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(hBar.SizeDelta(), (Vector2{-25, 16}));

    // Two entries fit: the vertical bar hides and the viewport and the horizontal bar take its width back.
    list.setTotalCount(2);
    list.RefillCells(0);
    Frames(3);
    EXPECT_FALSE(vBar.GetGameObject().ActiveSelf());
    EXPECT_TRUE(hBar.GetGameObject().ActiveSelf());
    EXPECT_EQ(view.SizeDelta(), (Vector2{0, -19}));
    EXPECT_EQ(hBar.SizeDelta(), (Vector2{0, 16}));

    // Bars that only hide leave the viewport as it is.
    list.verticalScrollbarVisibility = ScrollRectLoop::ScrollbarVisibility::AutoHide;
    list.horizontalScrollbarVisibility = ScrollRectLoop::ScrollbarVisibility::AutoHide;
    // A size the list would not choose itself. If it still controlled the viewport in this mode,
    // the next frames would overwrite it.
    view.SetSizeDelta({-7, -7});
    list.setTotalCount(10);
    list.RefillCells(0);
    Frames(3);
    EXPECT_TRUE(vBar.GetGameObject().ActiveSelf());
    EXPECT_EQ(view.SizeDelta(), (Vector2{-7, -7}));
}

TEST_F(RecyclingListTest, DisabledTouchIgnoresDragsButEndsOneBegunBefore) {
    auto& list = Open<ScrollRectLoopVertical>("List", 13);
    list.setTotalCount(1000);
    list.RefillCells(0);
    Frames(1);
    PointerEventData e = Pointer({960, 540});
    list.OnBeginDrag(e);
    EXPECT_TRUE(list.IsDragging());
    Lua("W.list:SetEnableTouch(false)");
    const float pixels = PixelsPerUnit(list);
    e.position = {960, 540 + 100 * pixels};
    // Touch was switched off after the drag began, so the move is ignored and the content stays at
    // 0.
    list.OnDrag(e);
    EXPECT_EQ(list.content()->AnchoredPosition().y, 0);
    // Ending a drag has to work even with touch off, or the list would go on believing it is being
    // dragged.
    list.OnEndDrag(e);
    EXPECT_FALSE(list.IsDragging());
    list.OnBeginDrag(e);
    EXPECT_FALSE(list.IsDragging());
    // A drag in small steps, as a finger moves: cells arrive at the end before it is reached.
    Lua("W.list:SetEnableTouch(true)");
    list.OnBeginDrag(e);
    for (int step = 1; step <= 20; ++step) {
        // The drag began at the 100-unit position, so that offset is part of each step. The last
        // step lies 200 units beyond the start, which is the total checked below.
        e.position = {960, 540 + (100 + 10 * static_cast<float>(step)) * pixels};
        list.OnDrag(e);
    }
    // Lines removed at the start move the content back by their size.
    EXPECT_NEAR(list.content()->AnchoredPosition().y + 100.0f * static_cast<float>(list.ItemTypeStart()), 200,
                0.01);
}

TEST_F(RecyclingListTest, DestroyingTheWindowDestroysEveryCellInstance) {
    auto& list = Open<ScrollRectLoopVertical>("List", 13);
    // The second refill leaves one cell in the pool and creates a fourth, so the test covers both
    // pooled and shown cells.
    Lua("W.list.totalCount = 10 W.list:RefillCells(0) W.list:RefillCells(0)");
    ASSERT_EQ(list.PooledCount(), 1);
    auto& dict = Quern::UI::UIModule::Instance->UIDict;
    EXPECT_EQ(dict.size(), 5u); // the window and four cells
    Quern::UI::UIModule::DestroyUI(windowId);
    Frames(1);
    EXPECT_TRUE(dict.empty());
}

TEST_F(RecyclingListTest, RefillFromEndFillsBackwardsAndKeepsItsGuards) {
    auto& list = Open<ScrollRectLoopVertical>("List", 13);
    Lua("W.list.totalCount = 10 W.list:RefillCellsFromEnd(0)");
    // Entries are added from the last one upwards, each in front of the one before, so the
    // children still end up in ascending order.
    EXPECT_EQ(Events(), "9+Cell1 8+Cell2 7+Cell3");
    EXPECT_EQ(Cells(list), "Cell3 Cell2 Cell1");
    EXPECT_EQ(list.content()->AnchoredPosition().y, 0);
    Lua("W.list:RefillCellsFromEnd(2)");
    // The argument skips entries at the end, so filling starts at 9 - 2 = 7. The last child went
    // into the pool first, which puts Cell3 on top; Cell1 is left alone and is not used.
    EXPECT_EQ(Events(), "7=Cell3 6=Cell2 5+Cell4");
    // An endless list and a grid do not refill from the end.
    Lua("W.list.totalCount = -1");
    // Throws away whatever the count change reported, so the next check sees only the refill.
    Events();
    Lua("W.list:RefillCellsFromEnd(0)");
    EXPECT_EQ(Events(), "");
    // The refused refill left the list as it was, still starting at entry 5.
    EXPECT_EQ(list.ItemTypeStart(), 5);
    Quern::UI::UIModule::DestroyUI(windowId);
    Frames(1);
    auto& grid = Open<ScrollRectLoopVertical>("Grid", 13);
    grid.setTotalCount(10);
    grid.RefillCellsFromEnd(0);
    EXPECT_EQ(Events(), "");
}

TEST_F(RecyclingListTest, ReversedListFillsFromItsLastEntry) {
    auto& list = Open<ScrollRectLoopVertical>("List", 13);
    Lua("W.list.reverseDirection = true W.list.totalCount = 10 W.list:RefillCells(0)");
    EXPECT_EQ(Events(), "9+Cell1 8+Cell2 7+Cell3");
    EXPECT_EQ(Cells(list), "Cell3 Cell2 Cell1");
    Lua("W.list:RefillCells(4)");
    // In a reversed list the offset counts back from the last entry: 9 - 4 = 5 is filled first,
    // then 4 and 3 above it.
    EXPECT_EQ(Events(), "5=Cell3 4=Cell2 3+Cell4");
    EXPECT_EQ(list.ItemTypeStart(), 3);
    EXPECT_EQ(list.ItemTypeEnd(), 6);
}

TEST_F(RecyclingListTest, ListenerThatCreatesNoCellStopsTheLine) {
    auto& list = Open<ScrollRectLoopVertical>("List", 13);
    // A stale cell from another list must not be taken.
    Lua("W.list.totalCount = 10 W.list:RefillCells(0)");
    // The field still holds the cell the script made last. The test keeps it to show that there
    // really was an old cell the list could have taken by mistake.
    GameObject* stale = list.tempNewCell.Get();
    // Replaces the listener with one that logs the entry and any cell it was offered but never
    // creates one.
    Lua("W.OnCell = function(self, l, cell, index) "
        "self.log[#self.log + 1] = index .. (cell and '=' .. cell.name or '?') end");
    list.RefillCells(0);
    // The first three events are from the normal fill. In the second, entries 0 and 1 reuse pooled
    // cells; entry 2 is offered none, because one pooled cell counts as none, and the fill stops
    // there.
    EXPECT_EQ(Events(), "0+Cell1 1+Cell2 2+Cell3 0=Cell1 1=Cell2 2?");
    EXPECT_EQ(Cells(list), "Cell1 Cell2");
    EXPECT_NE(stale, nullptr);
    // The end index counts only entries that received a cell, so it stops at 2 instead of moving
    // on past the missing one.
    EXPECT_EQ(list.ItemTypeEnd(), 2);
}

TEST_F(RecyclingListTest, GridConstraintsAFormCannotUseAreLogged) {
    LogCapture log;
    GameObject& go = GameObject::Create("Row");
    // The object is kept inactive until the content and its grid are in place, so the check made
    // on activation finds them.
    go.SetActive(false);
    RectTransform& content = RectTransform::Of(GameObject::Create("Grid"));
    content.GetTransform().SetParent(&go.GetTransform(), false);
    auto& grid = content.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    auto& row = go.AddComponent<ScrollRectLoopHorizontal>();
    row.setContent(&content);
    go.SetActive(true);
    auto entries = log.Take();
    // A horizontal list needs a fixed number of rows, so a fixed column count is reported as an
    // error once it becomes active.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, LogType::Error);
    EXPECT_EQ(entries[0].message, "[ScrollRectLoop] unsupported GridLayout constraint, use FixedRowCount");

    // A flexible grid is warned about once, when the line size is first needed; the list goes on.
    grid.constraint = GridLayoutGroup::Constraint::Flexible;
    // This object is active from the start and gets its content later, so the warning can only
    // come from the count calls.
    auto& column = GameObject::Create("Column").AddComponent<ScrollRectLoopVertical>();
    column.setContent(&content);
    column.setTotalCount(4);
    column.setTotalCount(5);
    entries = log.Take();
    // Two count changes give a single warning, so the message is not repeated each time the line
    // size is used.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, LogType::Warning);
}

TEST_F(RecyclingListTest, ScriptsSeeTheListMembers) {
    Open<ScrollRectLoopVertical>("List", 13);
    // A failed assert raises a script error, which the fixture turns into a test failure. The
    // chunk checks default values first, then writes several fields and reads them back, because
    // some defaults would no longer hold after the writes.
    Lua(R"(
      local l = W.list
      assert(getmetatable(l) == Engine.UI.ScrollRectLoopVertical)
      assert(l == W.ctrl:GetControl(13, "List"))
      assert(l.poolSize == 5 and l.threshold == 10 and l.rubberScale == 1 and l.MaxShowCount == 0)
      assert(l.reverseDirection == false and l.horizontal == false and l.vertical == true)
      assert(l.movementType == 1 and l.elasticity > 0.09 and l.inertia and l.scrollSensitivity == 1)
      assert(l.horizontalScrollbarVisibility == 0 and l.verticalScrollbarSpacing == 0)
      assert(l.minWidth == -1 and l.preferredHeight == -1 and l.flexibleWidth == -1 and l.layoutPriority == -1)
      assert(l.content.gameObject.name == "Content")
      l.movementType = 2 l.MaxShowCount = 4 l.threshold = 30
      assert(l.movementType == 2 and l.MaxShowCount == 4 and l.threshold == 30)
      l.objectsToFill = {l.content.gameObject}
      assert(#l.objectsToFill == 1)
      l:SetTotalCountWithStartIndex(10, 0)
      l:Test()
      assert(l.totalCount == 10 and l:IsActive())
      l.velocity = Engine.Vector2.New(0, 50)
      l:StopMovement()
      assert(l.velocity.y == 0)
      assert(getmetatable(l.onCellChanged) == Engine.Events.UIEvent_int_GameObject)
    )");
    // These events come from l:Test(), which fills from entry 5, below the limit of 10 - 4 = 6 set
    // by MaxShowCount. Setting the count before it reported nothing, as no cells existed yet.
    EXPECT_EQ(Events(), "5+Cell1 6+Cell2 7+Cell3");
}

} // namespace
