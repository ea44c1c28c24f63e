/*
 * Runs the window manager's static functions on the packed templates and reads the results off the
 * scene objects. Windows and head-top UIs are held by id, and the object or record is looked up
 * again through the fixture's helpers, since either may be gone after a call. HeadTopTest adds a
 * rig camera and entities for the UIs that follow something in the world. The screen-fit settings
 * are static, so a test sets them before the call that reads them.
 */
#include "UIModuleFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraList.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "foundation/IHeadTop.h"
#include "foundation/settings/GameConst.h"
#include "render/effects/LazyEffectPlayer.h"
#include "ui/BatchCanvas.h"
#include "ui/CamFogDisabler.h"
#include "ui/UILighting.h"
#include "ui/WorldTo2DCameraConstraint.h"

namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using LuaEngine::GameConst;
using Quern::UI::UIModule;

class UIModuleTest : public UIModuleFixture {
protected:
    // The template is loaded by the time this returns, so Object(id) can be used at once. With
    // open false the instance stays inactive.
    static int Window(bool open = true) { return UIModule::CreateUIWindow("Test/Window", {}, open, 0); }
    // The path is relative to go and must exist in the template, as the result of Find is used
    // unchecked.
    static GameObject& Child(GameObject& go, std::string_view path) {
        return go.GetTransform().Find(path)->GetGameObject();
    }
};

TEST_F(UIModuleTest, CamerasAndRootsAreBuiltAsTheWindowManagerNeedsThem) {
    // The two cameras differ in name, height and whether they start enabled; the checks in the
    // loop hold for both.
    for (auto [cam, name, y, enabled] :
         {std::tuple{UIModule::Get2DCamera(), "2DCamera", 100.0f, true},
          std::tuple{UIModule::Get2DAuxCamera(), "2DAuxCamera", 200.0f, false}}) {
        SCOPED_TRACE(name);
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->GetGameObject().Name(), name);
        EXPECT_EQ(cam->GetGameObject().Layer(), GameConst::UILayer);
        EXPECT_FLOAT_EQ(cam->GetTransform().Position().y, y);
        EXPECT_EQ(cam->IsEnabled(), enabled);
        // Compared as a whole, so no layer but the UI layer may be drawn at the start.
        EXPECT_EQ(cam->cullingMask, 1 << GameConst::UILayer);
        EXPECT_TRUE(cam->orthographic);
        EXPECT_EQ(cam->clearFlags, Engine::CameraClearFlags::Depth);
        EXPECT_FLOAT_EQ(cam->nearClipPlane, 0);
        // The canvases are placed at plane distance 10, halfway between the two clip planes.
        EXPECT_FLOAT_EQ(cam->farClipPlane, 20);
        EXPECT_FALSE(cam->allowHDR || cam->allowMSAA || cam->useOcclusionCulling);
        EXPECT_NE(cam->GetGameObject().GetComponent<Quern::UI::CamFogDisabler>(), nullptr);
    }
    Quern::UI::UILighting* lighting = UIModule::Get2DLighting();
    ASSERT_NE(lighting, nullptr);
    // The lighting component exists from the start on the 2D camera's own object, but is switched
    // off.
    EXPECT_FALSE(lighting->IsEnabled());
    EXPECT_EQ(&lighting->GetGameObject(), &UIModule::Get2DCamera()->GetGameObject());

    EXPECT_EQ(UIModule::GetRoot()->GetGameObject().Name(), "UIRoot");
    EXPECT_EQ(UIModule::GetAuxRoot()->GetGameObject().Name(), "UIAuxRoot");
    EXPECT_EQ(UIModule::GetModelRoot()->GetGameObject().Name(), "UIModelRoot");
    EXPECT_EQ(UIModule::GetMovieRoot()->GetGameObject().Name(), "UIMovieRoot");
    // The dynamic root carries the head-top UIs, and its order of -100 puts them behind the
    // numbers at 0.
    for (auto [root, name, order] : {std::tuple{&UIModule::GetNumRoot()->GetTransform(), "NumRoot", 0},
                                     std::tuple{UIModule::GetDynamicRoot(), "DynamicUIRoot", -100}}) {
        SCOPED_TRACE(name);
        GameObject& go = root->GetGameObject();
        EXPECT_EQ(go.Name(), name);
        EXPECT_EQ(go.Layer(), GameConst::UILayer);
        auto* canvas = go.GetComponent<Engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->renderMode, Engine::RenderMode::ScreenSpaceCamera);
        EXPECT_EQ(canvas->worldCamera.Get(), UIModule::Get2DCamera());
        EXPECT_FLOAT_EQ(canvas->planeDistance, 10);
        EXPECT_EQ(canvas->SortingOrder(), order);
        auto* scaler = go.GetComponent<Engine::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(scaler->uiScaleMode, Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        EXPECT_FLOAT_EQ(scaler->referenceResolution.x, 1920);
    }
    EXPECT_NE(UIModule::GetDynamicRoot()->GetGameObject().GetComponent<Quern::UI::BatchCanvas>(), nullptr);

    // A getter makes its object again once the engine destroyed it.
    Transform* old = UIModule::GetRoot();
    // The old pointer must not be used after this, so the new root is recognised by its name.
    // Comparing addresses would prove nothing, since memory can be reused.
    Engine::Object::DestroyImmediate(&old->GetGameObject());
    Transform* again = UIModule::GetRoot();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetGameObject().Name(), "UIRoot");
}

TEST_F(UIModuleTest, CameraSwitchesBlockTouchesAndLayerBitsFollowTheMask) {
    // The constructor switched the aux camera off, blocking its root.
    auto* group = UIModule::GetAuxRoot()->GetGameObject().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(UIModule::Is2DAuxCamEnabled());
    // Switching a camera on removes the CanvasGroup from its root instead of changing its flag, so
    // a missing group means touches get through.
    UIModule::Enable2DAuxCamera(true);
    EXPECT_TRUE(UIModule::Is2DAuxCamEnabled());
    EXPECT_EQ(UIModule::GetAuxRoot()->GetGameObject().GetComponent<Engine::CanvasGroup>(), nullptr);

    UIModule::Enable2DCamera(false);
    EXPECT_FALSE(UIModule::Is2DCamEnabled());
    EXPECT_NE(UIModule::GetRoot()->GetGameObject().GetComponent<Engine::CanvasGroup>(), nullptr);
    UIModule::Enable2DCamera(true);
    EXPECT_EQ(UIModule::GetRoot()->GetGameObject().GetComponent<Engine::CanvasGroup>(), nullptr);

    const int mask = UIModule::Get2DCamera()->cullingMask;
    // A negative layer is ignored. Wrapped like the numbers below, -1 would have named bit 31.
    UIModule::SetLayerActive(-1, true);
    EXPECT_EQ(UIModule::Get2DCamera()->cullingMask, mask);
    UIModule::SetLayerActive(1, true);
    // Layer numbers wrap at 32, so 33 and 1 are the same bit, 33 - 32 = 1, and switching either
    // one off clears both.
    EXPECT_TRUE(UIModule::IsLayerActive(33));
    UIModule::SetLayerActive(33, false);
    EXPECT_FALSE(UIModule::IsLayerActive(1));
    // Both cameras get the change: 2 is the bit of layer 1, and 8 below is that of layer 3.
    EXPECT_EQ(UIModule::Get2DAuxCamera()->cullingMask & 2, 0);
    UIModule::SetLayerActive(3, true);
    EXPECT_NE(UIModule::Get2DAuxCamera()->cullingMask & 8, 0);
}

TEST_F(UIModuleTest, WindowIsPlacedOnTheUICameraAndCellsAndChildrenAsTheirKindAsks) {
    const int id = Window();
    GameObject* go = Object(id);
    ASSERT_NE(go, nullptr);
    auto* canvas = go->GetComponent<Engine::Canvas>();
    EXPECT_EQ(canvas->renderMode, Engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera.Get(), UIModule::Get2DCamera());
    EXPECT_FLOAT_EQ(canvas->planeDistance, 10);
    EXPECT_TRUE(State(id)->IsWindow);
    EXPECT_FALSE(State(id)->IsLoading);
    EXPECT_TRUE(State(id)->IsStaticUI);
    EXPECT_EQ(State(id)->Controller->Path, "Test/Window");

    auto& list = GameObject::Create("List").AddComponent<ScrollRectLoop>();
    // The new cell is not returned but left in the list's tempNewCell, without a parent.
    UIModule::CreateUILoopCell("Test/Cell", {}, 120, 0, &list);
    GameObject* cell = list.tempNewCell.Get();
    ASSERT_NE(cell, nullptr);
    // The slash of the template path becomes an underscore in the object's name.
    EXPECT_EQ(cell->Name(), "Test_Cell");
    EXPECT_EQ(cell->GetTransform().Parent(), nullptr);
    auto* layout = cell->GetComponent<Engine::LayoutElement>();
    ASSERT_NE(layout, nullptr);
    // The size of 120 is used as the width only. The height stays at -1, which a LayoutElement
    // takes as not set.
    EXPECT_FLOAT_EQ(layout->preferredWidth, 120);
    EXPECT_FLOAT_EQ(layout->preferredHeight, -1);
}

TEST_F(UIModuleTest, ScaleHideAndLayerHideHideWithoutDeactivating) {
    const int id = Window();
    GameObject& go = *Object(id);
    auto& effect = Child(go, "Body").AddComponent<BrixFramework::EffectSystem::LazyEffectPlayer>();
    // The values are applied in turn to one window, so each row starts from the state the last one
    // left. 1 sets the scale to 0 and stops the effect, while 2 and 0 both bring them back.
    for (auto [isHide, scale, effectOn] :
         {std::tuple{1, 0.0f, false}, {2, 1.0f, true}, {1, 0.0f, false}, {0, 1.0f, true}}) {
        SCOPED_TRACE(isHide);
        UIModule::ScaleHideUI(id, isHide);
        EXPECT_FLOAT_EQ(go.GetTransform().LocalScale().x, scale);
        EXPECT_EQ(effect.IsEnabled(), effectOn);
        EXPECT_TRUE(go.ActiveSelf());
    }

    const int ui = GameConst::UILayer, hidden = GameConst::UIHideLayer;
    // Hiding moves the window and its descendants from the UI layer to the hidden layer, and the
    // objects stay active throughout.
    UIModule::SetUIHide(id, true);
    EXPECT_EQ(go.Layer(), hidden);
    EXPECT_EQ(Child(go, "Body/Slot").Layer(), hidden);
    EXPECT_EQ(Child(go, "Model").Layer(), 0) << "objects on other layers keep theirs";
    // Body is put back by hand as a marker: a second hide that walked the tree again would move it
    // to the hidden layer.
    Child(go, "Body").SetLayer(ui);
    UIModule::SetUIHide(id, true);
    EXPECT_EQ(Child(go, "Body").Layer(), ui) << "already hidden: nothing changes";
    UIModule::SetUIHide(id, false);
    EXPECT_EQ(go.Layer(), ui);
    EXPECT_EQ(Child(go, "Body/Slot").Layer(), ui);
    EXPECT_TRUE(go.ActiveSelf());
}

TEST_F(UIModuleTest, HidingStopsEffectsAndShowingEnablesThemAgain) {
    const int id = Window();
    GameObject& go = *Object(id);
    auto& effect = Child(go, "Body").AddComponent<BrixFramework::EffectSystem::LazyEffectPlayer>();
    // Unlike the two ways of hiding above, this one deactivates the object, and the effect
    // component is switched off and on with it.
    UIModule::SetUIVisible(id, false);
    EXPECT_FALSE(go.ActiveSelf());
    EXPECT_FALSE(effect.IsEnabled());
    UIModule::SetUIVisible(id, true);
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_TRUE(effect.IsEnabled());
}

TEST_F(UIModuleTest, DestroyAndExternalDestructionReleaseTheTemplateLoader) {
    const int id = Window();
    // The loader is kept aside so that its count can still be read once the record is gone. Counts
    // are compared with the value held before, so other users of the loader do not matter.
    auto loader = State(id)->UIResourceLoader;
    ASSERT_TRUE(loader);
    const int held = loader->RefCount;
    UIModule::DestroyUI(id);
    EXPECT_EQ(State(id), nullptr);
    EXPECT_EQ(loader->RefCount, held - 1);

    // An object destroyed by something else: the record and its loader go at the next look-up.
    const int other = Window();
    auto otherLoader = State(other)->UIResourceLoader;
    const int otherHeld = otherLoader->RefCount;
    Engine::Object::DestroyImmediate(Object(other));
    // This look-up is what drops the record and releases the loader, so it has to come before the
    // count is checked.
    EXPECT_EQ(State(other), nullptr);
    EXPECT_EQ(otherLoader->RefCount, otherHeld - 1);
    // The id no longer has a record, so destroying it again must not lower the count a second
    // time.
    UIModule::DestroyUI(other);
    EXPECT_EQ(otherLoader->RefCount, otherHeld - 1) << "released once";

    // A template that does not load leaves no record and no loader in use.
    EXPECT_THROW(UIModule::CreateUIWindow("Test/Missing", {}, true, 0), std::exception);
    // Both windows created above are covered too: their records must have gone as well.
    EXPECT_TRUE(Module().UIDict.empty());
}

TEST_F(UIModuleTest, ScreenFitFlagFollowsTheScreenShape) {
    // The flag turns on when the width reaches twice the height: 2160 / 1080 is exactly 2 and
    // matches, 2159 / 1080 is just below and does not.
    for (auto [w, h, match] : {std::tuple{1920, 1080, false},
                               {2340, 1080, true},
                               {2160, 1080, true},
                               {2159, 1080, false},
                               {1080, 1920, false}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Engine::Screen::SetResolution(w, h);
        UIModule::InitFitScreen();
        EXPECT_EQ(UIModule::matchHeight, match);
    }
}

TEST_F(UIModuleTest, FitScreenInsetsTheAnchorsOfDirectChildren) {
    struct Row {
        float indent;
        Vector2 anchors; // min x, max x
        Vector2 expected;
    };
    // An anchor at 0 moves to the indent and one at 1 to 1 minus the indent, while 0.5 stays. An
    // indent of 0.6 would put the left edge at 0.6 and the right one at 0.4, so it is not applied.
    const Row rows[] = {
        {0.05f, {0, 1}, {0.05f, 0.95f}},     {0.05f, {1, 1}, {0.95f, 0.95f}}, {0.05f, {0, 0}, {0.05f, 0.05f}},
        {0.05f, {0.5f, 0.5f}, {0.5f, 0.5f}}, {0.3f, {0, 1}, {0.3f, 0.7f}},    {0.6f, {0, 1}, {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.indent) + " " + std::to_string(row.anchors.x) + "," +
                     std::to_string(row.anchors.y));
        GameObject& window = GameObject::Create("Window");
        Engine::RectTransform::Of(window);
        GameObject& child = GameObject::Create("Child");
        child.GetTransform().SetParent(&window.GetTransform(), false);
        auto& rt = Engine::RectTransform::Of(child);
        // The vertical anchors get values of their own, to show that the inset works on x alone.
        rt.SetAnchorMin({row.anchors.x, 0.2f});
        rt.SetAnchorMax({row.anchors.y, 0.8f});
        GameObject& deep = GameObject::Create("Deep");
        deep.GetTransform().SetParent(&child.GetTransform(), false);
        // Deep starts at 0, the value that would move if the fit went below the direct children.
        Engine::RectTransform::Of(deep).SetAnchorMin({0, 0});
        // FitScreen takes the indent from this static field, so it is set anew for each row.
        UIModule::landscapeIndents = row.indent;
        UIModule::FitScreen(&window);
        EXPECT_NEAR(rt.AnchorMin().x, row.expected.x, 1e-6);
        EXPECT_NEAR(rt.AnchorMax().x, row.expected.y, 1e-6);
        EXPECT_FLOAT_EQ(rt.AnchorMin().y, 0.2f);
        EXPECT_FLOAT_EQ(rt.AnchorMax().y, 0.8f);
        EXPECT_FLOAT_EQ(Engine::RectTransform::Of(deep).AnchorMin().x, 0) << "deeper objects are not visited";
    }
}

TEST_F(UIModuleTest, FitScreenMatchesHeightAndKeepsImmutableObjects) {
    // Neither match nor inset: nothing at all, even for a window that hides while fitted.
    const int plain = Window(false);
    GameObject& go = *Object(plain);
    auto& config = go.AddComponent<Quern::UI::ScreenFitterConfig>();
    // A fit in this mode ends with the window active, so a window still inactive shows that
    // FitScreen did nothing.
    config.HideMode = true;
    auto* scaler = go.GetComponent<Engine::CanvasScaler>();
    UIModule::FitScreen(&go);
    EXPECT_FALSE(go.ActiveSelf());
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);

    // The created window's own fit: the template's immutable child keeps its anchors.
    UIModule::landscapeIndents = 0.1f;
    UIModule::matchHeight = true;
    // The fit runs while the window is created, so both settings are made first. An indent of 0.1
    // gives 0.1 on the left and 1 - 0.1 = 0.9 on the right.
    GameObject& fitted = *Object(Window());
    EXPECT_FLOAT_EQ(fitted.GetComponent<Engine::CanvasScaler>()->matchWidthOrHeight, 1);
    EXPECT_NEAR(Engine::RectTransform::Of(Child(fitted, "Full")).AnchorMin().x, 0.1f, 1e-6);
    EXPECT_NEAR(Engine::RectTransform::Of(Child(fitted, "Right")).AnchorMax().x, 0.9f, 1e-6);
    EXPECT_FLOAT_EQ(Engine::RectTransform::Of(Child(fitted, "Fixed")).AnchorMin().x, 0);

    // A window marked immutable is matched but not inset; a hiding window ends active.
    config.AdjustImmutable = true;
    // This is the first window, not fitted so far. The settings are those of the window above, so
    // the flag alone accounts for Full staying at 0.
    UIModule::FitScreen(&go);
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1);
    EXPECT_FLOAT_EQ(Engine::RectTransform::Of(Child(go, "Full")).AnchorMin().x, 0);
}

// Supplies what head-top UIs depend on: a world camera on a rig and entities with an anchor above
// them.
class HeadTopTest : public UIModuleTest {
protected:
    void SetUp() override {
        UIModuleTest::SetUp();
        GameObject& rig = GameObject::Create("Rig");
        GameObject& camGo = GameObject::Create("WorldCamera");
        camGo.GetTransform().SetParent(&rig.GetTransform(), false);
        world = &camGo.AddComponent<Engine::Camera>();
        // Must be set before a head-top UI is created, because its constraint is given this camera
        // to look through.
        Engine::CameraList::SetRigMain(world);
    }

    // What an entity offers its head-top UI: an anchor above it and the id of the UI shown.
    class HeadTopTarget : public Engine::Behaviour, public Quern::IHeadTop {
    public:
        std::string_view TypeName() const override { return "HeadTopTarget"; }
        Transform* HeadTopAnchor() const override { return topRoot.Get(); }
        // The manager reports the new UI's id through this call, and the test compares it with the
        // id CreateToplogo returned.
        void SetHeadTopUI(int uiId) override { LogoID = uiId; }
        Engine::Ref<Transform> topRoot;
        int LogoID = 0;
    };

    HeadTopTarget& Entity(Vector3 position) {
        GameObject& go = GameObject::Create("Entity");
        go.GetTransform().SetPosition(position);
        GameObject& top = GameObject::Create("Top");
        top.GetTransform().SetParent(&go.GetTransform(), false);
        // The anchor sits two units above the entity and moves with it: an entity at {1, 0, 20}
        // has its anchor at {1, 2, 20}.
        top.GetTransform().SetLocalPosition({0, 2, 0});
        auto& entity = go.AddComponent<HeadTopTarget>();
        entity.topRoot = &top.GetTransform();
        return entity;
    }

    Engine::Camera* world = nullptr;
};

TEST_F(HeadTopTest, HeadTopUIFollowsTheEntityTopThroughTheConstraint) {
    ASSERT_EQ(Engine::CameraList::RigMain(), world);
    auto& entity = Entity({1, 0, 20});
    // The last two arguments shift the UI sideways and upwards from the anchor: {1, 2, 20} with 1
    // and 0.5 gives {2, 2.5, 20}.
    const int id = UIModule::CreateToplogo("Test/Logo", {}, &entity, 1, 0.5f);
    EXPECT_EQ(entity.LogoID, id);
    GameObject& go = *Object(id);
    EXPECT_EQ(go.GetTransform().Parent(), UIModule::GetDynamicRoot());
    auto* c = go.GetComponent<WorldTo2DCameraConstraint>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->target.Get(), entity.topRoot.Get());
    EXPECT_EQ(c->targetCamera.Get(), world);
    EXPECT_EQ(c->orthoCamera.Get(), UIModule::Get2DCamera());
    EXPECT_FLOAT_EQ(c->offset.z, 10);
    // The screen spans 0 to 1 in viewport coordinates, so the limits reach 0.1 past either side
    // and 0.2 past the bottom, with no margin at the top.
    EXPECT_FLOAT_EQ(c->offscreenThreasholdW.x, -0.1f);
    EXPECT_FLOAT_EQ(c->offscreenThreasholdW.y, 1.1f);
    EXPECT_FLOAT_EQ(c->offscreenThreasholdH.x, -0.2f);
    EXPECT_FLOAT_EQ(c->offscreenThreasholdH.y, 1.0f);
    EXPECT_EQ(c->offScreenMode, OFFSCREEN_MODE::AutoHide);

    // Moving the entity moves its head-top UI over it on the 2D camera (once the canvases have settled).
    Engine::Canvas::ForceUpdateCanvases();
    for (Vector3 at : {Vector3{1, 0, 20}, Vector3{-2, 1, 15}}) {
        entity.GetTransform().SetPosition(at);
        // The constraint moves the UI during the frame, so its position is read only after one has
        // run.
        Engine::PlayerLoop::RunFrame();
        const Vector3 expected =
            world->WorldToViewportPoint(entity.topRoot->Position() + Vector3{1, 0.5f, 0});
        // The entity and its UI are seen by different cameras, so their world positions cannot be
        // compared. Equal viewport coordinates mean the same place on the screen.
        const Vector3 placed = UIModule::Get2DCamera()->WorldToViewportPoint(go.GetTransform().Position());
        EXPECT_NEAR(placed.x, expected.x, 1e-3);
        EXPECT_NEAR(placed.y, expected.y, 1e-3);
    }

    // The constraint keeps a scale-hide flag of its own, which has to follow each call.
    UIModule::ScaleHideUI(id, 1);
    EXPECT_TRUE(c->IsScaleHide());
    UIModule::ScaleHideUI(id, 0);
    EXPECT_FALSE(c->IsScaleHide());
}

TEST_F(HeadTopTest, SortHudPutsTheFarthestFirstAndEnableLogoHidesAllByLayer) {
    auto& near = Entity({0, 0, 5});
    auto& far = Entity({0, 0, 30});
    const int a = UIModule::CreateToplogo("Test/Logo", {}, &near, 0, 0);
    const int b = UIModule::CreateToplogo("Test/Logo", {}, &far, 0, 0);
    // The camera is at the origin, so the distances are 5 and 30. The nearer UI was created first,
    // and the sort has to swap the two; later siblings are drawn over earlier ones.
    UIModule::SortHud();
    EXPECT_EQ(Object(b)->GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(Object(a)->GetTransform().GetSiblingIndex(), 1);

    // The hidden state is kept for later: a UI created while it lasts is put on the hidden layer
    // with its children, and comes back with the others.
    UIModule::EnableLogo(false);
    EXPECT_EQ(Object(a)->Layer(), GameConst::UIHideLayer);
    const int c = UIModule::CreateToplogo("Test/Logo", {}, &Entity({0, 0, 8}), 0, 0);
    EXPECT_EQ(Child(*Object(c), "Bar").Layer(), GameConst::UIHideLayer) << "created while hidden";
    UIModule::EnableLogo(true);
    EXPECT_EQ(UIModule::GetDynamicRoot()->GetGameObject().Layer(), GameConst::UILayer);
    EXPECT_EQ(Child(*Object(c), "Bar").Layer(), GameConst::UILayer);

    // Without a rig nothing is reordered.
    Object(a)->GetTransform().SetSiblingIndex(0);
    // At distance 5, a is the nearest of the three, so a sort would move it to the end. Its
    // staying at index 0 shows that SortHud did nothing.
    Engine::CameraList::SetRigMain(nullptr);
    UIModule::SortHud();
    EXPECT_EQ(Object(a)->GetTransform().GetSiblingIndex(), 0);
}

TEST_F(UIModuleTest, BattleNumbersComeBackLastInFirstOutAtScaleZero) {
    std::vector<GameObject*> got;
    // GetNum hands over the number through a callback, which has run by the time it returns, so
    // got can be read straight away.
    auto take = [&got](GameObject* num) { got.push_back(num); };
    UIModule::GetNum(take);
    UIModule::GetNum(take);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_NE(got[0], got[1]);
    EXPECT_EQ(got[0]->GetTransform().Parent(), &UIModule::GetNumRoot()->GetTransform());
    UIModule::GiveNum(got[0]);
    UIModule::GiveNum(got[1]);
    EXPECT_FLOAT_EQ(got[0]->GetTransform().LocalScale().x, 0);
    // got[1] was given back last, so it is the first to come out again.
    UIModule::GetNum(take);
    EXPECT_EQ(got[2], got[1]);
    UIModule::EnableNum(false);
    EXPECT_FALSE(UIModule::GetNumRoot()->GetGameObject().ActiveSelf());
    // The pool is empty at once, but the objects under the root are counted after a frame, since
    // destruction may wait until its end. The number still taken out has to go as well.
    UIModule::ClearNum();
    EXPECT_TRUE(Module().NumDict.empty());
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(UIModule::GetNumRoot()->GetTransform().ChildCount(), 0);
}

TEST_F(UIModuleTest, ClosePatchUIAsksTheStartUpBehaviour) {
    int closed = 0;
    UIModule::ClosePatchUIHook = [&closed] { ++closed; };
    // The call goes through the script name, so the binding is checked together with the way to
    // the hook.
    Lua("Quern.UI.UIModule.ClosePatchUI()");
    EXPECT_EQ(closed, 1);
}

} // namespace
