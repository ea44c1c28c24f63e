/*
 * Checks what changes a graphic's colour from outside: the alphas of the canvas groups around it
 * and the tint its button fades it to. The group test builds a draw list and looks up the item of
 * each image. The button test moves and presses the mouse frame by frame and reads the tint on the
 * image's renderer, then confirms once that it reaches the draw list. Since the time scale is
 * global, that test sets it to zero at its start and back to one as its last step.
 */
#include "engine/core/Time.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/UIDrawList.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "support/UIFixture.h"

#include <algorithm>

using namespace Engine;

namespace {

class TintAndAlphaTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        GameObject& es = GameObject::Create("EventSystem");
        es.AddComponent<EventSystem>();
        es.AddComponent<StandaloneInputModule>();
        canvas = &MakeRect("canvas");
        canvas->GetGameObject().AddComponent<Canvas>();
        canvas->GetGameObject().AddComponent<GraphicRaycaster>();
        Canvas::ForceUpdateCanvases();
    }

    static const UIDrawList::Item& ItemOf(const std::vector<UIDrawList::Item>& items, const Graphic& g) {
        // Matches by the address of the graphic, using the item's pointer as the search key. The
        // result refers into the list passed in, so it may be used only while that list exists.
        auto it = std::ranges::find(items, &g, &UIDrawList::Item::graphic);
        EXPECT_NE(it, items.end());
        return *it;
    }

    RectTransform* canvas = nullptr;
};

// The colour is copied first, so the expression is evaluated once and may read from a temporary
// list. As a macro it reports a failure at the line of the test that used it, and the loop wrapper
// makes it a single statement.
#define EXPECT_COLOR_NEAR(actual, er, eg, eb, ea)                                                            \
    do {                                                                                                     \
        Color c_ = (actual);                                                                                 \
        EXPECT_NEAR(c_.r, (er), 1e-4);                                                                       \
        EXPECT_NEAR(c_.g, (eg), 1e-4);                                                                       \
        EXPECT_NEAR(c_.b, (eb), 1e-4);                                                                       \
        EXPECT_NEAR(c_.a, (ea), 1e-4);                                                                       \
    } while (0)

TEST_F(TintAndAlphaTest, CanvasGroupAlphasMultiplyUpToAGroupIgnoringItsParents) {
    RectTransform& outer = MakeRect("outer", canvas);
    outer.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& middle = MakeRect("middle", &outer);
    auto& middleGroup = middle.GetGameObject().AddComponent<CanvasGroup>();
    middleGroup.alpha = 0.5f;
    RectTransform& isolated = MakeRect("isolated", &middle);
    auto& isolatedGroup = isolated.GetGameObject().AddComponent<CanvasGroup>();
    isolatedGroup.alpha = 0.8f;
    // Cuts the chain above this group: its own 0.8 still counts, but the two halves outside it do
    // not.
    isolatedGroup.ignoreParentGroups = true;
    auto& a = MakeRect("a", &middle).GetGameObject().AddComponent<Image>();
    a.SetColor({1, 1, 1, 0.5f});
    auto& b = MakeRect("b", &isolated).GetGameObject().AddComponent<Image>();

    auto items = UIDrawList::Build(nullptr);
    // The two groups around this image multiply: 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(ItemOf(items, a).alpha, 0.25f);
    EXPECT_FLOAT_EQ(ItemOf(items, a).color.a, 0.125f); // the graphic's own alpha on top
    EXPECT_FLOAT_EQ(ItemOf(items, b).alpha, 0.8f);
    // A disabled group does not count, and stops nothing.
    middleGroup.SetEnabled(false);
    // Once disabled, the isolated group neither adds its 0.8 nor shields its child, so both images
    // are left with the outer group's 0.5.
    isolatedGroup.SetEnabled(false);
    // The list holds values worked out when it was built, so it is built again after the groups
    // change.
    items = UIDrawList::Build(nullptr);
    EXPECT_FLOAT_EQ(ItemOf(items, a).alpha, 0.5f);
    EXPECT_FLOAT_EQ(ItemOf(items, b).alpha, 0.5f);
}

TEST_F(TintAndAlphaTest, ButtonsFadeTheirTargetToTheTintOfEachStateOnUnscaledTime) {
    RectTransform& rt = MakeRect("button", canvas);
    rt.SetSizeDelta({100, 100});
    rt.GetTransform().SetPosition(Vector3(500, 500, 0));
    auto& image = rt.GetGameObject().AddComponent<Image>();
    auto& button = rt.GetGameObject().AddComponent<Button>();
    button.targetGraphic = &image;
    button.colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1};
    button.colors.pressedColor = {0.2f, 0.4f, 0.6f, 1};
    button.colors.disabledColor = {1, 1, 1, 0.5f};
    button.colors.fadeDuration = 0.2f;
    Time::SetTimeScale(0); // the fade runs on unscaled time

    // The pointer starts away from the button, which gives the normal tint as a baseline.
    Mouse({10, 10});
    EXPECT_COLOR_NEAR(image.CanvasRendererColor(), 1, 1, 1, 1);
    Mouse({500, 500}); // enter; three frames of 1/30 s later the fade is halfway
    for (int i = 0; i < 3; ++i) {
        Mouse({500, 500});
    }
    // Three frames are 0.1 s of a 0.2 s fade, so the tint is halfway from 1 to 0.5.
    EXPECT_COLOR_NEAR(image.CanvasRendererColor(), 0.75f, 0.75f, 0.75f, 1);
    // Nine frames in all pass the end of the fade, where the tint must hold at its target.
    for (int i = 0; i < 6; ++i) {
        Mouse({500, 500});
    }
    EXPECT_COLOR_NEAR(image.CanvasRendererColor(), 0.5f, 0.5f, 0.5f, 1);
    // The pressed tint replaces the highlighted one while the pointer stays over the button, and
    // six frames of 1/30 s cover its whole fade.
    Mouse({500, 500}, +1);
    for (int i = 0; i < 6; ++i) {
        Mouse({500, 500});
    }
    EXPECT_COLOR_NEAR(image.CanvasRendererColor(), 0.2f, 0.4f, 0.6f, 1);
    // The image's own colour is white, so the drawn colour equals the tint.
    EXPECT_COLOR_NEAR(ItemOf(UIDrawList::Build(nullptr), image).color, 0.2f, 0.4f, 0.6f, 1);

    // With a multiplier the tint scales; with no transition nothing fades.
    button.colors.colorMultiplier = 2;
    button.SetInteractable(false);
    for (int i = 0; i < 6; ++i) {
        Mouse({500, 500});
    }
    // The disabled colour (1, 1, 1, 0.5) times 2 gives (2, 2, 2, 1): alpha is multiplied too, and
    // values above 1 are not cut off. The state is the disabled one although the pointer is still
    // on the button.
    EXPECT_COLOR_NEAR(image.CanvasRendererColor(), 2, 2, 2, 1);
    button.transition = Selectable::Transition::None;
    button.SetInteractable(true);
    Mouse({500, 500});
    // Without a transition the button leaves the last tint in place even though its state has
    // changed.
    EXPECT_COLOR_NEAR(image.CanvasRendererColor(), 2, 2, 2, 1);
    // Disabling the button clears its tint at once.
    button.transition = Selectable::Transition::ColorTint;
    button.SetEnabled(false);
    // Cleared means the normal colour times the multiplier, so alpha is 2 as well. No frame runs
    // in between, so this is not a fade.
    EXPECT_COLOR_NEAR(image.CanvasRendererColor(), 2, 2, 2, 2);
    Time::SetTimeScale(1);
}

} // namespace
