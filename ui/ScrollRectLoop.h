#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/canvas/ICanvasElement.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/events/IScrollHandler.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/ILayoutGroup.h"
#include "engine/ui/widgets/Scrollbar.h"

#include <array>
#include <vector>

// A scroll view whose content holds only the cells on screen (plus a margin) while the list stands for
// `totalCount` entries. Cells leaving the view go to a pool and come back for entries entering it; each
// (re)assignment raises `onCellChanged` with the entry index. The two forms fix the scrolling axis.
class ScrollRectLoop : public Engine::Behaviour,
                       public Engine::IInitializePotentialDragHandler,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler,
                       public Engine::IScrollHandler,
                       public Engine::ICanvasElement,
                       public Engine::ILayoutElement,
                       public Engine::ILayoutGroup {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

    // Tolerance of the position and bounds comparisons.
    static constexpr float floatThreshold = 0.01f;

    std::string_view TypeName() const override { return "ScrollRectLoop"; }

    int poolSize = 5;                                       // kept for scripts
    std::vector<Engine::Ref<Engine::Object>> objectsToFill; // kept for scripts
    float threshold = 10;
    bool reverseDirection = false;
    float rubberScale = 1;
    // The cell most recently created for this list by the window manager.
    Engine::Ref<Engine::GameObject> tempNewCell;
    // A refill's start index is at most totalCount - MaxShowCount.
    int MaxShowCount = 0;

    // A cell was given an entry: (entry index, the cell or none when the script must create one).
    Engine::UIEvent<int, Engine::GameObject*> onCellChanged;

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    float horizontalScrollbarSpacing = 0;
    float verticalScrollbarSpacing = 0;
    // Raised with the normalized position whenever position or bounds changed in a frame.
    Engine::UIEvent<Engine::Vector2> onValueChanged;
    float flexibleWidth = -1;

    Engine::RectTransform* content() const;
    void setContent(Engine::RectTransform* rect);
    Engine::RectTransform* viewport() const;
    void setViewport(Engine::RectTransform* rect);
    Engine::Scrollbar* horizontalScrollbar() const { return hScrollbar.Get(); }
    void setHorizontalScrollbar(Engine::Scrollbar* bar);
    Engine::Scrollbar* verticalScrollbar() const { return vScrollbar.Get(); }
    void setVerticalScrollbar(Engine::Scrollbar* bar);

    int totalCount() const { return m_TotalCount; }
    void setTotalCount(int value) { SetTotalCountWithStartIndex(value, -1); }
    // The count setter with a new start index; a negative start keeps the current one.
    void SetTotalCountWithStartIndex(int total, int startIndex);
    // Rebuilds the displayed cells from entry `offset` (from totalCount - offset when reversed).
    void RefillCells(int offset = 0);
    // Rebuilds the displayed cells so that the view ends at entry totalCount - offset.
    void RefillCellsFromEnd(int offset = 0);
    void Test() { RefillCells(5); }
    // Scrolls smoothly until entry `index` is aligned with the start edge of the view.
    void SrollToCell(int index, float speed);
    // Start index 0 and the content at (0, 0); the cells keep their entries.
    void GotoTop();
    void SetEnableTouch(bool enable) { disableTouch = !enable; }
    bool IsTouchEnabled() const { return !disableTouch; }
    bool IsActive() const { return IsActiveAndEnabled(); }
    void StopMovement() { m_Velocity = {}; }

    int ItemTypeStart() const { return itemTypeStart; }
    int ItemTypeEnd() const { return itemTypeEnd; }
    Engine::Transform* PoolRoot() const { return poolRoot.Get(); }
    int PooledCount() const { return static_cast<int>(poolStack.size()); }

    Engine::Vector2 velocity() const { return m_Velocity; }
    void setVelocity(Engine::Vector2 v) { m_Velocity = v; }
    bool IsDragging() const { return m_Dragging; }
    Engine::Vector2 normalizedPosition();
    void setNormalizedPosition(Engine::Vector2 value);
    float horizontalNormalizedPosition();
    void setHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition();
    void setVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnInitializePotentialDrag(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnScroll(Engine::PointerEventData& eventData) override;

    void Rebuild(Engine::CanvasUpdate stage) override;
    void LayoutComplete() override {}
    void GraphicUpdateComplete() override {}
    void CalculateLayoutInputHorizontal() override { UpdateCachedData(); }
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return -1; }
    float PreferredWidth() const override { return -1; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return -1; }
    float PreferredHeight() const override { return -1; }
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return -1; }
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void LateUpdate() override;

    // Registers the template types of the list's two forms; safe to call more than once.
    static void RegisterFields();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Size of one cell along the axis, spacing included.
    virtual float GetSize(Engine::RectTransform& item);
    // The scrolling axis's component of a vector.
    virtual float GetDimension(Engine::Vector2 v) const;
    // A content move of `value` along the axis.
    virtual Engine::Vector2 GetVector(float value) const;
    // Adds and removes lines at both edges; true when any cell changed.
    virtual bool UpdateItems(const Engine::Bounds& viewBounds, const Engine::Bounds& contentBounds);

    float contentSpacing();
    int contentConstraintCount();
    Engine::GridLayoutGroup* gridLayout() const { return m_GridLayout.Get(); }

    // Runs `step` (a line added or removed) while it changes something and `more(total size so far)` holds.
    template <class Step, class More> static bool Repeat(Step step, More more) {
        float total = 0;
        bool changed = false;
        for (;;) {
            const float size = step();
            if (size <= 0) {
                return changed;
            }
            changed = true;
            total += size;
            if (!more(total)) {
                return changed;
            }
        }
    }
    // The grid constraint a form supports; any other is logged.
    void CheckGridConstraint(int supported, std::string_view name);

    float NewItemAtStart();
    float NewItemAtEnd();
    float DeleteItemAtStart();
    float DeleteItemAtEnd();

    int directionSign = 0;

private:
    bool Vertical() const { return directionSign < 0; }
    bool Endless() const { return m_TotalCount < 0; }
    Engine::RectTransform& ViewRect();
    int DisplayedCount() const;
    Engine::GameObject* InstantiateNextItem(int itemIdx);
    void ReturnObjectToPool(Engine::GameObject& cell);
    void ReturnAllDisplayed();
    float FillView(bool atStart);
    // The clamps of a refill's start, in order: at most count - MaxShowCount, at least 0, at most `last`,
    // then down to a line's start.
    int ClampStart(int start, int last);
    void ShiftContent(Engine::Vector2 move);
    Engine::Routine ScrollToCellRoutine(int index, float speed);
    Engine::Bounds ItemBoundsInView(Engine::RectTransform& item);

    void EnsureLayoutHasRebuilt();
    void UpdateBounds(bool updateItems);
    Engine::Bounds ViewBounds();
    Engine::Bounds ContentBoundsInView();
    Engine::Bounds FitToView(Engine::Bounds bounds, const Engine::Bounds& view) const;
    Engine::Vector2 CalculateOffset(Engine::Vector2 delta) const;
    void SetContentAnchoredPosition(Engine::Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedOnAxis(int axis);
    void UpdateScrollbars(Engine::Vector2 offset);
    void UpdateScrollbarVisibility();
    // The scroll-bar rectangles and whether each auto-hiding bar shrinks the viewport: only when the
    // viewport and both bars are children of the list.
    void UpdateCachedData();
    // Keeps each expanding bar along its whole edge, short of the other bar while that one shows.
    void UpdateScrollbarLayout();
    bool HScrollingNeeded() const { return m_ContentBounds.size.x > m_ViewBounds.size.x + floatThreshold; }
    bool VScrollingNeeded() const { return m_ContentBounds.size.y > m_ViewBounds.size.y + floatThreshold; }
    void UpdatePrevData();

    Engine::Ref<Engine::Transform> poolRoot;
    std::vector<Engine::Ref<Engine::GameObject>> poolStack;
    std::vector<Engine::Ref<Engine::GameObject>> listCell;
    int itemTypeStart = 0;
    int itemTypeEnd = 0;
    float m_ContentSpacing = -1;
    Engine::Ref<Engine::GridLayoutGroup> m_GridLayout;
    bool disableTouch = false;
    int m_ContentConstraintCount = 0;
    int m_TotalCount = 0;
    Engine::Ref<Engine::RectTransform> m_Content;
    Engine::Ref<Engine::RectTransform> m_ViewRect;
    Engine::Ref<Engine::Scrollbar> hScrollbar;
    Engine::Ref<Engine::Scrollbar> vScrollbar;
    int hListener = 0;
    int vListener = 0;

    Engine::Vector2 m_PointerStartLocalCursor;
    Engine::Vector2 m_ContentStartPosition;
    Engine::Bounds m_ContentBounds;
    Engine::Bounds m_ViewBounds;
    Engine::Vector2 m_Velocity;
    bool m_Dragging = false;
    Engine::Vector2 m_PrevPosition;
    Engine::Bounds m_PrevContentBounds;
    Engine::Bounds m_PrevViewBounds;
    bool m_HasRebuiltLayout = false;
    bool m_HSliderExpand = false;
    bool m_VSliderExpand = false;
    float m_HSliderHeight = 0;
    float m_VSliderWidth = 0;
    Engine::Ref<Engine::RectTransform> m_HorizontalScrollbarRect;
    Engine::Ref<Engine::RectTransform> m_VerticalScrollbarRect;
    bool mStandable = false;
    Engine::RoutineHandle scrollToCell;
};
