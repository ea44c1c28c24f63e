/*
 * Surveys a grid of map points one after another. Start builds the grid and GoTo moves the player
 * to a point, then Settle waits before setting isStartRecord. From then on LateUpdate turns the
 * camera one step per frame, takes a shot near each compass heading and goes to the next point
 * after a full turn. Destroying the object, at the last point or when the grid is empty, makes
 * OnDestroy write the table.
 */
#include "diagnostics/CollectWorldTris.h"

#include "diagnostics/CameraDrawStats.h"
#include "diagnostics/DiagnosticsFile.h"
#include "diagnostics/SceneOnlyView.h"
#include "diagnostics/SceneSurveyWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Time.h"

#include <cmath>

// Both ends of the tolerance count: with 2, headings 88 to 92 are east. Angles are not wrapped, so
// 359 gets no name.
std::string CollectWorldTris::HeadingName(float heading, float tolerance) {
    const struct {
        float degrees;
        const char* name;
    } points[] = {{0, "正北"}, {90, "正东"}, {180, "正南"}, {270, "正西"}};
    for (const auto& point : points) {
        if (std::fabs(heading - point.degrees) <= tolerance) {
            return point.name;
        }
    }
    return "";
}

std::filesystem::path CollectWorldTris::Folder() const {
    return DiagnosticsFile::DataFolder() / "WorldRenderInfo" / ("RenderInfo" + currentTime);
}

void CollectWorldTris::Awake() {
    currentTime = DiagnosticsFile::RunStamp(Engine::LocalTime::Now());
    // The running game, taken before its roots are hidden; a caller may swap it before the first frame.
    world = std::make_shared<SceneSurveyWorld>();
    SceneOnlyView::Enter();
}

void CollectWorldTris::BuildGrid() {
    // The division is cut to whole steps and both ends are included. With the defaults, 850 / 30
    // gives n = 28 and 959 / 30 gives m = 31, so at most 29 * 32 = 928 points, the farthest at x =
    // 790, z = 771.
    const int n = static_cast<int>((maxPos - oriX) / static_cast<float>(recordInterval));
    const int m = static_cast<int>((maxPos - oriZ) / static_cast<float>(recordInterval));
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= m; ++j) {
            const float x = oriX + static_cast<float>(i * recordInterval);
            const float z = oriZ + static_cast<float>(j * recordInterval);
            const Engine::Vector3 hit = world->GroundHit(x, z);
            if (hit.x == 0 && hit.z == 0) {
                continue; // no ground below
            }
            worldposList.emplace_back(x, hit.y, z);
        }
    }
}

void CollectWorldTris::Start() {
    // An interval of zero or less would divide by zero or step backwards, so no grid is built and
    // the survey ends below.
    if (world && recordInterval > 0) {
        BuildGrid();
    }
    worldPosCount = static_cast<int>(worldposList.size());
    if (worldposList.empty()) {
        // Nowhere to go: the table keeps its header only.
        Engine::Object::Destroy(&GetGameObject());
        return;
    }
    GoTo(0);
}

void CollectWorldTris::GoTo(size_t index) {
    posIndex = index;
    // Cleared before the move so that LateUpdate holds the camera, rather than turning it, until
    // Settle has waited half a second.
    isStartRecord = false;
    rotateValue = 0;
    world->MovePlayer(worldposList[posIndex]);
    StartRoutine(Settle());
}

Engine::Routine CollectWorldTris::Settle() {
    co_await Engine::WaitForSeconds{0.5f};
    isStartRecord = true;
}

int CollectWorldTris::ShotsHere() const {
    int shots = 0;
    for (const RenderInfoPerPos& r : bigWorldRenderInfoList) {
        shots += r.Pos == worldposList[posIndex] ? 1 : 0;
    }
    return shots;
}

void CollectWorldTris::LateUpdate() {
    if (!world || worldposList.empty() || WasDestroyed()) {
        return;
    }
    if (!isStartRecord) {
        world->HoldCamera();
        return;
    }
    const float h = world->TurnCamera(rotateSpeed);
    rotateValue += rotateSpeed;
    const float d = static_cast<float>(diffValue);
    // Accepts the first degrees from each compass point onwards. With d = 2 and steps of 1.5, both
    // 90 and 91.5 pass, and the search below drops the second. The upper bound of 272 keeps out
    // 360, whose remainder is also 0 but which HeadingName cannot name.
    if (h <= d || (std::fmod(h, 90.0f) < d && h < d + 270)) {
        const std::string name = HeadingName(h, d);
        const Engine::Vector3 pos = worldposList[posIndex];
        bool known = false;
        for (const RenderInfoPerPos& r : bigWorldRenderInfoList) {
            known = known || (r.RotateName == name && r.Pos == pos);
        }
        if (!known) {
            const int frame = Engine::Time::FrameCount();
            DiagnosticsFile::CaptureScreen(Folder() / (std::to_string(frame) + "tFrameScreen.png"));
            const CameraDrawStats stats = CameraDrawStats::Of(world->ShotCamera());
            bigWorldRenderInfoList.push_back(
                {pos, h, name, frame, stats.batches, stats.triangles, stats.vertices});
        }
    }
    // At 1.5 degrees a frame, 240 steps make exactly 360, so the turn ends on step 241. The last
    // point can finish sooner, as soon as it has four shots.
    const bool last = posIndex + 1 >= worldposList.size();
    // The last point also ends after a full turn, so a missed heading cannot keep it turning for ever.
    if (last && (ShotsHere() >= 4 || rotateValue > 360)) {
        Engine::Object::Destroy(&GetGameObject());
    } else if (!last && rotateValue > 360) {
        GoTo(posIndex + 1);
    }
}

std::string CollectWorldTris::TableText() const {
    std::string text = "位置坐标,相机朝向,相机旋转角度,帧数位,Batches,Tris,Verts\n";
    for (size_t i = 0; i < bigWorldRenderInfoList.size(); ++i) {
        const RenderInfoPerPos& r = bigWorldRenderInfoList[i];
        text += DiagnosticsFile::VectorCell(r.Pos) + "," + r.RotateName + "," +
                DiagnosticsFile::Number(r.Rotation) + "," + std::to_string(r.CurrentFrame) + "," +
                std::to_string(r.Batches) + "," + DiagnosticsFile::Number(r.Tris) + "," +
                DiagnosticsFile::Number(r.Verticals);
        if (i + 1 < bigWorldRenderInfoList.size()) {
            text += "\n";
        }
    }
    return text;
}

void CollectWorldTris::OnDestroy() {
    DiagnosticsFile::WriteText(Folder() / "WorldRenderInfo.csv", TableText(), false);
}
