/*
 * Drives the survey over a made-up world in which ground and camera are plain arithmetic, so the
 * grid walk and the heading logic can be checked without a scene. Survey builds a small run of
 * known bounds, RunOut advances frames until the survey object is gone, and the tests then read
 * the table and the moves the world recorded.
 */
#include "diagnostics/CollectWorldTris.h"
#include "engine/core/GameObject.h"
#include "tests/diagnostics/DiagnosticsFixture.h"

#include <cmath>
#include <regex>

namespace {

// Ground at y = 1 on the column x = -50 for z below -45; the camera turns from north.
class GridWorld : public ISurveyWorld {
public:
    Engine::Vector3 GroundHit(float x, float z) override {
        // Exact comparison works because the survey's columns here are whole numbers. The zero
        // vector stands for no ground.
        return x == -50 && z < -45 ? Engine::Vector3(x, 1, z) : Engine::Vector3(0, 0, 0);
    }
    void MovePlayer(Engine::Vector3 position) override { moves.push_back(position); }
    void HoldCamera() override { heading = 0; }
    float TurnCamera(float degrees) override {
        // Wraps at a full circle: 357 + 7 = 364 becomes 4.
        heading = std::fmod(heading + degrees, 360.0f);
        return heading;
    }
    const Engine::Camera* ShotCamera() const override { return nullptr; }

    std::vector<Engine::Vector3> moves;
    float heading = 0;
};

class WorldSurveyTest : public DiagnosticsFixture {
protected:
    std::filesystem::path Folder() const {
        return DataFolder() / "WorldRenderInfo/RenderInfo2026Y3M1D14H5M9S";
    }

    CollectWorldTris& Survey(std::shared_ptr<GridWorld> world) {
        // RunOut finds the survey by this name. The returned reference is good only until the
        // survey destroys its object.
        auto& survey = Engine::GameObject::Create("Survey").AddComponent<CollectWorldTris>();
        survey.oriX = -50;
        survey.oriZ = -60;
        survey.maxPos = -40;
        survey.recordInterval = 10;
        survey.SetWorld(std::move(world));
        return survey;
    }
    static void RunOut() {
        for (int i = 0; i < 2000 && Engine::GameObject::Find("Survey") != nullptr; ++i) {
            Frames(1);
        }
    }
};

TEST_F(WorldSurveyTest, ShootsTheFourHeadingsAtEveryGroundPoint) {
    auto world = std::make_shared<GridWorld>();
    Survey(world);
    RunOut();
    ASSERT_EQ(Engine::GameObject::Find("Survey"), nullptr) << "the survey ends by itself";
    // Columns -50 and -40, rows -60 to -40: ground only at (-50, -60) and (-50, -50).
    ASSERT_EQ(world->moves.size(), 2u);
    EXPECT_EQ(world->moves[1], Engine::Vector3(-50, 1, -50));

    const std::string table = Read(Folder() / "WorldRenderInfo.csv");
    // Frame numbers depend on what ran before, so they're masked: ",90,37,0,0,0" becomes
    // ",90,F,0,0,0" and the angle stays.
    const std::regex frame(",[0-9]+,0,0,0");
    const std::string rows = std::regex_replace(table, frame, ",F,0,0,0");
    EXPECT_EQ(rows, "位置坐标,相机朝向,相机旋转角度,帧数位,Batches,Tris,Verts\n"
                    "(-50.0; 1.0; -60.0),正北,1.5,F,0,0,0\n"
                    "(-50.0; 1.0; -60.0),正东,90,F,0,0,0\n"
                    "(-50.0; 1.0; -60.0),正南,180,F,0,0,0\n"
                    "(-50.0; 1.0; -60.0),正西,270,F,0,0,0\n"
                    "(-50.0; 1.0; -50.0),正北,1.5,F,0,0,0\n"
                    "(-50.0; 1.0; -50.0),正东,90,F,0,0,0\n"
                    "(-50.0; 1.0; -50.0),正南,180,F,0,0,0\n"
                    "(-50.0; 1.0; -50.0),正西,270,F,0,0,0");
    const std::string listing = Listing(Folder());
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 9) << "one shot per row" << listing;
}

TEST_F(WorldSurveyTest, EndsWhenTheLastPointMissesAHeadingOrThereIsNoGround) {
    auto world = std::make_shared<GridWorld>();
    auto& fast = Survey(world);
    // From heading 0 the first turn gives 7, 14 and so on to 357, then 4 after the wrap, so none
    // of these comes within 2 degrees of north.
    fast.rotateSpeed = 7; // steps over the narrow windows of some headings
    RunOut();
    EXPECT_EQ(Engine::GameObject::Find("Survey"), nullptr) << "a full turn ends the last point";

    auto& none = Survey(std::make_shared<GridWorld>());
    none.oriX = 100; // no ground anywhere
    Frames(2);
    EXPECT_EQ(Engine::GameObject::Find("Survey"), nullptr);
    // The fixed clock gives both surveys the same folder, so a lone header also shows that the
    // earlier table was replaced, not added to.
    EXPECT_EQ(Read(Folder() / "WorldRenderInfo.csv"),
              "位置坐标,相机朝向,相机旋转角度,帧数位,Batches,Tris,Verts\n");
}

TEST_F(WorldSurveyTest, HeadingNames) {
    // The window is inclusive: with 2 degrees, 2 and 88 still have names while 2.5 has none and
    // gives an empty string.
    const std::pair<float, const char*> cases[] = {{0, "正北"},   {2, "正北"},   {2.5f, ""}, {88, "正东"},
                                                   {181, "正南"}, {268, "正西"}, {300, ""}};
    for (const auto& [heading, name] : cases) {
        EXPECT_EQ(CollectWorldTris::HeadingName(heading, 2), name) << heading;
    }
}

} // namespace
