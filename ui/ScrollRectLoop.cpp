/*
 * Scrolls long or endless lists with few cells: the entries from itemTypeStart up to, but not
 * including, itemTypeEnd exist as children of the content, and cells that leave the window wait in
 * a pool. Drags, the wheel, scroll bars, inertia and scroll-to-cell all move the content and then
 * call UpdateBounds, which lets UpdateItems add or remove lines at either end. Content shifts made
 * for such changes also adjust the drag start and the previous position. LateUpdate compares each
 * frame with the stored previous state to decide what to refresh and whether to notify listeners.
 */
#include "ui/ScrollRectLoop.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/widgets/ScrollMotion.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "ui/ScrollRectLoopHorizontal.h"
#include "ui/ScrollRectLoopVertical.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace {

// Differences below floatThreshold on each axis count as equal, so rounding noise does not keep a
// resting list busy.
bool Near(Vector2 a, Vector2 b) {
    return std::abs(a.x - b.x) < ScrollRectLoop::floatThreshold &&
           std::abs(a.y - b.y) < ScrollRectLoop::floatThreshold;
}

bool Near(Vector3 a, Vector3 b) {
    return std::abs(a.x - b.x) < ScrollRectLoop::floatThreshold &&
           std::abs(a.y - b.y) < ScrollRectLoop::floatThreshold &&
           std::abs(a.z - b.z) < ScrollRectLoop::floatThreshold;
}

bool Near(const Bounds& a, const Bounds& b) {
    return Near(a.center, b.center) && Near(a.Extents(), b.Extents());
}

float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Gives null for an object without a RectTransform; the callers then leave its size out.
RectTransform* RectOf(GameObject& go) {
    return go.GetComponent<RectTransform>();
}

} // namespace

// ---- set-up -------------------------------------------------------------------------------------------

RectTransform* ScrollRectLoop::content() const {
    return m_Content.Get();
}

void ScrollRectLoop::setContent(RectTransform* rect) {
    m_Content = rect;
}

RectTransform* ScrollRectLoop::viewport() const {
    return m_ViewRect.Get();
}

void ScrollRectLoop::setViewport(RectTransform* rect) {
    m_ViewRect = rect;
}

// The listener comes off the old bar before the new one is stored, otherwise the old bar would go
// on moving the list. Passing null just detaches.
void ScrollRectLoop::setHorizontalScrollbar(Scrollbar* bar) {
    if (Scrollbar* old = hScrollbar.Get()) {
        old->onValueChanged.RemoveListener(hListener);
    }
    hScrollbar = bar;
    if (bar != nullptr) {
        hListener = bar->onValueChanged.AddListener([this](float v) { SetNormalizedPosition(v, 0); });
    }
}

// Makes the same exchange as the horizontal setter, with axis 1 in the listener.
void ScrollRectLoop::setVerticalScrollbar(Scrollbar* bar) {
    if (Scrollbar* old = vScrollbar.Get()) {
        old->onValueChanged.RemoveListener(vListener);
    }
    vScrollbar = bar;
    if (bar != nullptr) {
        vListener = bar->onValueChanged.AddListener([this](float v) { SetNormalizedPosition(v, 1); });
    }
}

RectTransform& ScrollRectLoop::ViewRect() {
    // Without an assigned viewport the list's own rect is used and remembered, so viewport() can
    // be null before the first call here and is set afterwards.
    if (!m_ViewRect) {
        m_ViewRect = &RectTransform::Of(GetGameObject());
    }
    return *m_ViewRect;
}

void ScrollRectLoop::OnEnable() {
    CanvasUpdateRegistry::EnsureScheduled();
    // Queues the list for a layout rebuild, whose PostLayout stage measures the bounds and stores
    // the first baseline for LateUpdate.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*this);
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Of(GetGameObject()));
}

void ScrollRectLoop::OnDisable() {
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(*this);
    m_Dragging = false;
    // Cleared so that the first use after enabling again forces a canvas update if no rebuild has
    // come by then.
    m_HasRebuiltLayout = false;
    m_Velocity = {};
}

void ScrollRectLoop::OnDestroy() {
    // Cells are window-manager instances: their records and loaders go with them.
    auto destroy = [](GameObject* cell) {
        if (cell == nullptr) {
            return;
        }
        if (auto* controller = cell->GetComponent<Quern::UI::UIController>()) {
            Quern::UI::UIModule::DestroyUI(controller->ID());
        }
    };
    // The exchange empties listCell before any cell is destroyed, so code run by DestroyUI cannot
    // disturb this iteration.
    for (const auto& cell : std::exchange(listCell, {})) {
        destroy(cell.Get());
    }
    while (!poolStack.empty()) {
        GameObject* cell = poolStack.back().Get();
        // Popped before it is destroyed, for the same reason. References whose cell is already
        // gone come out null and are skipped.
        poolStack.pop_back();
        destroy(cell);
    }
}

// ---- the forms' operations ----------------------------------------------------------------------------

float ScrollRectLoop::GetSize(RectTransform& /*item*/) {
    // These base versions give neutral answers. With every size 0, FillView stops after its first
    // line, and with UpdateItems returning false no cell is recycled, so a working list needs its
    // own versions.
    return 0;
}

float ScrollRectLoop::GetDimension(Vector2 /*v*/) const {
    return 0;
}

Vector2 ScrollRectLoop::GetVector(float /*value*/) const {
    return {};
}

bool ScrollRectLoop::UpdateItems(const Bounds& /*viewBounds*/, const Bounds& /*contentBounds*/) {
    return false;
}

void ScrollRectLoop::CheckGridConstraint(int supported, std::string_view name) {
    GridLayoutGroup* grid = m_Content ? m_Content->GetGameObject().GetComponent<GridLayoutGroup>() : nullptr;
    // A mismatch is logged and nothing more; the list carries on with the constraint it has.
    if (grid != nullptr && static_cast<int>(grid->constraint) != supported) {
        Log::Error(std::string("[ScrollRectLoop] unsupported GridLayout constraint, use ") +
                   std::string(name));
    }
}

// A negative m_ContentSpacing means not measured yet. The result is cached, so later changes to
// the layout group's spacing do not show here.
float ScrollRectLoop::contentSpacing() {
    if (m_ContentSpacing >= 0) {
        return m_ContentSpacing;
    }
    // Returns without caching, so that the spacing is still measured once a content has been
    // assigned.
    if (!m_Content) {
        return 0;
    }
    // Stored before looking for a layout group, which settles the answer at 0 for content that has
    // none.
    m_ContentSpacing = 0;
    GameObject& go = m_Content->GetGameObject();
    if (auto* group = go.GetComponent<HorizontalOrVerticalLayoutGroup>()) {
        m_ContentSpacing = group->spacing;
    } else if (auto* grid = go.GetComponent<GridLayoutGroup>()) {
        m_GridLayout = grid;
        m_ContentSpacing = GetDimension(grid->spacing);
    }
    return m_ContentSpacing;
}

// Gives the number of cells in a line across the scroll direction: the grid's constraint count, or
// 1 without a grid. It is worked out once and then cached.
int ScrollRectLoop::contentConstraintCount() {
    if (m_ContentConstraintCount >= 1) {
        return m_ContentConstraintCount;
    }
    m_ContentConstraintCount = 1;
    if (GridLayoutGroup* grid =
            m_Content ? m_Content->GetGameObject().GetComponent<GridLayoutGroup>() : nullptr) {
        if (grid->constraint == GridLayoutGroup::Constraint::Flexible) {
            Log::Warning("[ScrollRectLoop] Flexible not supported yet");
        }
        m_GridLayout = grid;
        // At least 1, because callers divide by this count and take remainders with it.
        m_ContentConstraintCount = std::max(1, grid->constraintCount);
    }
    return m_ContentConstraintCount;
}

// ---- cells ---------------------------------------------------------------------------------------------

int ScrollRectLoop::DisplayedCount() const {
    // Counts the content's children and not listCell, so a cell stops counting as soon as it is
    // moved to the pool root.
    return m_Content ? m_Content->GetTransform().ChildCount() : 0;
}

// Supplies the cell for one entry, reused or new, and appends it to the content. The caller
// adjusts itemTypeStart or itemTypeEnd, and does so only when a cell comes back.
GameObject* ScrollRectLoop::InstantiateNextItem(int itemIdx) {
    while (!poolStack.empty() && !poolStack.back()) {
        poolStack.pop_back();
    }
    GameObject* cell = nullptr;
    // One pooled cell counts as none: the script is asked for a new one.
    if (poolStack.size() < 2) {
        // The listener answers a request for a new cell through tempNewCell, during the Invoke.
        // Clearing it first keeps the answer to an earlier request from being taken for this one.
        tempNewCell = nullptr;
        onCellChanged.Invoke(itemIdx, nullptr);
        cell = tempNewCell.Get();
        // A listener that created no cell (or handed back a shown one) stops the line here.
        if (cell == nullptr || std::find(listCell.begin(), listCell.end(), cell) != listCell.end()) {
            return nullptr;
        }
    } else {
        cell = poolStack.back().Get();
        poolStack.pop_back();
        // For a pooled cell the listener receives the cell itself and can fill it for the new
        // entry while it is still inactive.
        onCellChanged.Invoke(itemIdx, cell);
    }
    listCell.emplace_back(cell);
    Transform& t = cell->GetTransform();
    t.SetLocalScale(Vector3::One());
    t.SetParent(&m_Content->GetTransform(), false);
    cell->SetActive(true);
    return cell;
}

void ScrollRectLoop::ReturnObjectToPool(GameObject& cell) {
    // The pool root is made on first use and is inactive, so whatever is parked under it stays
    // hidden.
    if (!poolRoot) {
        GameObject& root = GameObject::Create("PoolRoot");
        root.SetActive(false);
        root.GetTransform().SetParent(&GetTransform(), true);
        root.GetTransform().SetLocalPosition(Vector3::Zero());
        poolRoot = &root.GetTransform();
    }
    cell.SetActive(false);
    cell.GetTransform().SetParent(poolRoot.Get(), true);
    // The cell must leave listCell, since InstantiateNextItem rejects a cell still found there as
    // one already shown.
    if (auto it = std::find(listCell.begin(), listCell.end(), &cell); it != listCell.end()) {
        listCell.erase(it);
    }
    // The pool is a stack, so the cell returned last is the first to be used again.
    poolStack.emplace_back(&cell);
}

void ScrollRectLoop::ReturnAllDisplayed() {
    // Runs backwards because each return removes a child from the content. The first child thus
    // ends on top of the pool.
    for (int i = DisplayedCount() - 1; i >= 0; --i) {
        ReturnObjectToPool(m_Content->GetTransform().GetChild(i).GetGameObject());
    }
}

// Moves the content without the move counting as scrolling. With a position of 250 and a previous
// one of 240, a shift of -100 gives 150 and 140, so the measured motion stays 10. The drag start
// moves too, or the next OnDrag would undo the shift.
void ScrollRectLoop::ShiftContent(Vector2 move) {
    m_Content->SetAnchoredPosition(m_Content->AnchoredPosition() + move);
    m_PrevPosition += move;
    m_ContentStartPosition += move;
}

// Appends cells until the last line is complete and returns the largest size among them. A result
// of 0 means that nothing could be added, or that the added cells have no size.
float ScrollRectLoop::NewItemAtEnd() {
    if (!m_Content || (!Endless() && itemTypeEnd >= m_TotalCount)) {
        return 0;
    }
    const int perLine = contentConstraintCount();
    // Completes a partial line or starts a whole one: with 3 per line, 7 shown cells give 3 - 1 =
    // 2, and 6 give 3.
    const int count = perLine - DisplayedCount() % perLine;
    float size = 0;
    for (int i = 0; i < count; ++i) {
        GameObject* cell = InstantiateNextItem(itemTypeEnd);
        if (cell == nullptr) {
            break;
        }
        if (RectTransform* rect = RectOf(*cell)) {
            size = std::max(size, GetSize(*rect));
        }
        ++itemTypeEnd;
        if (!Endless() && itemTypeEnd >= m_TotalCount) {
            break;
        }
    }
    // The threshold only grows here, to one and a half times the largest new line: a line of 80
    // raises it to at least 120.
    threshold = std::max(threshold, size * 1.5f);
    // In a reversed list a line added at the end displaces the cells already shown, and the shift
    // makes up for it.
    if (reverseDirection && size > 0) {
        ShiftContent(-GetVector(size));
    }
    return size;
}

float ScrollRectLoop::NewItemAtStart() {
    const int perLine = contentConstraintCount();
    // A finite list needs a whole line in front of the window: with 3 per line and itemTypeStart
    // at 2, nothing is added. An endless list has no such limit, so its indices can become
    // negative.
    if (!m_Content || (!Endless() && itemTypeStart - perLine < 0)) {
        return 0;
    }
    float size = 0;
    for (int i = 0; i < perLine; ++i) {
        // Entries are requested downwards and each cell becomes the first child, which leaves the
        // children in rising order. From a start of 6 with 3 per line, the requests are 5, 4 and
        // 3.
        GameObject* cell = InstantiateNextItem(itemTypeStart - 1);
        if (cell == nullptr) {
            break;
        }
        // Lowered after the cell has arrived, so a refused request leaves the index matching the
        // first child.
        --itemTypeStart;
        cell->GetTransform().SetAsFirstSibling();
        if (RectTransform* rect = RectOf(*cell)) {
            size = std::max(size, GetSize(*rect));
        }
    }
    threshold = std::max(threshold, size * 1.5f);
    if (!reverseDirection && size > 0) {
        ShiftContent(GetVector(size));
    }
    return size;
}

// Recycles one line from the start and returns its size, or 0 if nothing was removed.
float ScrollRectLoop::DeleteItemAtStart() {
    // Near the end of a finite list the start is kept: with 20 entries, nothing is removed once
    // itemTypeEnd is 19 or 20.
    if ((!Endless() && itemTypeEnd >= m_TotalCount - 1) || DisplayedCount() == 0) {
        return 0;
    }
    const int perLine = contentConstraintCount();
    float size = 0;
    for (int i = 0; i < perLine && DisplayedCount() > 0; ++i) {
        GameObject& cell = m_Content->GetTransform().GetChild(0).GetGameObject();
        if (RectTransform* rect = RectOf(cell)) {
            size = std::max(size, GetSize(*rect));
        }
        ReturnObjectToPool(cell);
        ++itemTypeStart;
    }
    // Without its first line the content would jump by that line's size; the shift cancels the
    // jump.
    if (!reverseDirection) {
        ShiftContent(-GetVector(size));
    }
    return size;
}

float ScrollRectLoop::DeleteItemAtEnd() {
    const int perLine = contentConstraintCount();
    // While the window still begins in the first line of a finite list, its end is kept.
    if ((!Endless() && itemTypeStart < perLine) || DisplayedCount() == 0) {
        return 0;
    }
    float size = 0;
    for (int i = 0; i < perLine; ++i) {
        GameObject& cell = m_Content->GetTransform().GetChild(DisplayedCount() - 1).GetGameObject();
        if (RectTransform* rect = RectOf(cell)) {
            size = std::max(size, GetSize(*rect));
        }
        ReturnObjectToPool(cell);
        --itemTypeEnd;
        // Stops at a line boundary, so that a partial last line goes alone. With 3 per line and
        // itemTypeEnd at 20, two cells are removed and the index stops at 18.
        if (itemTypeEnd % perLine == 0 || DisplayedCount() == 0) {
            break;
        }
    }
    if (reverseDirection) {
        ShiftContent(GetVector(size));
    }
    return size;
}

// Turns a requested start into one that begins a line and, where possible, leaves MaxShowCount
// entries after it. With 50 entries, 5 per line and MaxShowCount 12, a request for 45 becomes 38
// and then 35. Endless lists take the request as it is.
int ScrollRectLoop::ClampStart(int start, int last) {
    if (Endless()) {
        return start;
    }
    start = std::min(m_TotalCount - MaxShowCount, start);
    // Comes after the first limit, which is negative when the list has fewer entries than
    // MaxShowCount.
    start = std::max(0, start);
    start = std::min(start, last);
    return start / contentConstraintCount() * contentConstraintCount();
}

float ScrollRectLoop::FillView(bool atStart) {
    Rect view = ViewRect().GetRect();
    const float sizeToFill = Vertical() ? view.height : view.width;
    float filled = 0;
    while (sizeToFill > 0) {
        const float size = atStart ? NewItemAtStart() : NewItemAtEnd();
        // A size of 0 means the list has ended, the script gave no cell or the cell has no extent.
        // Without this exit the loop would not finish.
        if (size <= 0) {
            break;
        }
        filled += size;
        // The last line may overshoot: a view of 500 with lines of 120 takes five lines and
        // returns 600.
        if (filled >= sizeToFill) {
            break;
        }
    }
    return filled;
}

// Rebuilds the list from an offset counted from its start, or from its end when it is reversed,
// and puts the content back at 0 on the scroll axis.
void ScrollRectLoop::RefillCells(int offset) {
    if (!m_Content) {
        return;
    }
    StopMovement();
    // An empty list shows no cell at all (not one for entry -1).
    // A reversed list fills towards its start from this index, so it may be the count itself.
    const int start = m_TotalCount == 0  ? 0
                      : reverseDirection ? ClampStart(m_TotalCount - offset, m_TotalCount)
                                         : ClampStart(offset, m_TotalCount - 1);
    // The window is made empty at the start index before filling, which then extends it in one
    // direction.
    itemTypeStart = itemTypeEnd = start;
    ReturnAllDisplayed();
    FillView(reverseDirection);
    LayoutRebuilder::MarkLayoutForRebuild(*m_Content);
    // Read after filling, because adding lines may have shifted the content on the way.
    Vector2 pos = m_Content->AnchoredPosition();
    (Vertical() ? pos.y : pos.x) = 0;
    m_Content->SetAnchoredPosition(pos);
}

void ScrollRectLoop::RefillCellsFromEnd(int offset) {
    // Filling backwards from an arbitrary end would not begin on a line boundary in a grid, and an
    // endless list has no end to start from.
    if (!m_Content || Endless() || contentConstraintCount() > 1) {
        return;
    }
    StopMovement();
    // Offset leaves out that many entries at the end: with 50 entries and an offset of 0 the
    // window starts empty at 50 and fills with 49, 48 and so on. A reversed list fills upwards
    // from the offset.
    itemTypeEnd = reverseDirection ? offset : m_TotalCount - offset;
    itemTypeStart = itemTypeEnd;
    ReturnAllDisplayed();
    const float filled = FillView(!reverseDirection);
    LayoutRebuilder::MarkLayoutForRebuild(*m_Content);
    Rect view = ViewRect().GetRect();
    // The part that does not fit into the view: 600 filled in a view of 500 gives 100. The content
    // moves by this much so that its far edge meets the view's, with y at 100 or x at -100, and
    // the signs reversed for a reversed list.
    float d = std::max(0.0f, filled - (Vertical() ? view.height : view.width));
    if (reverseDirection) {
        d = -d;
    }
    Vector2 pos = m_Content->AnchoredPosition();
    if (Vertical()) {
        pos.y = d;
    } else {
        pos.x = -d;
    }
    m_Content->SetAnchoredPosition(pos);
}

// Changes the number of entries while keeping as many shown cells as still fit, and then has the
// kept cells refilled. A negative startIndex leaves the current start in place.
void ScrollRectLoop::SetTotalCountWithStartIndex(int total, int startIndex) {
    m_TotalCount = total;
    const int perLine = contentConstraintCount();
    for (int c = DisplayedCount(); c > 0; c = DisplayedCount()) {
        // Cells go from the end until the window fits the new count and holds whole lines. With 3
        // per line, a start of 0 and 9 cells shown, a count of 8 leaves 6; the partial line is
        // left for a later fill.
        const bool tooMany = !Endless() && (c > total || c + itemTypeStart > total);
        if (!tooMany && c % perLine == 0) {
            break;
        }
        ReturnObjectToPool(m_Content->GetTransform().GetChild(c - 1).GetGameObject());
    }
    if (startIndex >= 0) {
        itemTypeStart = ClampStart(startIndex, total - 1);
    }
    itemTypeEnd =
        Endless() ? DisplayedCount() + itemTypeStart : std::min(DisplayedCount() + itemTypeStart, total);
    const int shown = DisplayedCount();
    // Each kept cell may now stand for a different entry, so the listener sees them all again. The
    // count is checked on every pass because a listener may remove cells.
    for (int k = 0; k < shown && k < DisplayedCount(); ++k) {
        onCellChanged.Invoke(itemTypeStart + k, &m_Content->GetTransform().GetChild(k).GetGameObject());
    }
    // Position and bounds may be unchanged, so without this LateUpdate could take the list for a
    // resting one and skip the recycling.
    mStandable = false;
    if (m_Content) {
        LayoutRebuilder::MarkLayoutForRebuild(*m_Content);
    }
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(*this);
}

void ScrollRectLoop::GotoTop() {
    itemTypeStart = 0;
    if (m_Content) {
        m_Content->SetAnchoredPosition({0, 0});
    }
}

void ScrollRectLoop::SrollToCell(int index, float speed) {
    if (!Endless() && (index < 0 || index >= m_TotalCount)) {
        Log::Warning(TextFormat::Format("invalid index {0}", index));
        return;
    }
    if (speed <= 0) {
        Log::Warning(TextFormat::Format("invalid speed {0}", speed));
        return;
    }
    // Ends an earlier scroll, so that two routines do not move the content at once.
    StopAllRoutines();
    if (IsActiveAndEnabled() && m_Content) {
        scrollToCell = StartRoutine(ScrollToCellRoutine(index, speed));
    }
}

Bounds ScrollRectLoop::ItemBoundsInView(RectTransform& item) {
    return RectTransformUtility::CalculateRelativeRectTransformBounds(ViewRect(), item);
}

// Moves the content by speed units per second until the entry's start edge meets the view's. While
// the entry has no cell, its index gives the direction; once it has one, the real distance is
// measured. A drag pauses the routine.
Routine ScrollRectLoop::ScrollToCellRoutine(int index, float speed) {
    co_await NextFrame{};
    for (bool done = false; !done;) {
        if (m_Dragging || !m_Content) {
            co_await NextFrame{};
            continue;
        }
        const float step = Time::DeltaTime() * speed;
        float move = 0;
        if (index < itemTypeStart) {
            move = -step;
        } else if (index >= itemTypeEnd) {
            move = step;
        } else {
            const Bounds viewBounds = ViewBounds();
            const int child = index - itemTypeStart;
            Bounds item;
            if (child < DisplayedCount()) {
                if (RectTransform* rect = RectOf(m_Content->GetTransform().GetChild(child).GetGameObject())) {
                    item = ItemBoundsInView(*rect);
                }
            }
            // The distance still to travel, positive for forward. With the view's top at 0, the
            // item's top at -130 and a step of 20, six full steps are made and the last one covers
            // the remaining 10.
            float offset;
            if (Vertical()) {
                offset =
                    reverseDirection ? viewBounds.Min().y - item.Min().y : viewBounds.Max().y - item.Max().y;
            } else {
                offset =
                    reverseDirection ? item.Max().x - viewBounds.Max().x : item.Min().x - viewBounds.Min().x;
            }
            if (std::abs(offset) >= step) {
                move = offset < 0 ? -step : step;
            } else {
                move = offset;
                done = true;
            }
        }
        if (move != 0) {
            // ShiftContent keeps this motion out of the measured velocity. The bounds update has
            // to follow at once, as it recycles cells and so changes the indices compared below
            // and in the next pass.
            ShiftContent(GetVector(move));
            UpdateBounds(true);
            // An entry that cannot reach the start edge: stop at the content's end instead of pushing on.
            const bool forward = move > 0;
            const bool atEnd = !Endless() && (forward ? itemTypeEnd >= m_TotalCount : itemTypeStart <= 0);
            const Vector2 back = CalculateOffset({});
            const float along = GetDimension(back);
            // The correction pointing against the move shows that the content has passed its last
            // edge. It is taken back by exactly that amount and the routine ends.
            if (atEnd && along != 0 && (along > 0) != (GetDimension(GetVector(move)) > 0)) {
                ShiftContent(back);
                done = true;
            }
        }
        if (!done) {
            co_await NextFrame{};
        }
    }
    StopMovement();
    UpdateBounds(true);
    // Makes the final state the baseline, so the next LateUpdate does not count the last step as
    // movement.
    UpdatePrevData();
}

// ---- motion --------------------------------------------------------------------------------------------

Bounds ScrollRectLoop::ContentBoundsInView() {
    Matrix4x4 toView = ViewRect().GetTransform().WorldToLocalMatrix();
    auto corners = m_Content->GetWorldCorners();
    // Taking the smallest and largest of all corners gives an upright box in view space even when
    // the content is scaled or rotated against the view.
    Vector3 lo = toView.MultiplyPoint3x4(corners[0]), hi = lo;
    for (size_t i = 1; i < corners.size(); ++i) {
        Vector3 p = toView.MultiplyPoint3x4(corners[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return Bounds::FromMinMax(lo, hi);
}

Bounds ScrollRectLoop::ViewBounds() {
    Rect view = ViewRect().GetRect();
    return {view.Center().ToVector3(), view.Size().ToVector3()};
}

Bounds ScrollRectLoop::FitToView(Bounds bounds, const Bounds& view) const {
    // Content smaller than the view behaves as if it filled the view, around its pivot.
    const Vector2 pivot = m_Content->Pivot();
    const Vector3 excess = view.size - bounds.size;
    if (excess.x > 0) {
        // Moves the centre so that the pivot's side stays put. Content 300 high in a view of 500
        // with a pivot y of 1 has its centre lowered by 100, which keeps the top edge and extends
        // the box downwards.
        bounds.center.x -= excess.x * (pivot.x - 0.5f);
        bounds.size.x = view.size.x;
    }
    if (excess.y > 0) {
        bounds.center.y -= excess.y * (pivot.y - 0.5f);
        bounds.size.y = view.size.y;
    }
    return bounds;
}

// Measures the view and the content and, if asked, recycles cells. Layout stages pass false,
// because they just need measurements and must not change the children.
void ScrollRectLoop::UpdateBounds(bool updateItems) {
    m_ViewBounds = ViewBounds();
    if (!m_Content) {
        return;
    }
    m_ContentBounds = ContentBoundsInView();
    if (updateItems) {
        // UpdateItems gets the true content bounds. The enlargement in FitToView comes last, or a
        // content too short for the view would look as if it already filled it.
        const bool changed = UpdateItems(m_ViewBounds, m_ContentBounds);
        if (changed) {
            LayoutRebuilder::MarkLayoutForRebuild(*m_Content);
        }
        // New or removed cells change the content's size only after a layout, so one is forced
        // before measuring again. Inside a running layout rebuild this is left out.
        if (changed && !CanvasUpdateRegistry::IsRebuildingLayout()) {
            Canvas::ForceUpdateCanvases();
            m_ContentBounds = ContentBoundsInView();
        }
        // Any change means that another line may be due, so the list counts as settled only after
        // an update that changed nothing.
        mStandable = !changed;
    }
    m_ContentBounds = FitToView(m_ContentBounds, m_ViewBounds);
}

// Returns the correction that closes a gap between the content and the view after a move by delta.
// With a view from 0 to 500 and content from 20 to 900, x is -20. FitToView has made the content
// at least as large as the view, so an axis has a gap on one side at most.
Vector2 ScrollRectLoop::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    const Vector3 lo = m_ContentBounds.Min() + delta.ToVector3(),
                  hi = m_ContentBounds.Max() + delta.ToVector3();
    const Vector3 viewLo = m_ViewBounds.Min(), viewHi = m_ViewBounds.Max();
    if (horizontal) {
        if (lo.x > viewLo.x) {
            offset.x = viewLo.x - lo.x;
        } else if (hi.x < viewHi.x) {
            offset.x = viewHi.x - hi.x;
        }
    }
    if (vertical) {
        if (hi.y < viewHi.y) {
            offset.y = viewHi.y - hi.y;
        } else if (lo.y > viewLo.y) {
            offset.y = viewLo.y - lo.y;
        }
    }
    return offset;
}

void ScrollRectLoop::SetContentAnchoredPosition(Vector2 position) {
    const Vector2 current = m_Content->AnchoredPosition();
    // An axis that may not scroll keeps its current coordinate, whatever the caller computed.
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position != current) {
        m_Content->SetAnchoredPosition(position);
        UpdateBounds(true);
    }
}

// Until the first rebuild after enabling, sizes may be out of date, so callers that measure force
// a canvas update. During a layout rebuild the call does nothing.
void ScrollRectLoop::EnsureLayoutHasRebuilt() {
    if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout()) {
        Canvas::ForceUpdateCanvases();
    }
}

// Runs the list each frame: refresh the bounds if something changed, apply spring or inertia when
// not dragged, track velocity while dragged, then update the bars and notify listeners if the
// result differs from the previous frame.
void ScrollRectLoop::LateUpdate() {
    if (!m_Content) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateScrollbarVisibility();
    const Bounds viewNow = ViewBounds();
    // A quiet list skips the bounds update and its recycling.
    if (!mStandable || !Near(viewNow, m_PrevViewBounds) ||
        !Near(FitToView(ContentBoundsInView(), viewNow), m_PrevContentBounds) ||
        !Near(m_Content->AnchoredPosition(), m_PrevPosition)) {
        UpdateBounds(true);
    }
    // Unscaled time keeps the list moving when the game's time scale is zero.
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    if (!m_Dragging && (!Near(offset, {}) || !Near(m_Velocity, {}))) {
        // Keeps the bounds update running in the next frame while there is motion or an edge to
        // return to.
        mStandable = false;
        Vector2 next = m_Content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = m_Velocity[axis];
                // An axis past its edge springs back towards the corrected position. The speed
                // goes through a local that SmoothDamp updates and is stored again afterwards.
                next[axis] =
                    ScrollMotion::SmoothDamp(next[axis], next[axis] + offset[axis], speed, elasticity, dt);
                m_Velocity[axis] = speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.1, a speed of 1000 falls to 100 in a second.
                m_Velocity[axis] *= std::pow(decelerationRate, dt);
                // The decay alone would not reach zero, so speeds under 1 are cut off.
                if (std::abs(m_Velocity[axis]) < 1) {
                    m_Velocity[axis] = 0;
                }
                next[axis] += m_Velocity[axis] * dt;
            } else {
                m_Velocity[axis] = 0;
            }
        }
        // The last elastic step can end with no speed left; it still has to land.
        if (m_Velocity != Vector2{} || next != m_Content->AnchoredPosition()) {
            if (movementType == MovementType::Clamped) {
                // Corrects the target before it is applied, so clamped content does not show past
                // its edge.
                next += CalculateOffset(next - m_Content->AnchoredPosition());
            }
            SetContentAnchoredPosition(next);
        }
    }
    if (m_Dragging && inertia && dt > 0) {
        const Vector2 newVelocity = (m_Content->AnchoredPosition() - m_PrevPosition) / dt;
        // Moves the stored velocity towards the latest measurement to smooth out single jerky
        // frames. A frame of 0.02 seconds takes a fifth of the way, and one of 0.1 seconds or
        // longer takes the new value outright.
        m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, Vector2::One() * std::min(1.0f, dt * 10));
    }
    if (!Near(m_ViewBounds, m_PrevViewBounds) || !Near(m_ContentBounds, m_PrevContentBounds) ||
        !Near(m_Content->AnchoredPosition(), m_PrevPosition)) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(normalizedPosition());
        // Stored last, because the calls above compare and report against the old baseline and can
        // update the bounds themselves.
        UpdatePrevData();
    }
}

void ScrollRectLoop::UpdatePrevData() {
    if (m_Content) {
        m_PrevPosition = m_Content->AnchoredPosition();
    }
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

// ---- pointer events ------------------------------------------------------------------------------------

void ScrollRectLoop::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) {
        // Pressing on a gliding list stops it, even if no drag follows.
        m_Velocity = {};
    }
}

void ScrollRectLoop::OnBeginDrag(PointerEventData& eventData) {
    if (disableTouch || eventData.button != PointerEventData::InputButton::Left || !IsActive() ||
        !m_Content) {
        return;
    }
    // Comes before the content position is read, since recycling may shift the content.
    UpdateBounds(true);
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                          eventData.PressEventCamera());
    m_PointerStartLocalCursor = local.value_or(Vector2{});
    m_ContentStartPosition = m_Content->AnchoredPosition();
    m_Dragging = true;
}

void ScrollRectLoop::OnDrag(PointerEventData& eventData) {
    if (disableTouch || !m_Dragging || eventData.button != PointerEventData::InputButton::Left ||
        !IsActive() || !m_Content) {
        return;
    }
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                          eventData.PressEventCamera());
    if (!local) {
        return;
    }
    // Recycling here may change m_ContentStartPosition through ShiftContent, so it has to come
    // before the next line uses it.
    UpdateBounds(true);
    // The position is worked out from where the drag began and not added up from event to event,
    // so errors do not accumulate.
    Vector2 position = m_ContentStartPosition + (*local - m_PointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - m_Content->AnchoredPosition());
    // Puts the content fully back at the edge. In elastic mode the lines below then let it out
    // again by the rubber amount, scaled by rubberScale.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) {
            position.x -= ScrollMotion::RubberDelta(offset.x, m_ViewBounds.size.x) * rubberScale;
        }
        if (offset.y != 0) {
            position.y -= ScrollMotion::RubberDelta(offset.y, m_ViewBounds.size.y) * rubberScale;
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRectLoop::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) {
        // The velocity gathered during the drag is kept, and LateUpdate turns it into inertia.
        m_Dragging = false;
    }
}

void ScrollRectLoop::OnScroll(PointerEventData& eventData) {
    if (!IsActive() || !m_Content) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds(true);
    Vector2 delta = eventData.scrollDelta;
    // The content's y grows as the list moves forward, opposite to the wheel's sign.
    delta.y *= -1;
    if (vertical && !horizontal) {
        // A list with one direction follows the stronger wheel axis: after the flip, a delta of
        // (3, 1) scrolls a vertical list by 3.
        if (std::abs(delta.x) > std::abs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0;
    }
    Vector2 position = m_Content->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate brings it back.
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - m_Content->AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
}

// ---- normalized positions and scroll bars --------------------------------------------------------------

float ScrollRectLoop::NormalizedOnAxis(int axis) {
    UpdateBounds(true);
    // Read after the bounds update, which can move both indices.
    const int span = itemTypeEnd - itemTypeStart;
    if (m_TotalCount <= 0 || span <= 0) {
        return 0;
    }
    // Hidden entries have no size, so the shown ones provide an average. Content of 600 for 6
    // entries gives 100 each, and 50 entries make 5000.
    const float element = Axis(m_ContentBounds.size, axis) / static_cast<float>(span);
    const float total = element * static_cast<float>(m_TotalCount);
    const float viewSize = Axis(m_ViewBounds.size, axis);
    if (total <= viewSize) {
        return 0;
    }
    if (axis == 0) {
        const float origin = m_ContentBounds.Min().x - element * static_cast<float>(itemTypeStart);
        return (m_ViewBounds.Min().x - origin) / (total - viewSize);
    }
    // The top that the whole list would have. In the example with itemTypeStart at 10 and the
    // content's top 50 above a view of 500, it lies 1050 above, and 1050 / 4500 is about 0.23. The
    // value is thus 0 at the top and grows downwards.
    const float origin = m_ContentBounds.Max().y + element * static_cast<float>(itemTypeStart);
    return (origin - m_ViewBounds.Max().y) / (total - viewSize);
}

Vector2 ScrollRectLoop::normalizedPosition() {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

float ScrollRectLoop::horizontalNormalizedPosition() {
    return NormalizedOnAxis(0);
}

float ScrollRectLoop::verticalNormalizedPosition() {
    return NormalizedOnAxis(1);
}

void ScrollRectLoop::setNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// Reverses NormalizedOnAxis with the same average entry size. It moves the content and leaves the
// bounds update at the end to bring in the matching cells.
void ScrollRectLoop::SetNormalizedPosition(float value, int axis) {
    if (!m_Content || m_TotalCount <= 0 || itemTypeEnd <= itemTypeStart) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds(true);
    const int span = itemTypeEnd - itemTypeStart;
    if (span <= 0) {
        return;
    }
    const float element = Axis(m_ContentBounds.size, axis) / static_cast<float>(span);
    const float total = element * static_cast<float>(m_TotalCount);
    const float hidden = total - Axis(m_ViewBounds.size, axis);
    Vector3 local = m_Content->GetTransform().LocalPosition();
    float current = axis == 0 ? local.x : local.y;
    float target;
    if (axis == 0) {
        // The content's left edge that puts the view at `value` of the whole list.
        const float origin = m_ViewBounds.Min().x - value * hidden;
        target = current + origin + element * static_cast<float>(itemTypeStart) - m_ContentBounds.Min().x;
    } else {
        const float origin = m_ViewBounds.Max().y + value * hidden;
        // Replaces the content's present edge by the wanted one. With the numbers above and a
        // value of 0.5 the wanted top is 2250, so the content moves by 2250 - 1000 - 50 = 1200.
        target = current + origin - element * static_cast<float>(itemTypeStart) - m_ContentBounds.Max().y;
    }
    if (std::abs(current - target) > floatThreshold) {
        (axis == 0 ? local.x : local.y) = target;
        m_Content->GetTransform().SetLocalPosition(local);
        // Inertia left on this axis would carry the list away from the position just set.
        m_Velocity[axis] = 0;
        UpdateBounds(true);
    }
}

void ScrollRectLoop::UpdateScrollbars(Vector2 offset) {
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = axis == 0 ? hScrollbar.Get() : vScrollbar.Get();
        if (bar == nullptr) {
            continue;
        }
        const float contentSize = Axis(m_ContentBounds.size, axis);
        const int span = itemTypeEnd - itemTypeStart;
        float size = 1;
        if (contentSize > 0 && m_TotalCount >= 1) {
            // The visible share of the whole list: a view of 500 over content of 600 with 6 of 50
            // entries gives 0.1. Pulling past an edge shrinks the handle by the size of the gap.
            size = std::clamp((Axis(m_ViewBounds.size, axis) - std::abs(offset[axis])) / contentSize *
                                  static_cast<float>(span) / static_cast<float>(m_TotalCount),
                              0.0f, 1.0f);
        }
        bar->SetSize(size);
        // Set without notifying, otherwise the bar's listener would call SetNormalizedPosition and
        // move the list in turn.
        bar->SetValueWithoutNotify(std::clamp(NormalizedOnAxis(axis), 0.0f, 1.0f));
    }
}

void ScrollRectLoop::UpdateScrollbarVisibility() {
    // A permanent bar shows while its axis may move; an auto-hiding one while its axis needs scrolling.
    // An expanding bar that comes or goes changes the viewport, so the list lays itself out again.
    auto apply = [this](Scrollbar* bar, ScrollbarVisibility mode, bool allowed, bool needed) {
        if (bar == nullptr) {
            return;
        }
        const bool show = mode == ScrollbarVisibility::Permanent ? allowed : needed;
        if (bar->GetGameObject().ActiveSelf() != show) {
            bar->GetGameObject().SetActive(show);
            if (mode == ScrollbarVisibility::AutoHideAndExpandViewport) {
                LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Of(GetGameObject()));
            }
        }
    };
    apply(hScrollbar.Get(), horizontalScrollbarVisibility, horizontal, HScrollingNeeded());
    apply(vScrollbar.Get(), verticalScrollbarVisibility, vertical, VScrollingNeeded());
}

void ScrollRectLoop::UpdateCachedData() {
    auto rectOf = [](Scrollbar* bar) {
        return bar != nullptr ? &RectTransform::Of(bar->GetGameObject()) : nullptr;
    };
    m_HorizontalScrollbarRect = rectOf(hScrollbar.Get());
    m_VerticalScrollbarRect = rectOf(vScrollbar.Get());
    const Transform* self = &GetTransform();
    auto isChild = [self](RectTransform* rect) {
        return rect == nullptr || rect->GetTransform().Parent() == self;
    };
    // The viewport makes room for a bar only if it and the bars are direct children of the list; a
    // missing bar does not stand in the way. A list serving as its own viewport fails this test,
    // so it is not resized.
    const bool allAreChildren = isChild(&ViewRect()) && isChild(m_HorizontalScrollbarRect.Get()) &&
                                isChild(m_VerticalScrollbarRect.Get());
    m_HSliderExpand = allAreChildren && m_HorizontalScrollbarRect &&
                      horizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_VSliderExpand = allAreChildren && m_VerticalScrollbarRect &&
                      verticalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_HSliderHeight = m_HorizontalScrollbarRect ? m_HorizontalScrollbarRect->GetRect().height : 0;
    m_VSliderWidth = m_VerticalScrollbarRect ? m_VerticalScrollbarRect->GetRect().width : 0;
}

void ScrollRectLoop::UpdateScrollbarLayout() {
    // Stretches the horizontal bar across the list and shortens it by the vertical bar's width and
    // spacing while that bar is needed, so the two do not meet in the corner. The block below does
    // the same for the other bar.
    if (m_VSliderExpand && m_HorizontalScrollbarRect) {
        RectTransform& bar = *m_HorizontalScrollbarRect;
        bar.SetAnchorMin({0, bar.AnchorMin().y});
        bar.SetAnchorMax({1, bar.AnchorMax().y});
        bar.SetAnchoredPosition({0, bar.AnchoredPosition().y});
        bar.SetSizeDelta(
            {VScrollingNeeded() ? -(m_VSliderWidth + verticalScrollbarSpacing) : 0, bar.SizeDelta().y});
    }
    if (m_HSliderExpand && m_VerticalScrollbarRect) {
        RectTransform& bar = *m_VerticalScrollbarRect;
        bar.SetAnchorMin({bar.AnchorMin().x, 0});
        bar.SetAnchorMax({bar.AnchorMax().x, 1});
        bar.SetAnchoredPosition({bar.AnchoredPosition().x, 0});
        bar.SetSizeDelta(
            {bar.SizeDelta().x, HScrollingNeeded() ? -(m_HSliderHeight + horizontalScrollbarSpacing) : 0});
    }
}

// ---- layout --------------------------------------------------------------------------------------------

void ScrollRectLoop::Rebuild(CanvasUpdate stage) {
    if (stage == CanvasUpdate::PostLayout) {
        // Measures without recycling, since the layout pass is still running.
        UpdateBounds(false);
        UpdateScrollbars({});
        UpdatePrevData();
        m_HasRebuiltLayout = true;
    }
}

void ScrollRectLoop::SetLayoutHorizontal() {
    UpdateCachedData();
    if (!m_Content || !(m_HSliderExpand || m_VSliderExpand)) {
        return;
    }
    // The viewport fills the list, then gives way to each expanding bar its content needs, spacing
    // included; the vertical bar is checked again once the horizontal one has taken its height.
    RectTransform& view = ViewRect();
    auto measure = [this](bool relayout) {
        if (relayout) {
            LayoutRebuilder::ForceRebuildLayoutImmediate(*m_Content);
        }
        UpdateBounds(false);
    };
    // Anchors at the corners with no size difference make the viewport fill its parent, so that
    // the need for bars is first judged at full size.
    view.SetAnchorMin({0, 0});
    view.SetAnchorMax({1, 1});
    view.SetSizeDelta({0, 0});
    view.SetAnchoredPosition({0, 0});
    measure(true);
    if (m_VSliderExpand && VScrollingNeeded()) {
        view.SetSizeDelta({-(m_VSliderWidth + verticalScrollbarSpacing), view.SizeDelta().y});
        // A narrower viewport can change the content's layout, hence the full relayout here. The
        // horizontal bar below takes height, and measuring again is enough.
        measure(true);
    }
    if (m_HSliderExpand && HScrollingNeeded()) {
        view.SetSizeDelta({view.SizeDelta().x, -(m_HSliderHeight + horizontalScrollbarSpacing)});
        measure(false);
    }
    // Zero x and negative y mean that the horizontal bar has taken height while the vertical one
    // was not needed before.
    if (m_VSliderExpand && VScrollingNeeded() && view.SizeDelta().x == 0 && view.SizeDelta().y < 0) {
        view.SetSizeDelta({-(m_VSliderWidth + verticalScrollbarSpacing), view.SizeDelta().y});
    }
}

void ScrollRectLoop::SetLayoutVertical() {
    // Works with the flags and bar sizes that SetLayoutHorizontal has cached, so that stage has to
    // run first.
    UpdateScrollbarLayout();
    if (m_Content) {
        UpdateBounds(false);
    }
}

// ---- templates -----------------------------------------------------------------------------------------

void ScrollRectLoop::RegisterFields() {
    using R = ComponentFieldRegistry;
    // One list of fields serves both concrete lists, so a field added here reaches the vertical
    // and the horizontal type alike.
    auto fields = [](R::Type& t) {
        R::AddField(t, "threshold", &ScrollRectLoop::threshold);
        R::AddField(t, "reverseDirection", &ScrollRectLoop::reverseDirection);
        R::AddField(t, "rubberScale", &ScrollRectLoop::rubberScale);
        R::AddField(t, "MaxShowCount", &ScrollRectLoop::MaxShowCount);
        R::AddReference(t, "content", &ScrollRectLoop::m_Content);
        R::AddReference(t, "viewport", &ScrollRectLoop::m_ViewRect);
        R::AddField(t, "horizontal", &ScrollRectLoop::horizontal);
        R::AddField(t, "vertical", &ScrollRectLoop::vertical);
        R::AddField(t, "movementType", &ScrollRectLoop::movementType);
        R::AddField(t, "elasticity", &ScrollRectLoop::elasticity);
        R::AddField(t, "inertia", &ScrollRectLoop::inertia);
        R::AddField(t, "decelerationRate", &ScrollRectLoop::decelerationRate);
        R::AddField(t, "scrollSensitivity", &ScrollRectLoop::scrollSensitivity);
        // The scroll bars go through their setters because these attach the value listener; a
        // directly written reference would leave the bar without effect on the list.
        R::AddReferenceAccessors(t, "horizontalScrollbar", &ScrollRectLoop::horizontalScrollbar,
                                 &ScrollRectLoop::setHorizontalScrollbar);
        R::AddReferenceAccessors(t, "verticalScrollbar", &ScrollRectLoop::verticalScrollbar,
                                 &ScrollRectLoop::setVerticalScrollbar);
        R::AddField(t, "horizontalScrollbarVisibility", &ScrollRectLoop::horizontalScrollbarVisibility);
        R::AddField(t, "verticalScrollbarVisibility", &ScrollRectLoop::verticalScrollbarVisibility);
        R::AddField(t, "horizontalScrollbarSpacing", &ScrollRectLoop::horizontalScrollbarSpacing);
        R::AddField(t, "verticalScrollbarSpacing", &ScrollRectLoop::verticalScrollbarSpacing);
    };
    // Each type is looked up by itself, so repeated calls do not register either of them twice.
    if (R::Find("ScrollRectLoopVertical") == nullptr) {
        fields(R::RegisterType<ScrollRectLoopVertical>("ScrollRectLoopVertical"));
    }
    if (R::Find("ScrollRectLoopHorizontal") == nullptr) {
        fields(R::RegisterType<ScrollRectLoopHorizontal>("ScrollRectLoopHorizontal"));
    }
}
