/*
 * Tests how canvases get their scale, size and place, how their graphics are ordered for drawing,
 * and how queued elements are rebuilt. The fixture's rects carry real canvas, scaler and image
 * components, and a test sets these up, forces an update or runs a frame where layout matters,
 * then reads back rects, transforms or draw lists. Draw lists are reduced to object names, so an
 * expected order reads as a list of strings. The rebuild test instead uses an element that logs
 * the calls it receives.
 */
#include "engine/ui/canvas/Canvas.h"

#include "engine/render/Camera.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/canvas/ICanvasElement.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/canvas/UIDrawList.h"
#include "engine/ui/widgets/Image.h"
#include "support/UIFixture.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records the update stages it goes through.
class Element : public Behaviour, public ICanvasElement {
public:
    std::string_view TypeName() const override { return "Element"; }
    // Stages are logged by their numeric value. The two completion callbacks log 10 and 20, which
    // lie outside the stage values the test expects, so one list shows the order of both kinds of
    // call.
    void Rebuild(CanvasUpdate stage) override { seen.push_back(static_cast<int>(stage)); }
    void LayoutComplete() override { seen.push_back(10); }
    void GraphicUpdateComplete() override { seen.push_back(20); }
    std::vector<int> seen;
};

// Children are made in the order the tests call the helpers, and the draw-list tests rely on that
// order as the hierarchy order.
class CanvasTest : public UIFixture {
protected:
    // Without a parent the canvas is a root. With one it is nested, and its sorting order then
    // counts only if the test also sets overrideSorting.
    static Canvas& MakeCanvas(std::string_view name, int order, RectTransform* parent = nullptr) {
        RectTransform& rt = MakeRect(name, parent);
        Canvas& c = rt.GetGameObject().AddComponent<Canvas>();
        c.SetSortingOrder(order);
        return c;
    }
    static Image& MakeImage(std::string_view name, Canvas& under) {
        RectTransform& rt = MakeRect(name, &RectTransform::Of(under.GetGameObject()));
        return rt.GetGameObject().AddComponent<Image>();
    }
    // The names keep the order of the items, so comparing them checks the drawing order as well as
    // the content.
    static std::vector<std::string> Names(const std::vector<UIDrawList::Item>& items) {
        std::vector<std::string> out;
        for (const auto& i : items) {
            out.push_back(i.graphic->GetGameObject().Name());
        }
        return out;
    }
};

} // namespace

TEST_F(CanvasTest, ScaleWithScreenSizeFactors) {
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        Vector2 screen;
        float factor;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // The factor comes from the ratios of screen to reference width and height. For 2560x1080
    // these are 4/3 and 1: match 0 would take the width ratio, match 1 the height ratio, and 0.5
    // blends them to 1.1547. Expand takes the smaller ratio, 1, and Shrink the larger, 4/3.
    const Case cases[] = {
        {M::MatchWidthOrHeight, 0, {1920, 1080}, 1},
        {M::MatchWidthOrHeight, 0, {1280, 720}, 2.0f / 3},
        {M::MatchWidthOrHeight, 1, {1920, 1200}, 1200.0f / 1080},
        {M::MatchWidthOrHeight, 0.5f, {2560, 1080}, 1.1547005f}, // √(4/3): the geometric mean
        {M::MatchWidthOrHeight, 0.5f, {960, 2160}, 1.0f},        // ½ and 2 cancel out
        {M::Expand, 0, {2560, 1080}, 1},
        {M::Shrink, 0, {2560, 1080}, 4.0f / 3},
    };
    GameObject& go = GameObject::Create("root");
    auto& scaler = go.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    // One scaler serves the whole table, because the screen size is passed in rather than read
    // from the current resolution.
    for (const auto& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.factor, 1e-5) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(CanvasTest, OverlayCanvasCoversTheScreenInReferenceUnits) {
    Screen::SetResolution(1280, 720);
    Canvas& canvas = MakeCanvas("root", 0);
    auto& scaler = canvas.GetGameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    // Matching the height gives 720 / 1080 = 2/3, so the canvas measures 1280 / (2/3) = 1920 by
    // 720 / (2/3) = 1080 units, centred at pixel (640, 360).
    scaler.matchWidthOrHeight = 1;
    PlayerLoop::RunFrame();
    RectTransform& rt = RectTransform::Of(canvas.GetGameObject());
    EXPECT_NEAR(canvas.ScaleFactor(), 2.0f / 3, 1e-6);
    EXPECT_VEC2_NEAR(rt.GetRect().Size(), 1920, 1080);
    EXPECT_VEC3_NEAR(rt.GetTransform().Position(), 640, 360, 0);

    // The rect hangs 60 units in from the top right corner. At a scale of 2/3 that is 40 pixels,
    // so its pivot lies at screen point (1240, 680), which must map to local (0, 0). The null
    // camera stands for an overlay canvas.
    RectTransform& corner = MakeRect("corner", &rt);
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetAnchoredPosition({-60, -60});
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(corner, {1240, 680}, nullptr);
    ASSERT_TRUE(local);
    EXPECT_VEC2_NEAR(*local, 0, 0);
}

TEST_F(CanvasTest, CameraCanvasFillsAnOrthographicView) {
    GameObject& camGo = GameObject::Create("cam");
    camGo.GetTransform().SetPosition({0, 100, 0});
    camGo.GetTransform().SetEulerAngles({90, 0, 0}); // looking down
    auto& cam = camGo.AddComponent<Camera>();
    cam.orthographic = true;
    cam.nearClipPlane = 0;
    cam.farClipPlane = 20;

    Canvas& canvas = MakeCanvas("root", 0);
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &cam;
    canvas.planeDistance = 10;
    // The rect and transform follow from the camera settings, so the update has to run before they
    // are read.
    Canvas::ForceUpdateCanvases();

    RectTransform& rt = RectTransform::Of(canvas.GetGameObject());
    EXPECT_VEC2_NEAR(rt.GetRect().Size(), 1920, 1080);
    // The camera looks down from a height of 100 and the plane lies 10 in front of it, hence a
    // height of 90. The expected scale spreads a view 10 world units high over 1080 canvas units.
    EXPECT_VEC3_NEAR(rt.GetTransform().Position(), 0, 90, 0);
    EXPECT_NEAR(rt.GetTransform().LossyScale().x, 10.0f / 1080, 1e-6);
    EXPECT_EQ(canvas.EventCamera(), &cam);
    // Local points are measured from the middle of the screen, so (0, 270) becomes (0 - 960, 270 -
    // 540) = (-960, -270). The loop also projects the local point back, which checks that the two
    // conversions are inverses.
    const std::pair<Vector2, Vector2> points[] = {
        {{960, 540}, {0, 0}}, {{1920, 1080}, {960, 540}}, {{0, 270}, {-960, -270}}};
    for (auto [screen, expected] : points) {
        auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, &cam);
        ASSERT_TRUE(local);
        EXPECT_VEC2_NEAR(*local, expected.x, expected.y);
        EXPECT_VEC2_NEAR(RectTransformUtility::WorldToScreenPoint(
                             &cam, rt.GetTransform().TransformPoint(expected.ToVector3())),
                         screen.x, screen.y);
    }
}

TEST_F(CanvasTest, DrawListOrdersCanvasesBySortingThenHierarchy) {
    Canvas& a = MakeCanvas("A", 5);
    MakeImage("a1", a);
    Canvas& nested = MakeCanvas("N", -1, &RectTransform::Of(a.GetGameObject()));
    nested.overrideSorting = true;
    MakeImage("n1", nested);
    Canvas& inline_ = MakeCanvas("M", 100, &RectTransform::Of(a.GetGameObject()));
    MakeImage("m1", inline_); // no override: sorts with A, its own order ignored
    MakeImage("a2", a);
    Canvas& b = MakeCanvas("B", 0);
    MakeImage("b1", b);
    Canvas& c = MakeCanvas("C", 0); // same order as B, later in the hierarchy
    MakeImage("c1", c);

    // N overrides its sorting with -1 and so comes before B and C at 0, although its parent A
    // sorts at 5. M stays between a1 and a2, where it sits in the hierarchy.
    EXPECT_EQ(Names(UIDrawList::Build(nullptr)),
              (std::vector<std::string>{"n1", "b1", "c1", "a1", "m1", "a2"}));

    inline_.SetEnabled(false); // draws nothing; its objects stay active
    b.GetGameObject().SetActive(false);
    // Without the override N's -1 no longer counts, and n1 moves to its place among A's children,
    // between a1 and a2.
    nested.overrideSorting = false;
    EXPECT_EQ(Names(UIDrawList::Build(nullptr)), (std::vector<std::string>{"c1", "a1", "n1", "a2"}));
    EXPECT_TRUE(inline_.GetGameObject().ActiveInHierarchy());
}

TEST_F(CanvasTest, DrawListPerCameraHonoursCullingMask) {
    auto& cam = GameObject::Create("cam").AddComponent<Camera>();
    auto& other = GameObject::Create("other").AddComponent<Camera>();
    Canvas& canvas = MakeCanvas("root", 0);
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &cam;
    Image& shown = MakeImage("shown", canvas);
    shown.GetGameObject().SetLayer(5);
    Image& hidden = MakeImage("hidden", canvas);
    hidden.GetGameObject().SetLayer(6);
    // The mask has just the bit of layer 5 set, so the image on layer 6 is left out of this
    // camera's list.
    cam.cullingMask = 1 << 5;

    auto items = UIDrawList::Build(&cam);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"shown"}));
    EXPECT_EQ(items[0].material, &Graphic::DefaultGraphicMaterial());
    EXPECT_EQ(items[0].canvas, &canvas);
    EXPECT_TRUE(UIDrawList::Build(&other).empty());
    // A null camera asks for overlay canvases, and this one still belongs to cam.
    EXPECT_TRUE(UIDrawList::Build(nullptr).empty());
    // Without its camera the canvas draws as an overlay.
    canvas.worldCamera = nullptr;
    // As an overlay it has no camera mask to apply, so the image on layer 6 appears too.
    EXPECT_EQ(Names(UIDrawList::Build(nullptr)), (std::vector<std::string>{"shown", "hidden"}));
}

TEST_F(CanvasTest, CanvasElementsGoThroughTheUpdateStagesOnce) {
    auto& element = GameObject::Create("list").AddComponent<Element>();
    // A repeated request for the same queue returns false and adds nothing. The graphic queue is
    // separate, so the element can wait in both at once.
    EXPECT_TRUE(CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(element));
    EXPECT_FALSE(CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(element));
    EXPECT_TRUE(CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element));
    Canvas::ForceUpdateCanvases();
    // The second update must add no entries to the log, which shows that the first one emptied
    // both queues.
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(element.seen, (std::vector<int>{0, 1, 2, 10, 3, 4, 20}));

    // Registering succeeds again because the earlier update took the element out of the queue. It
    // is then destroyed while still queued, so the element reference must not be used after that
    // point.
    EXPECT_TRUE(CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element));
    Object::DestroyImmediate(&element.GetGameObject()); // a destroyed element is skipped
    Canvas::ForceUpdateCanvases();
}
