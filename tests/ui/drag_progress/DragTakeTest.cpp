/*
 * Drives the drag source and the drop area by calling their pointer handlers directly with
 * hand-built event data, so no input system takes part. The drag tests follow one path: begin
 * makes a copy that the module holds, drag moves it, end lets it go. The drop test walks enter,
 * drop and exit on one area, then asks it for the sprite of different dragged objects.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Image.h"
#include "support/DragAndProgressFixture.h"
#include "ui/UIDragAccept.h"
#include "ui/UIDragTake.h"
#include "ui/UIModule.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Engine::GameObject;
using Engine::PointerEventData;
using Quern::UI::UIDragAccept;
using Quern::UI::UIDragTake;
using Quern::UI::UIModule;

class DragTakeTest : public DragAndProgressFixture {
protected:
    void SetUp() override {
        DragAndProgressFixture::SetUp();
        // A fresh module for each test, so a drag item left by one test cannot show up in the
        // next.
        UIModule::Instance = std::make_shared<UIModule>();
    }
};

TEST_F(DragTakeTest, CopyFollowsTheFingerUntilTheDragEnds) {
    auto& module = *UIModule::Instance;
    GameObject& token = Clone("Token").GetGameObject();
    auto* take = token.GetComponent<UIDragTake>();
    ASSERT_NE(take, nullptr);
    Frames(1);

    PointerEventData e;
    e.position = {300, 200};
    take->OnBeginDrag(e);
    // Held as a Ref rather than a plain pointer because it is tested again after the copy has been
    // destroyed.
    Engine::Ref<GameObject> copy = module.DragItem();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), &token);
    EXPECT_EQ(take->dragRT.Get(), &Engine::RectTransform::Of(*copy));

    // The copy's pivot lands under the finger, seen through the drag root's camera.
    Engine::Camera* camera =
        module.DragCanvas->GetGameObject().GetComponent<Engine::Canvas>()->worldCamera.Get();
    ASSERT_NE(camera, nullptr);
    e.pointerPressRaycast.camera = camera;
    e.position = {500, 260};
    take->OnDrag(e);
    const Engine::Vector2 seen =
        Engine::RectTransformUtility::WorldToScreenPoint(camera, copy->GetTransform().Position());
    EXPECT_NEAR(seen.x, 500, 0.01);
    EXPECT_NEAR(seen.y, 260, 0.01);

    // The module lets go of the copy at once; the object itself is checked a frame later, when the
    // Ref must read as empty.
    take->OnEndDrag(e);
    EXPECT_EQ(module.DragItem(), nullptr);
    Frames(1);
    EXPECT_FALSE(copy);
}

TEST_F(DragTakeTest, ObjectWithoutAWindowIsNotCopied) {
    GameObject& loose = GameObject::Create("Loose");
    Engine::RectTransform::Of(loose);
    auto& take = loose.AddComponent<UIDragTake>();
    PointerEventData e;
    take.OnBeginDrag(e);
    EXPECT_EQ(UIModule::Instance->DragItem(), nullptr);
    EXPECT_EQ(take.dragRT.Get(), nullptr);
    // With no copy made, the later events must still be accepted and must leave the object itself
    // at the origin.
    take.OnDrag(e);
    take.OnEndDrag(e);
    EXPECT_EQ(loose.GetTransform().Position(), (Engine::Vector3{0, 0, 0}));
}

TEST_F(DragTakeTest, DropAreaTracksThePointerAndTellsTheDraggedSprite) {
    auto& widgets = Clone("Widgets");
    auto* accept = widgets.GetControl<UIDragAccept>("Slot");
    ASSERT_NE(accept, nullptr);
    PointerEventData e;
    accept->OnPointerEnter(e);
    EXPECT_TRUE(accept->m_isIn);
    accept->OnDrop(e);
    EXPECT_TRUE(accept->m_isIn);
    accept->OnPointerExit(e);
    EXPECT_FALSE(accept->m_isIn);

    // The event names no dragged object yet, so there is no sprite to report.
    EXPECT_EQ(accept->GetDropSprite(e), nullptr);
    GameObject* bar = dynamic_cast<GameObject*>(widgets.GetControl(23, "Bar"));
    e.pointerDrag = bar;
    ASSERT_NE(accept->GetDropSprite(e), nullptr);
    EXPECT_EQ(accept->GetDropSprite(e), bar->GetComponent<Engine::Image>()->GetSprite());
    e.pointerDrag = dynamic_cast<GameObject*>(widgets.GetControl(23, "View"));
    EXPECT_EQ(accept->GetDropSprite(e), nullptr);
}

} // namespace
