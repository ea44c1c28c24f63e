/*
 * Checks how a constraint places an object seen by a 2D camera where a target appears to a world
 * camera, and what it does when the target leaves the view. SetUp builds both cameras, the target,
 * the constrained object and its child effect player afresh for each test. A test then moves the
 * target or changes a setting, runs frames so that the constraint updates, and reads back scale,
 * position and player state. Settings changed between frames show their effect only after the next
 * Frames call.
 */
#include "camera/CameraGroup.h"
#include "support/ServicesFixture.h"
#include "ui/WorldTo2DCameraConstraint.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::BrixCameraManager;
using BrixFramework::CameraGroup;
using BrixFramework::EffectSystem::LazyEffectPlayer;
using Engine::Vector3;

// A world camera at the origin looking along +z, a 2D camera centred on (1000, 0), and a head-top object
// following a target with an effect player below it.
class ConstraintTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        world = &Engine::GameObject::Create("World").AddComponent<Engine::Camera>();
        Engine::GameObject& orthoGo = Engine::GameObject::Create("UICamera");
        orthoGo.GetTransform().SetPosition({1000, 0, -50});
        ortho = &orthoGo.AddComponent<Engine::Camera>();
        ortho->orthographic = true;
        target = &Engine::GameObject::Create("Head").GetTransform();

        Engine::GameObject& logo = Engine::GameObject::Create("Logo");
        // A spot that no on-screen projection here yields, so an untouched object can be told from
        // a placed one.
        logo.GetTransform().SetPosition({7, 7, 7});
        constraint = &logo.AddComponent<WorldTo2DCameraConstraint>();
        constraint->target = target;
        constraint->targetCamera = world;
        constraint->orthoCamera = ortho;
        constraint->offset = {0, 2, 10};
        constraint->offScreenMode = OffScreenMode::AutoHide;
        Engine::GameObject& fx = Engine::GameObject::Create("Fx");
        fx.GetTransform().SetParent(&logo.GetTransform(), false);
        // Kept inactive while the player gets its path and sync flag, so both are in place when
        // the object turns active.
        fx.SetActive(false);
        player = &fx.AddComponent<LazyEffectPlayer>();
        player->IsSync = true;
        player->EffectPath = "Effects/Spark.prefab";
        fx.SetActive(true);
    }

    Vector3 LogoPosition() const { return constraint->GetTransform().Position(); }
    float LogoScale() const { return constraint->GetTransform().LocalScale().x; }

    Engine::Camera* world = nullptr;
    Engine::Camera* ortho = nullptr;
    Engine::Transform* target = nullptr;
    WorldTo2DCameraConstraint* constraint = nullptr;
    LazyEffectPlayer* player = nullptr;
};

TEST_F(ConstraintTest, AutoHideShowsOnScreenTargetsAndHidesTheRest) {
    struct Case {
        const char* name;
        Vector3 targetPos;
        bool shown;
    };
    // The order matters, because the constraint carries its state from case to case: the last one
    // shows that a hidden object comes back.
    const Case cases[] = {
        {"centre of the screen", {0, -2, 10}, true}, {"beyond the right edge", {100, -2, 10}, false},
        {"above the top edge", {0, 100, 10}, false}, {"behind the camera", {0, -2, -10}, false},
        {"back on screen", {0, -2, 20}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hiding must leave the object where it was last shown, so the position is taken before
        // the target moves.
        const Vector3 before = LogoPosition();
        target->SetPosition(c.targetPos);
        Frames(1);
        if (c.shown) {
            EXPECT_FLOAT_EQ(LogoScale(), 1);
            EXPECT_NEAR(LogoPosition().x, 1000, 1e-3);
            EXPECT_NEAR(LogoPosition().y, 0, 1e-3);
            // The depth stays 10 for targets at z 10 and z 20 alike, so it does not follow the
            // target's distance.
            EXPECT_FLOAT_EQ(LogoPosition().z, 10);
            EXPECT_TRUE(player->IsEnabled());
            EXPECT_TRUE(player->IsPlaying());
        } else {
            EXPECT_FLOAT_EQ(LogoScale(), 0);
            EXPECT_EQ(LogoPosition(), before);
            EXPECT_FALSE(player->IsEnabled());
            EXPECT_FALSE(player->IsPlaying());
            EXPECT_EQ(player->Current(), nullptr);
        }
    }
}

TEST_F(ConstraintTest, ThresholdsAreStrictBounds) {
    // The target's y of -2 plus the offset's 2 puts it mid-screen, at x 0.5. That equals the lower
    // bound and counts as outside; moving to x 1 passes it.
    constraint->offscreenThreasholdW = {0.5f, 1};
    target->SetPosition({0, -2, 10}); // exactly at x 0.5
    Frames(1);
    EXPECT_FLOAT_EQ(LogoScale(), 0);
    target->SetPosition({1, -2, 10});
    Frames(1);
    EXPECT_FLOAT_EQ(LogoScale(), 1);
}

TEST_F(ConstraintTest, ScaleHideFreezesTheObject) {
    target->SetPosition({0, -2, 10});
    Frames(1);
    // While this is set, a target going behind the camera changes neither scale nor player.
    // Clearing it lets the next frame apply the hide.
    constraint->SetScaleHide(true);
    target->SetPosition({0, -2, -10});
    Frames(1);
    EXPECT_FLOAT_EQ(LogoScale(), 1);
    EXPECT_TRUE(player->IsEnabled());
    constraint->SetScaleHide(false);
    Frames(1);
    EXPECT_FLOAT_EQ(LogoScale(), 0);
}

TEST_F(ConstraintTest, WithoutItsOwnCameraItFollowsTheLoadedRig) {
    constraint->targetCamera = nullptr;
    target->SetPosition({0, -2, -10});
    Frames(1);
    EXPECT_EQ(BrixCameraManager::GetMainCamera(), nullptr);
    EXPECT_FLOAT_EQ(LogoScale(), 1); // no camera: untouched

    Engine::GameObject& rig = Engine::GameObject::Create("Cameras");
    // Parented before the group is added, since the checks below expect the main camera to be
    // found with no frame in between.
    world->GetTransform().SetParent(&rig.GetTransform());
    auto& group = rig.AddComponent<CameraGroup>();
    EXPECT_EQ(BrixCameraManager::CameraGrp(), &group);
    EXPECT_EQ(BrixCameraManager::GetMainCamera(), world);
    EXPECT_EQ(BrixCameraManager::Instance().GetCurCamera(), world);
    // The target has been behind the camera all along, so the object hides as soon as a camera can
    // be found.
    Frames(1);
    EXPECT_FLOAT_EQ(LogoScale(), 0);

    Engine::Object::Destroy(&rig);
    Frames(1);
    EXPECT_EQ(BrixCameraManager::CameraGrp(), nullptr);
    EXPECT_EQ(BrixCameraManager::GetMainCamera(), nullptr);
}

TEST_F(ConstraintTest, DoNothingLeavesTheObjectAlone) {
    constraint->offScreenMode = OffScreenMode::DoNothing;
    target->SetPosition({0, -2, -10});
    Frames(1);
    EXPECT_FLOAT_EQ(LogoScale(), 1);
    EXPECT_EQ(LogoPosition(), Vector3(7, 7, 7));
}

TEST_F(ConstraintTest, AutoHideActsOncePerTransition) {
    // Someone else's scale stays while the target stays on the same side of the screen's edge.
    target->SetPosition({0, -2, -10}); // behind the camera
    Frames(1);
    EXPECT_TRUE(constraint->IsHidden());
    EXPECT_FLOAT_EQ(LogoScale(), 0);
    // Half scale is neither the hidden 0 nor the shown 1, so a constraint that rewrote the scale
    // each frame would be caught.
    constraint->GetTransform().SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    Frames(2);
    EXPECT_FLOAT_EQ(LogoScale(), 0.5f);
    target->SetPosition({0, -2, 10}); // in front again
    Frames(1);
    EXPECT_FALSE(constraint->IsHidden());
    EXPECT_FLOAT_EQ(LogoScale(), 1);
    EXPECT_TRUE(player->IsEnabled());
    constraint->GetTransform().SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    Frames(2);
    EXPECT_FLOAT_EQ(LogoScale(), 0.5f);
    // Crossing the edge again overwrites the foreign 0.5 with 0.
    target->SetPosition({0, -2, -10});
    Frames(1);
    EXPECT_FLOAT_EQ(LogoScale(), 0);
}

TEST_F(ConstraintTest, LimitPinsTheObjectToTheWindowEdge) {
    constraint->offScreenMode = OffScreenMode::Limit;
    target->SetPosition({0, -2, 10});
    Frames(1);
    const Vector3 centre = LogoPosition();
    target->SetPosition({1000, -2, 10}); // far right
    Frames(1);
    const Vector3 edge = LogoPosition();
    // Twice as far out gives the same x, which shows a clamp and not just a large projected value.
    target->SetPosition({2000, -2, 10});
    Frames(1);
    EXPECT_GT(edge.x, centre.x);
    EXPECT_FLOAT_EQ(LogoPosition().x, edge.x);
    EXPECT_FLOAT_EQ(LogoScale(), 1);
}

} // namespace
