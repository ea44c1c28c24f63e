/*
 * Checks where a vertical list comes to rest when a drag ends. The fixture builds the view, the
 * content and its items, forces one layout pass and wires the corrector to them. DragEnd then sets
 * a scroll distance and a speed and calls the end-of-drag handler directly. The tests read the
 * velocity and the corrector's values right after that call, and where a snap is expected they run
 * frames to see the content arrive.
 */
#include "ui/ScrollRectCorrector.h"

#include "engine/core/PlayerLoop.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "support/UIFixture.h"

using namespace Engine;

namespace {

// Five 100-unit items below a top padding of 10 in a 400 x 300 scroll view.
class ScrollRectCorrectorTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        RectTransform& root = MakeRect("root");
        root.GetGameObject().AddComponent<Canvas>();
        RectTransform& view = MakeRect("view", &root);
        view.SetSizeDelta({400, 300});
        view.SetPivot({0.5f, 1}); // the content's local y is then its scroll distance
        scroll = &view.GetGameObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = &MakeRect("content", &view);
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        // 10 above, 5 x 100 of items and 20 below make 530, so the last item ends at 510 and the
        // content can scroll by 530 - 300 = 230.
        content->SetSizeDelta({0, 530});
        auto& group = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
        group.padding.top = 10;
        group.padding.bottom = 20;
        group.childControlHeight = true;
        group.childForceExpandHeight = false;
        for (int i = 0; i < 5; ++i) {
            RectTransform& item = MakeRect("item" + std::to_string(i), content);
            item.SetPivot({0.5f, 1});
            item.GetGameObject().AddComponent<LayoutElement>().preferredHeight = 100;
        }
        scroll->content = content;
        // The first DragEnd comes before any frame has run, so the items get their heights and
        // positions here.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
        corrector = &view.GetGameObject().AddComponent<ScrollRectCorrector>();
        corrector->content = &content->GetGameObject();
        corrector->scorllRect = scroll;
        // The references are set after creation here; a template sets them before.
        corrector->layoutGroup = &group;
        corrector->contentRectTf = content;
    }

    void DragEnd(float contentY) {
        Vector3 p = content->GetTransform().LocalPosition();
        p.y = contentY;
        content->GetTransform().SetLocalPosition(p);
        // The speed is not zero, so a drag end that stops the list can be told from one that
        // leaves it alone.
        scroll->SetVelocity({0, 500});
        PointerEventData e;
        corrector->OnEndDrag(e);
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    ScrollRectCorrector* corrector = nullptr;
};

TEST_F(ScrollRectCorrectorTest, SnapsToTheFirstItemWhoseMiddleIsBelowTheTop) {
    struct Case {
        float scrolled, target;
    };
    // Item i starts 10 + 100 i below the content's top; the snap puts it at the view's top after the padding.
    const Case cases[] = {{0, 0}, {49, 0}, {51, 100}, {130, 100}, {180, 200}};
    // The snap changes over halfway through an item: 49 goes back to 0 and 51 on to 100, while 130
    // is short of 150 and returns to 100. All targets stay within the scroll range of 230.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrolled);
        DragEnd(c.scrolled);
        EXPECT_EQ(scroll->Velocity(), Vector2{});
        EXPECT_FLOAT_EQ(corrector->formalValue, c.target);
        // The target is known at once, but the content travels to it over several frames.
        for (int i = 0; i < 8; ++i) {
            PlayerLoop::RunFrame();
        }
        EXPECT_NEAR(content->GetTransform().LocalPosition().y, corrector->formalValue, 0.01);
    }
}

TEST_F(ScrollRectCorrectorTest, ContentPastItsLastItemIsLeftMoving) {
    // 600 is beyond the end of the last item at 510, so there is no item to snap to. The position
    // is still recorded in currentValue.
    DragEnd(600);
    EXPECT_EQ(scroll->Velocity(), (Vector2{0, 500}));
    EXPECT_EQ(corrector->currentValue, 600);
}

} // namespace
