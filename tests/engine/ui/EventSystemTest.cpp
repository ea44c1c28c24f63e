/*
 * Feeds simulated mouse and touch input through an EventSystem and checks which handlers run and
 * in what order. Recorder components append to one shared list, so a single comparison covers the
 * calls to several objects at once. Targets are images placed under a canvas with a
 * GraphicRaycaster, and sibling order, sorting order and canvas groups decide which of them a
 * pointer reaches. Some tests skip the input and query RaycastAll or ExecuteEvents directly.
 */
#include "engine/ui/events/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/UIDrawList.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IDropHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "support/UIFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Shared by all recorders, so the order between different objects is kept too. It outlives a
// single test, which is why SetUp clears it.
std::vector<std::string> events;

// Records every pointer event it gets as "<object>.<event>".
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    std::string_view TypeName() const override { return "Recorder"; }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    // The dragging flag goes into the recorded text, so a plain "click" in an expected list also
    // proves that the flag was false when the click arrived.
    void OnPointerClick(PointerEventData& e) override { Add(e.dragging ? "click-dragging" : "click"); }

protected:
    void Add(const char* what) { events.push_back(GetGameObject().Name() + "." + what); }
};

// Inherits the pointer handlers as well, so drag events land in the same list as enter, down, up
// and exit, and their relative order can be checked.
class DragRecorder : public Recorder, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData& e) override {
        Add("drag");
        // Overwritten on each drag event: only the latest step remains, not the sum since the
        // press.
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    Vector2 lastDelta;
};

class DropRecorder : public Recorder, public IDropHandler {
public:
    void OnDrop(PointerEventData& e) override {
        Add("drop");
        // A plain pointer that doesn't keep the object alive; compare it only while the dragged
        // object still exists. It stays null if no drop arrives.
        dropped = e.pointerDrag.Get();
    }
    GameObject* dropped = nullptr;
};

class EventSystemTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        events.clear();
        GameObject& es = GameObject::Create("EventSystem");
        es.AddComponent<EventSystem>();
        es.AddComponent<StandaloneInputModule>();
        canvas = &MakeRect("canvas");
        canvas->GetGameObject().AddComponent<Canvas>();
        canvas->GetGameObject().AddComponent<GraphicRaycaster>();
        Canvas::ForceUpdateCanvases(); // places the canvas over the screen before targets are put on it
    }
    // A 100 × 100 raycast-target image centred at the screen point.
    RectTransform& MakeTarget(std::string_view name, Vector2 screen, RectTransform* parent = nullptr) {
        // Without a parent the target goes directly under the canvas. No size is set, so the 100 ×
        // 100 extent relies on the default size that MakeRect leaves.
        RectTransform& rt = MakeRect(name, parent != nullptr ? parent : canvas);
        rt.GetGameObject().AddComponent<Image>();
        // Set after parenting and as a world position, so the target lands on the given point
        // wherever its parent is. This treats screen pixels as world units.
        rt.GetTransform().SetPosition(screen.ToVector3());
        return rt;
    }
    RectTransform* canvas = nullptr;
};

} // namespace

TEST_F(EventSystemTest, ClickRunsEnterDownUpClickAndTheButton) {
    RectTransform& target = MakeTarget("b", {500, 500});
    target.GetGameObject().AddComponent<Recorder>();
    auto& button = target.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    // Starts off the target, which covers 450 to 550 on both axes, so that the next move is what
    // produces the enter event.
    Mouse({10, 10});
    Mouse({500, 500});
    Mouse({505, 500}, +1);
    Mouse({505, 500}, -1);
    Mouse({900, 900});
    EXPECT_EQ(events, (std::vector<std::string>{"b.enter", "b.down", "b.up", "b.click", "b.exit"}));
    EXPECT_EQ(clicks, 1);

    // Not interactable: no click; released elsewhere: no click either.
    button.SetInteractable(false);
    Mouse({500, 500}, +1);
    Mouse({500, 500}, -1);
    // Made interactable again before the next press, so that the release at 900, outside the
    // target, is the only reason left for the missing click.
    button.SetInteractable(true);
    Mouse({500, 500}, +1);
    Mouse({900, 900}, -1);
    EXPECT_EQ(clicks, 1);
    button.onClick.RemoveAllListeners();
    // The button is interactable here, so an unchanged count shows that the listener is gone and
    // not that the press was refused.
    button.Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndDropsOnTheTarget) {
    RectTransform& source = MakeTarget("src", {300, 300});
    auto& drag = source.GetGameObject().AddComponent<DragRecorder>();
    RectTransform& sink = MakeTarget("dst", {700, 300});
    auto& drop = sink.GetGameObject().AddComponent<DropRecorder>();

    Mouse({300, 300});
    Mouse({300, 300}, +1);
    Mouse({305, 300}); // under the 10 px threshold
    EXPECT_EQ(events, (std::vector<std::string>{"src.enter", "src.down"}));
    // Now 20 px from the press point. Crossing the threshold yields both begin and the first drag
    // event from this one move.
    Mouse({320, 300});
    Mouse({700, 300});
    // The delta is measured from the previous mouse position, not from the press: 700 - 320 = 380,
    // where the press point would give 400.
    EXPECT_EQ(drag.lastDelta, (Vector2{380, 0}));
    Mouse({700, 300}, -1);
    // Hover follows the mouse during the drag; the drop goes to the object under it.
    EXPECT_EQ(events, (std::vector<std::string>{"src.enter", "src.down", "src.begin", "src.drag", "src.exit",
                                                "dst.enter", "src.drag", "src.up", "dst.drop", "src.end"}));
    // The dragged object must still be known when the drop runs, which is why src.end comes after
    // dst.drop in the list above.
    EXPECT_EQ(drop.dropped, &source.GetGameObject());
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
    RectTransform& parent = MakeTarget("parent", {400, 400});
    parent.GetGameObject().AddComponent<Recorder>();
    RectTransform& child = MakeTarget("child", {400, 400}, &parent); // an image with no handlers
    PointerEventData data;
    // The lookup climbs: the child has no click handler, so the search goes on to its parent.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(&child.GetGameObject()),
              &parent.GetGameObject());
    // Execute, in contrast, tries only the object it is given. It returns false and the parent
    // isn't called, so the list stays empty.
    EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(&child.GetGameObject(), data,
                                                              &IPointerClickHandler::OnPointerClick));
    EXPECT_TRUE(events.empty());

    // With real input the child is hit first, being drawn over its parent, yet the parent's
    // recorder gets the events. There was no earlier move, so enter and down both come from this
    // press.
    Mouse({400, 400}, +1);
    Mouse({400, 400}, -1);
    EXPECT_EQ(events, (std::vector<std::string>{"parent.enter", "parent.down", "parent.up", "parent.click"}));
}

TEST_F(EventSystemTest, RaycastAllIsFrontMostFirstAndHonoursCanvasGroups) {
    RectTransform& back = MakeTarget("back", {400, 400});
    back.GetGameObject().AddComponent<Recorder>();
    RectTransform& front = MakeTarget("front", {420, 400});
    front.GetGameObject().AddComponent<Recorder>();
    auto names = [] {
        std::vector<std::string> out;
        // x = 410 lies in both targets: back covers 350 to 450 and front 370 to 470. Siblings
        // created later are drawn in front, hence front comes first.
        for (auto& r : EventSystem::Current()->RaycastAll({410, 400})) {
            out.push_back(r.gameObject->Name());
        }
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"front", "back"}));

    RectTransform& popup = MakeRect("popup", canvas);
    RectTransform& shield = MakeTarget("shield", {410, 400}, &popup);
    shield.SetSizeDelta({1000, 1000});
    EXPECT_EQ(names().front(), "shield");
    // The group sits on the popup, not on the shield, so this also checks that blocksRaycasts
    // reaches descendants.
    auto& group = popup.GetGameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(names(), (std::vector<std::string>{"front", "back"}));

    // With front no longer a target, the pointer falls through to back at the same point. The
    // RaycastAll queries above recorded nothing, so the list holds just this click.
    front.GetGameObject().GetComponent<Image>()->raycastTarget = false;
    Mouse({410, 400}, +1);
    Mouse({410, 400}, -1);
    EXPECT_EQ(events, (std::vector<std::string>{"back.enter", "back.down", "back.up", "back.click"}));

    // A nested canvas sorted in front wins over a later sibling below it.
    RectTransform& overlay = MakeRect("overlay", canvas);
    // As first sibling the overlay would be drawn below the others; only its sorting order can
    // bring it to the front. It gets no GraphicRaycaster of its own, and the hit is expected all
    // the same.
    overlay.GetTransform().SetAsFirstSibling();
    auto& nested = overlay.GetGameObject().AddComponent<Canvas>();
    nested.overrideSorting = true;
    nested.SetSortingOrder(10);
    MakeTarget("top", {410, 400}, &overlay);
    EXPECT_EQ(names().front(), "top");
}

TEST_F(EventSystemTest, HitsKeepTheirPlaceInTheDrawListAmongOtherGraphics) {
    // A second canvas drawn first, and graphics that are no targets, come before the hits in the list.
    RectTransform& under = MakeRect("under");
    under.GetGameObject().AddComponent<Canvas>().SetSortingOrder(-1);
    under.GetGameObject().AddComponent<GraphicRaycaster>();
    Canvas::ForceUpdateCanvases();
    MakeTarget("other", {100, 100}, &under);
    MakeTarget("under-hit", {410, 400}, &under);
    MakeTarget("decor", {410, 400}).GetGameObject().GetComponent<Image>()->raycastTarget = false;
    MakeTarget("away", {900, 900});
    MakeTarget("hit", {410, 400});
    // If each graphic takes one item, the order is other, under-hit, decor, away, hit. The two
    // hits would then have indices 1 and 4, which a count of hits alone would not give.
    const auto drawn = UIDrawList::Build(nullptr);
    std::vector<std::string> names;
    for (const RaycastResult& r : EventSystem::Current()->RaycastAll({410, 400})) {
        names.push_back(r.gameObject->Name());
        const auto at = std::ranges::find_if(drawn, [&](const UIDrawList::Item& item) {
            return &item.graphic->GetGameObject() == r.gameObject.Get();
        });
        // Stops the test when the hit isn't in the list, since the distance computed next would
        // then be just the list's size.
        ASSERT_NE(at, drawn.end());
        EXPECT_EQ(r.drawIndex, at - drawn.begin()) << r.gameObject->Name();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"hit", "under-hit"}));
}

TEST_F(EventSystemTest, TwoFingersAreRoutedSeparately) {
    MakeTarget("a", {200, 200}).GetGameObject().AddComponent<Recorder>();
    MakeTarget("b", {800, 200}).GetGameObject().AddComponent<Recorder>();
    Input::InjectTouch(0, {200, 200}, TouchPhase::Began);
    Input::InjectTouch(1, {800, 200}, TouchPhase::Began);
    // Both touches begin in one frame and are handled one finger after the other: all of a's
    // events come before b's.
    PlayerLoop::RunFrame();
    // Ends 5 px from where it began, still inside b, so it counts as a click. Finger 0 gets no new
    // input and stays pressed through this frame.
    Input::InjectTouch(1, {800, 205}, TouchPhase::Ended);
    PlayerLoop::RunFrame();
    Input::InjectTouch(0, {200, 200}, TouchPhase::Ended);
    PlayerLoop::RunFrame();
    // One more frame after the last touch ended, before the count is expected to be zero. The
    // exits come with the release itself, since a lifted finger no longer hovers, unlike the
    // mouse.
    PlayerLoop::RunFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"a.enter", "a.down", "b.enter", "b.down", "b.up", "b.click",
                                                "b.exit", "a.up", "a.click", "a.exit"}));
}
