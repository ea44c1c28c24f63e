/*
 * Builds a masked, vertically scrolling list from the layout, canvas scaling, raycasting and touch
 * input components together, then checks which cells answer a tap. The fixture keeps pointers to
 * the scroll view and its content, and gives the button in each cell a listener that appends the
 * cell's index to a shared vector, so a test reads its taps back as a sequence of numbers. The
 * setup ends with one frame of the player loop, so that the cells have their final places before
 * the first tap.
 */
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/Mask.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "support/UIFixture.h"

#include <vector>

using namespace Engine;

namespace {

// A list of ten 100-unit cells in a masked 400 × 300 scroll view, on a camera canvas scaled from 1920 × 1080
// to a 1280 × 720 screen: two thirds of a pixel per canvas unit.
class ScrollListTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Screen::SetResolution(1280, 720);
        GameObject& es = GameObject::Create("EventSystem");
        es.AddComponent<EventSystem>();
        es.AddComponent<StandaloneInputModule>();

        GameObject& camGo = GameObject::Create("UICamera");
        // The camera is turned a quarter turn about x, so the canvas plane is not the world's x-y
        // plane and a tap has to be mapped through this camera. The plane distance of 10 lies
        // inside the clip range of 0 to 20.
        camGo.GetTransform().SetPosition({0, 100, 0});
        camGo.GetTransform().SetEulerAngles({90, 0, 0});
        auto& cam = camGo.AddComponent<Camera>();
        cam.orthographic = true;
        cam.nearClipPlane = 0;
        cam.farClipPlane = 20;

        RectTransform& root = MakeRect("root");
        auto& canvas = root.GetGameObject().AddComponent<Canvas>();
        canvas.renderMode = RenderMode::ScreenSpaceCamera;
        canvas.worldCamera = &cam;
        canvas.planeDistance = 10;
        auto& scaler = root.GetGameObject().AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1920, 1080};
        // Both axes give the same factor here, 1280 / 1920 = 720 / 1080 = 2/3.
        scaler.matchWidthOrHeight = 1;
        root.GetGameObject().AddComponent<GraphicRaycaster>();

        RectTransform& view = MakeRect("view", &root);
        view.SetSizeDelta({400, 300});
        view.GetGameObject().AddComponent<Image>();
        view.GetGameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
        scroll = &view.GetGameObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;

        content = &MakeRect("content", &view);
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        // With the pivot on the top edge, the fitted height grows downwards and the first cell
        // stays at the top of the view.
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto& group = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
        // Without this the cells could be given more than their preferred 100 units, and the spans
        // used by the taps would shift.
        group.childForceExpandHeight = false;
        content->GetGameObject().AddComponent<ContentSizeFitter>().verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = content;

        for (int i = 0; i < 10; ++i) {
            RectTransform& cell = MakeRect("cell", content);
            cell.GetGameObject().AddComponent<Image>();
            cell.GetGameObject().AddComponent<LayoutElement>().preferredHeight = 100;
            // The index is captured by value, since the loop variable is gone by the time a button
            // is clicked.
            cell.GetGameObject().AddComponent<Button>().onClick.AddListener(
                [this, i] { clicked.push_back(i); });
        }
        PlayerLoop::RunFrame();
    }
    // Taps the point `canvasY` canvas units above the screen's centre.
    void Tap(float canvasY) {
        Vector2 at{640, 360 + canvasY * 2 / 3};
        // Press and release go into separate frames at the same point, so the input module sees a
        // complete click. For canvasY = 120 that point is y = 360 + 80 = 440.
        Input::InjectTouch(0, at, TouchPhase::Began);
        PlayerLoop::RunFrame();
        Input::InjectTouch(0, at, TouchPhase::Ended);
        PlayerLoop::RunFrame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
};

} // namespace

TEST_F(ScrollListTest, LaidOutCellsAreTappableOnlyInsideTheView) {
    EXPECT_FLOAT_EQ(content->GetRect().height, 1000);
    Tap(0);    // cell 1 spans 50 down to -50
    Tap(120);  // cell 0
    Tap(-200); // cell 3, below the view: hidden by the mask
    EXPECT_EQ(clicked, (std::vector<int>{1, 0}));

    // The content can travel 1000 - 300 = 700 units. Its top is then at 150 + 700 = 850, so cell 8
    // spans 50 down to -50 and cell 9 the 100 units below.
    scroll->SetVerticalNormalizedPosition(0); // the end of the list
    EXPECT_NEAR(content->AnchoredPosition().y, 700, 1e-3);
    clicked.clear();
    Tap(0);
    Tap(-120);
    EXPECT_EQ(clicked, (std::vector<int>{8, 9}));
}
