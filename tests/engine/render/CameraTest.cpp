/*
 * Checks the camera's conversions between world, camera, viewport and screen space, and how
 * cameras are listed. Expected values come from simple geometry on a 1920 x 1080 screen, or from
 * converting a point there and back. MakeCamera puts a posed camera on a new object, and the tests
 * then change its fields directly, so the conversions have to follow the current values.
 */
#include "engine/render/Camera.h"

#include "support/UIFixture.h"

#include <memory>
#include <vector>

using namespace Engine;

namespace {

class CameraTest : public UIFixture {
protected:
    Camera& MakeCamera(Vector3 position, Vector3 euler, bool ortho) {
        GameObject& go = GameObject::Create("cam");
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        auto& cam = go.AddComponent<Camera>();
        cam.orthographic = ortho;
        return cam;
    }
};

} // namespace

TEST_F(CameraTest, CameraSpaceLooksAlongMinusZ) {
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0}, false);
    // The point is 10 units in front of the camera, and camera space looks along -Z, so its z
    // comes out as -10.
    EXPECT_VEC3_NEAR(cam.WorldToCameraMatrix().MultiplyPoint3x4({1, 2, 0}), 1, 2, -10);
    // A point straight ahead lands in the middle of the screen, at its distance.
    EXPECT_VEC3_NEAR(cam.WorldToScreenPoint({0, 0, 5}), 960, 540, 15);
    // 60° vertical view: the top edge at distance d is d·tan 30° up.
    float top = 10 * std::tan(30 * 3.14159265f / 180);
    EXPECT_VEC3_NEAR(cam.WorldToViewportPoint({0, top, 0}), 0.5f, 1, 10);
    // The right edge at distance 10 is the half height, about 5.77, times the 16:9 aspect: about
    // 10.26.
    EXPECT_VEC3_NEAR(cam.ViewportToWorldPoint({1, 0.5f, 10}), top * 16 / 9, 0, 0);

    Camera& ortho = MakeCamera({0, 100, 0}, {90, 0, 0}, true);
    ortho.orthographicSize = 5;
    EXPECT_VEC3_NEAR(ortho.ScreenToWorldPoint({960, 540, 0}), 0, 100, 0);
    // The top right corner lies 5 * 16 / 9 to the right and 5 up. Looking straight down, screen up
    // is world +Z, and depth 10 lowers y from 100 to 90.
    EXPECT_VEC3_NEAR(ortho.ScreenToWorldPoint({1920, 1080, 10}), 5 * 16.0f / 9, 90, 5);
    Ray ray = ortho.ScreenPointToRay({0, 0, 0});
    EXPECT_VEC3_NEAR(ray.direction, 0, -1, 0);
}

TEST_F(CameraTest, ConversionsRoundTrip) {
    Screen::SetResolution(1280, 720);
    const Vector3 points[] = {{0, 0, 0}, {3, -2, 7}, {-4, 5, 20}};
    for (bool ortho : {false, true}) {
        Camera& cam = MakeCamera({1, 2, -10}, {10, 20, 5}, ortho);
        // An off-centre, half-width view makes viewport and screen coordinates differ by an offset
        // as well as a scale, so mixing them up would fail here.
        cam.rect = {0.25f, 0, 0.5f, 1};
        for (Vector3 p : points) {
            Vector3 screen = cam.WorldToScreenPoint(p);
            EXPECT_VEC3_NEAR(cam.ScreenToWorldPoint(screen), p.x, p.y, p.z);
            Vector3 viewport = cam.WorldToViewportPoint(p);
            EXPECT_VEC3_NEAR(cam.ViewportToScreenPoint(viewport), screen.x, screen.y, screen.z);
            EXPECT_VEC3_NEAR(cam.ScreenToViewportPoint(screen), viewport.x, viewport.y, viewport.z);
            // The screen ray through the point's pixel passes through the point.
            Ray ray = cam.ScreenPointToRay(screen);
            Vector3 toPoint = p - ray.origin;
            // Taking away the part of toPoint along the ray leaves its distance from the ray. This
            // needs a direction of unit length.
            Vector3 off = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
            EXPECT_NEAR(off.Magnitude(), 0, 1e-3);
        }
    }
}

TEST_F(CameraTest, CamerasSortByDepthAndMainIsTagged) {
    // Created first but with the greater depth, so creation order alone would give the wrong list.
    Camera& late = MakeCamera({}, {}, false);
    late.depth = 2;
    Camera& early = MakeCamera({}, {}, false);
    early.depth = -1;
    early.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&early, &late}));
    EXPECT_EQ(Camera::Main(), &early);
    early.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&late}));

    // Rendering into a texture: its pixels, not the screen's.
    auto target = std::make_shared<RenderTexture>(256, 128);
    late.targetTexture = target.get();
    EXPECT_EQ(late.PixelRect(), (Rect{0, 0, 256, 128}));
    EXPECT_FLOAT_EQ(late.Aspect(), 2);
    EXPECT_VEC3_NEAR(late.WorldToScreenPoint({0, 0, 5}), 128, 64, 5);
}
