/*
 * Checks the survey against a live game scene: a navigation mesh, a player entity, the chunk
 * loader and the orbiting city camera. The first test lets CollectWorldTris drive the whole run
 * through its default world and then compares the player's stops and the written table. The second
 * calls SceneSurveyWorld directly to check its pose, orbit and ground lookup. Both depend on SetUp
 * having built the scene and run one frame.
 */
#include "diagnostics/SceneSurveyWorld.h"

#include "camera/CameraController.h"
#include "camera/FreeForm.h"
#include "diagnostics/CollectWorldTris.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "entity/EntityController.h"
#include "entity/EntityFactory.h"
#include "support/NavSceneFixture.h"
#include "support/TestGameRoot.h"
#include "tests/diagnostics/DiagnosticsFixture.h"
#include "world/DynamicWorld/DynamicLoader.h"

#include <cmath>
#include <regex>

namespace {

using BrixFramework::DynamicWorld::DynamicLoader;
using Engine::Vector3;
using Quern::Entity::EntityFactory;

// The flat 10 x 10 navigation mesh with a game root, its chunk loader following a walker, the player
// entity standing on the mesh and the city follow camera orbiting it.
class SceneSurveyWorldTest : public NavScenesOver<DiagnosticsFixture> {
protected:
    void SetUp() override {
        NavScenesOver<DiagnosticsFixture>::SetUp();
        Load("flat");
        Engine::GameObject::Create("Game").AddComponent<TestGameRoot>();
        walker = &Engine::GameObject::Create("Walker").GetTransform();
        // The loader starts on a different transform, so the first test can tell that the survey
        // itself moved the target to the player.
        DynamicLoader::GetDynamicLoader()->SetFollowTarget(walker);
        player = EntityFactory::CreateEntity(1, "Player", "players");
        player->GetGameObject().AddComponent<Engine::NavMeshAgent>();
        Engine::GameObject& node = Engine::GameObject::Create("CityTargetControllerNode(Clone)");
        node.GetTransform().SetPosition({0, 10, -12});
        auto& follow = node.AddComponent<Varlow::CameraController>();
        follow.target = &player->GetTransform();
        form = &node.AddComponent<Varlow::FreeForm>();
        Frames(1);
    }

    Engine::Transform* walker = nullptr;
    Quern::Entity::EntityController* player = nullptr;
    Varlow::FreeForm* form = nullptr;
};

TEST_F(SceneSurveyWorldTest, TheSurveyTeleportsThePlayerAndTurnsTheCityCameraOverTheMesh) {
    auto& survey = Engine::GameObject::Create("Survey").AddComponent<CollectWorldTris>();
    auto* world = dynamic_cast<SceneSurveyWorld*>(survey.World());
    ASSERT_NE(world, nullptr) << "the running game by default";
    EXPECT_EQ(world->Player(), player);
    EXPECT_EQ(world->CameraFreeForm(), form);
    EXPECT_FALSE(EntityFactory::GetRoot().GetGameObject().ActiveSelf()) << "only the scene renders";

    // Columns -8 (off the mesh), -4 and 0; rows -4 and 0; the origin counts as no ground.
    survey.oriX = -8;
    survey.oriZ = -4;
    survey.maxPos = 0;
    survey.recordInterval = 4;
    std::vector<Vector3> stands;
    // The frame limit makes a survey that never ends fail the check below instead of hanging the
    // run.
    for (int i = 0; i < 2000 && Engine::GameObject::Find("Survey") != nullptr; ++i) {
        Frames(1);
        const Vector3 p = player->GetTransform().Position();
        // Keeps a position only when the player has moved, so the frames spent turning at one
        // point add nothing. The first entry is taken after one frame, by which time the player
        // must already stand at the first ground point.
        if (stands.empty() || Vector3::Distance(stands.back(), p) > 0.01f) {
            stands.push_back(p);
        }
    }
    ASSERT_EQ(Engine::GameObject::Find("Survey"), nullptr) << "the survey ends by itself";
    ASSERT_EQ(stands.size(), 3u);
    // Columns are the outer loop and rows the inner one. Of the six grid points, two lie off the
    // mesh and the origin reads as no ground, which leaves three.
    const Vector3 expected[] = {{-4, 0, -4}, {-4, 0, 0}, {0, 0, -4}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(stands[i].x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(stands[i].y, 0, 0.1f) << i << ": on the mesh";
        EXPECT_NEAR(stands[i].z, expected[i].z, 0.01f) << i;
    }
    EXPECT_EQ(DynamicLoader::Current()->FollowTarget(), &player->GetTransform())
        << "the chunks stream around the player";

    // Each point gets the four headings of the real orbit, which keeps its distance to the player.
    const std::filesystem::path folder = DataFolder() / "WorldRenderInfo/RenderInfo2026Y3M1D14H5M9S";
    const std::string table = Read(folder / "WorldRenderInfo.csv");
    // Cuts the angle, frame number and three zero counts, then masks a height of 0.0 or 0.1:
    // "(-4.0; 0.1; 0.0),正北,1.5,37,0,0,0" becomes "(-4.0; h; 0.0),正北". The z value survives because
    // a bracket follows it, not a semicolon.
    const std::string rows =
        std::regex_replace(std::regex_replace(table, std::regex(",[0-9.]+,[0-9]+,0,0,0"), ""),
                           std::regex("; 0\\.[01];"), "; h;");
    EXPECT_EQ(rows, "位置坐标,相机朝向,相机旋转角度,帧数位,Batches,Tris,Verts\n"
                    "(-4.0; h; -4.0),正北\n(-4.0; h; -4.0),正东\n(-4.0; h; -4.0),正南\n(-4.0; h; -4.0),正西\n"
                    "(-4.0; h; 0.0),正北\n(-4.0; h; 0.0),正东\n(-4.0; h; 0.0),正南\n(-4.0; h; 0.0),正西\n"
                    "(0.0; h; -4.0),正北\n(0.0; h; -4.0),正东\n(0.0; h; -4.0),正南\n(0.0; h; -4.0),正西");
}

TEST_F(SceneSurveyWorldTest, HoldingFacesNorthAtPitch40AndTurningOrbitsThePlayer) {
    SceneSurveyWorld world;
    world.MovePlayer({2, 0, 2});
    EXPECT_NEAR(player->GetTransform().Position().x, 2, 0.01f);
    world.HoldCamera();
    const Vector3 held = form->GetTransform().EulerAngles();
    EXPECT_NEAR(held.x, 40, 0.01f);
    EXPECT_NEAR(held.y, 0, 0.01f);
    // Measured after HoldCamera, which may itself move the camera, so the later check compares the
    // effect of turning alone.
    const float before =
        Vector3::Distance(form->GetTransform().Position(), player->GetTransform().Position());
    float heading = 0;
    for (int i = 0; i < 60; ++i) {
        heading = world.TurnCamera(1.5f);
    }
    EXPECT_NEAR(heading, 90, 0.05f);
    EXPECT_NEAR(Vector3::Distance(form->GetTransform().Position(), player->GetTransform().Position()), before,
                0.01f);
    EXPECT_NEAR(world.GroundHit(3, -3).x, 3, 0.01f);
    // A miss is reported as the zero vector, so real ground at the origin can't be told apart from
    // none.
    EXPECT_EQ(world.GroundHit(30, 30), Vector3(0, 0, 0)) << "no ground";
}

} // namespace
