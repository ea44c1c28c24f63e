#include "RenderFixture.h"

#include <numbers>

using namespace Engine;

namespace {

class CameraProjectionTest : public RenderFixture {};

} // namespace

TEST_F(CameraProjectionTest, PerspectiveMatrixAndConversionsByHand) {
    // 90 degrees vertical on a 4:3 screen: f = 1 / tan 45 = 1.
    Camera& cam = MakeCamera("cam", {0, 0, -10});
    cam.fieldOfView = 90;
    cam.nearClipPlane = 1;
    cam.farClipPlane = 101;
    const Matrix4x4 p = cam.ProjectionMatrix();
    EXPECT_NEAR(p.m[0][0], 0.75f, 1e-6);
    EXPECT_NEAR(p.m[1][1], 1, 1e-6);
    EXPECT_NEAR(p.m[2][2], -102.0f / 100, 1e-6);
    EXPECT_NEAR(p.m[2][3], -202.0f / 100, 1e-6);
    EXPECT_EQ(p.m[3][2], -1);

    // At distance 5 the view spans y -5..5 and x -20/3..20/3.
    ExpectNear(cam.WorldToViewportPoint({0, 5, -5}), {0.5f, 1, 5});
    ExpectNear(cam.WorldToViewportPoint({-20.0f / 3, -5, -5}), {0, 0, 5});
    ExpectNear(cam.WorldToScreenPoint({10.0f / 3, 0, -5}), {600, 300, 5});
    ExpectNear(cam.ViewportToWorldPoint({1, 0.5f, 20}), {80.0f / 3, 0, 10}, 1e-3f);
    ExpectNear(cam.ScreenToWorldPoint({400, 300, 7}), {0, 0, -3}, 1e-4f);

    // Behind the camera: negative depth, x and y mirrored.
    const Vector3 behind = cam.WorldToViewportPoint({1, 1, -15});
    EXPECT_NEAR(behind.z, -5, 1e-5);
    EXPECT_LT(behind.x, 0.5f);
    EXPECT_LT(behind.y, 0.5f);

    // Screen rays start on the near plane and pass through the pixel's points.
    const Ray ray = cam.ScreenPointToRay({800, 600, 0});
    ExpectNear(ray.origin, {4.0f / 3, 1, -9});
    const Vector3 far = cam.ScreenToWorldPoint({800, 600, 50});
    const Vector3 along = ray.GetPoint(Vector3::Distance(far, ray.origin));
    ExpectNear(along, far, 1e-3f);
}

TEST_F(CameraProjectionTest, OrthographicAndRotatedRoundTrips) {
    Camera& ortho = MakeCamera("ortho", {0, 10, 0}, {90, 0, 0});
    ortho.orthographic = true;
    ortho.orthographicSize = 3;
    ortho.nearClipPlane = 0;
    ortho.farClipPlane = 20;
    // Looking straight down: screen right is +X, screen up is +Z; half width 3 * 4/3 = 4.
    ExpectNear(ortho.WorldToViewportPoint({4, 0, 3}), {1, 1, 10});
    ExpectNear(ortho.ViewportToWorldPoint({0, 0.5f, 2}), {-4, 8, 0});
    ExpectNear(ortho.ScreenPointToRay({400, 300, 0}).direction, {0, -1, 0});

    Camera& tilted = MakeCamera("tilted", {1, 2, -10}, {10, 20, 5});
    tilted.rect = {0.25f, 0, 0.5f, 1};
    for (bool isOrtho : {false, true}) {
        tilted.orthographic = isOrtho;
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{3, -2, 7}, Vector3{-4, 5, 20}}) {
            ExpectNear(tilted.ScreenToWorldPoint(tilted.WorldToScreenPoint(p)), p, 2e-3f);
        }
    }
}

TEST_F(CameraProjectionTest, ObliqueMatrixClipsAtItsPlane) {
    Camera& cam = MakeCamera("cam");
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 100;
    // Camera space plane z = -5 facing away from the camera: only points farther than 5 stay.
    const Matrix4x4 oblique = cam.CalculateObliqueMatrix({0, 0, -1, -5});
    auto ndcZ = [&](Vector3 cameraSpace) { return oblique.MultiplyPoint(cameraSpace).z; };
    EXPECT_NEAR(ndcZ({0, 0, -5}), -1, 1e-4);
    EXPECT_NEAR(ndcZ({1, 0.5f, -5}), -1, 1e-4);
    EXPECT_LT(ndcZ({0, 0, -4}), -1);
    EXPECT_GT(ndcZ({0, 0, -20}), -1);
    // The far plane still maps to the far end of clip depth.
    EXPECT_NEAR(ndcZ({0, 0, -100}), 1, 1e-3);
    // x and y are the projection's own.
    const Matrix4x4 p = cam.ProjectionMatrix();
    EXPECT_EQ(oblique.GetRow(0), p.GetRow(0));
    EXPECT_EQ(oblique.GetRow(3), p.GetRow(3));

    // An explicit projection is what the conversions use, until reset.
    cam.SetProjectionMatrix(Matrix4x4::Ortho(-1, 1, -1, 1, 0.5f, 100));
    ExpectNear(cam.WorldToViewportPoint({1, 1, 30}), {1, 1, 30});
    cam.ResetProjectionMatrix();
    EXPECT_EQ(cam.ProjectionMatrix(), p);
}

TEST_F(CameraProjectionTest, CopyFromTakesSettingsAndPoseButNotBuffers) {
    Camera& from = MakeCamera("from", {1, 2, 3}, {0, 90, 0});
    from.fieldOfView = 35;
    from.cullingMask = 0x15;
    from.clearFlags = CameraClearFlags::SolidColor;
    from.layerCullDistances[4] = 50;
    auto target = std::make_shared<RenderTexture>(64, 32);
    from.targetTexture = target.get();
    from.SetWorldToCameraMatrix(Matrix4x4::Identity());
    Camera& to = MakeCamera("to");
    to.CopyFrom(from);
    EXPECT_EQ(to.fieldOfView, 35);
    EXPECT_EQ(to.cullingMask, 0x15);
    EXPECT_EQ(to.clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(to.layerCullDistances[4], 50);
    EXPECT_EQ(to.ColorTarget(), target.get());
    EXPECT_EQ(to.WorldToCameraMatrix(), Matrix4x4::Identity());
    ExpectNear(to.GetTransform().Position(), {1, 2, 3});
    EXPECT_EQ(to.CommandBufferCount(), 0);
    // Layers outside 0..31 are never seen, whatever the mask.
    to.cullingMask = -1;
    EXPECT_FALSE(to.SeesLayer(-1));
    EXPECT_FALSE(to.SeesLayer(32));
}
