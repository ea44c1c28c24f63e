/*
 * Renders small scenes on the GPU device and compares single pixels with colours worked out by
 * hand. A test places meshes and a camera, runs one or more frames, then reads the screen or a
 * target texture; changes made between frames show in the next one. Pixels count from the bottom
 * left of a 64 x 64 screen, so 32 is the centre. Test points keep clear of the edges, where a
 * rounding difference could change the colour.
 */
#include "engine/render/DeviceDrawer.h"

#include "engine/core/Log.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/GoldenImage.h"
#include "support/GpuFixture.h"

using namespace Engine;

namespace {

class DeviceDrawerTest : public GpuFixture {};

// A 2 x 2 texture: red, green (bottom row), blue, white (top row).
std::shared_ptr<Texture2D> Checker() {
    auto t = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
    t->SetPixel(0, 0, {1, 0, 0, 1});
    t->SetPixel(1, 0, {0, 1, 0, 1});
    t->SetPixel(0, 1, {0, 0, 1, 1});
    t->SetPixel(1, 1, {1, 1, 1, 1});
    // Point filtering keeps each texel one flat colour. Blending between texels would tint the
    // quarters that the tests sample.
    t->filterMode = FilterMode::Point;
    return t;
}

TEST_F(DeviceDrawerTest, TexturedCubeSeenFromItsFrontFace) {
    auto cube = Cube(2);
    auto texture = Checker();
    auto material = Unlit({1, 1, 1, 1});
    material->SetMainTexture(texture.get());
    MeshRenderer& r = Place("Cube", cube, material, {0, 0, 0});
    r.localBounds = cube->bounds;
    Camera& cam = MakeCamera({0, 0, -4}, {0.2f, 0.2f, 0.2f, 1});
    cam.fieldOfView = 60;
    Frames(1);

    // The front face (z = -1, 3 units away) spans +-tan(30 deg) * 3 = +-1.73 units of view at its depth:
    // 1 / 1.73 of the half screen, 18 of 32 pixels.
    ExpectColor(ScreenAt(22, 22), {255, 0, 0, 255}, "bottom left quarter");
    ExpectColor(ScreenAt(41, 22), {0, 255, 0, 255}, "bottom right quarter");
    ExpectColor(ScreenAt(22, 41), {0, 0, 255, 255}, "top left quarter");
    ExpectColor(ScreenAt(41, 41), {255, 255, 255, 255}, "top right quarter");
    ExpectColor(ScreenAt(2, 2), {51, 51, 51, 255}, "corner: the background");
    ExpectColor(ScreenAt(61, 61), {51, 51, 51, 255}, "far corner: the background");
    // The render log keeps its record on the device too.
    ASSERT_FALSE(RenderLog::Renders().empty());
    // One cube with one material makes exactly one draw in the latest render.
    EXPECT_EQ(RenderLog::Renders().back().draws.size(), 1u);
}

TEST_F(DeviceDrawerTest, NearerCubeHidesFartherOneAndBackFacesAreCulled) {
    auto cube = Cube(1);
    auto red = Unlit({1, 0, 0, 1});
    auto green = Unlit({0, 1, 0, 1});
    // The nearer is drawn first, so only depth keeps it in front.
    Place("Near", cube, green, {0, 0, 0}).localBounds = cube->bounds;
    Place("Far", cube, red, {0, 0, 3}).localBounds = cube->bounds;
    MakeCamera({0, 0, -3});
    Frames(1);
    ExpectColor(ScreenAt(32, 32), {0, 255, 0, 255}, "the near cube in front");

    // From inside the near cube its faces show their backs: culled, so the far cube shows.
    Camera::Main();
    for (Camera* c : Camera::AllCameras()) {
        // The origin is the centre of the near cube, so each of its faces is 0.5 away and turned
        // from the camera.
        c->GetTransform().SetPosition({0, 0, 0});
    }
    Frames(1);
    ExpectColor(ScreenAt(32, 32), {255, 0, 0, 255}, "through the near cube's back faces");
}

TEST_F(DeviceDrawerTest, MaterialColourPropertyBlockAndAlphaBlend) {
    auto cube = Cube(2);
    auto material = Unlit({0, 0, 1, 1});
    MeshRenderer& r = Place("Cube", cube, material, {0, 0, 0});
    r.localBounds = cube->bounds;
    MakeCamera({0, 0, -4});
    Frames(1);
    ExpectColor(ScreenAt(32, 32), {0, 0, 255, 255}, "material colour");

    MaterialPropertyBlock block;
    // The block overrides the colour for this renderer only; the material itself stays blue.
    block.SetColor("_Color", {1, 1, 0, 1});
    r.SetPropertyBlock(block);
    Frames(1);
    ExpectColor(ScreenAt(32, 32), {255, 255, 0, 255}, "property block over the material");

    // Transparent queue: half red over the black background.
    r.SetPropertyBlock(MaterialPropertyBlock());
    material->SetMainColor({1, 0, 0, 0.5f});
    material->SetRenderQueue(3000);
    Frames(1);
    // Half of red over black is 0.5 * 255 = 127.5, rounded to 128.
    ExpectColor(ScreenAt(32, 32), {128, 0, 0, 255}, "alpha blended over the background");
}

TEST_F(DeviceDrawerTest, ViewportRectAndCullingMask) {
    auto cube = Cube(1);
    auto material = Unlit({1, 1, 1, 1});
    MeshRenderer& r = Place("Cube", cube, material, {0, 0, 0});
    r.localBounds = cube->bounds;
    Camera& left = MakeCamera({0, 0, -6}, {1, 0, 0, 1});
    // Each camera gets 32 of the 64 columns: 0 to 31 here and 32 to 63 for the other. The view
    // centres are therefore at x = 16 and x = 48.
    left.rect = {0, 0, 0.5f, 1};
    Camera& right = MakeCamera({0, 0, -6}, {0, 0, 1, 1});
    right.rect = {0.5f, 0, 0.5f, 1};
    right.depth = 1;
    // An empty mask selects no layer, but the camera still clears its half. Blue at the centre of
    // that half, where the cube would be, shows that the cube was culled.
    right.cullingMask = 0;
    Frames(1);
    ExpectColor(ScreenAt(2, 32), {255, 0, 0, 255}, "left camera's background");
    ExpectColor(ScreenAt(16, 32), {255, 255, 255, 255}, "left camera sees the cube");
    ExpectColor(ScreenAt(48, 32), {0, 0, 255, 255}, "right camera culls the cube's layer");
}

TEST_F(DeviceDrawerTest, CameraRendersIntoItsTargetTexture) {
    auto cube = Cube(2);
    auto material = Unlit({0, 1, 0, 1});
    Place("Cube", cube, material, {0, 0, 0}).localBounds = cube->bounds;
    auto target = std::make_shared<RenderTexture>(16, 16, 24);
    Camera& cam = MakeCamera({0, 0, -4}, {0, 0, 0, 1});
    cam.targetTexture = target.get();
    Frames(1);
    ASSERT_NE(target->DeviceTarget(), 0u);
    // The cube's front face fills 18 / 32 of the half view, about 4.5 of 8 texels here, so texel 8
    // is on it and texel 0 is outside.
    ExpectColor(Bytes(target->Texel(8, 8)), {0, 255, 0, 255}, "centre of the target texture");
    ExpectColor(Bytes(target->Texel(0, 0)), {0, 0, 0, 255}, "corner of the target texture");
}

TEST_F(DeviceDrawerTest, TurningABoneMovesTheSkinnedVertices) {
    // A unit quad right of the bone's origin (x 0.5..1.5), every vertex on bone 0 with an identity bind pose.
    auto mesh = std::make_shared<Mesh>();
    // Seen from the camera at -Z, both triangles run clockwise, which is the front side here. The
    // other order would have them culled.
    mesh->SetGeometry({{0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}, {1.5f, -0.5f, 0}},
                      {{0, 1, 2, 0, 2, 3}});
    // All four vertices follow bone index 0 with weight 1; the other three slots have weight 0 and
    // add nothing.
    mesh->boneWeights.assign(4, {{0, 0, 0, 0}, {1, 0, 0, 0}});
    mesh->bindposes = {Matrix4x4::Identity()};
    // The weights and bind poses are written straight into public fields, so the mesh has to be
    // told that its data changed.
    mesh->MarkGeometryChanged();
    auto material = Unlit({1, 0, 0, 1});
    GameObject& body = GameObject::Create("Body");
    GameObject& bone = GameObject::Create("Bone");
    auto& skinned = body.AddComponent<SkinnedMeshRenderer>();
    skinned.sharedMesh = mesh.get();
    skinned.bones = {&bone.GetTransform()};
    // A box roomy enough for the quad both before and after the bone turns, as the bounds are set
    // by hand and do not come from the pose.
    skinned.localBounds = {{0, 0, 0}, {10, 10, 10}};
    skinned.SetSharedMaterial(material.get());
    MakeCamera({0, 0, -5});
    // World x = 1 at 5 units lies 1 / (5 tan 30 deg) of the half screen right of the centre: pixel 43.
    Frames(1);
    ExpectColor(ScreenAt(43, 32), {255, 0, 0, 255}, "quad right of the bone");
    ExpectColor(ScreenAt(32, 43), {0, 0, 0, 255}, "nothing above the bone");
    // A quarter turn about Z (positive turns counter-clockwise seen from the camera at -Z) carries it up.
    bone.GetTransform().SetEulerAngles({0, 0, 90});
    Frames(1);
    ExpectColor(ScreenAt(43, 32), {0, 0, 0, 255}, "the quad left the right side");
    ExpectColor(ScreenAt(32, 43), {255, 0, 0, 255}, "the quad above the bone");
}

TEST_F(DeviceDrawerTest, ScreenReadBackAndPngDecodeToTheFrame) {
    auto cube = Cube(2);
    auto texture = Checker();
    auto material = Unlit({1, 1, 1, 1});
    material->SetMainTexture(texture.get());
    Place("Cube", cube, material, {0, 0, 0}).localBounds = cube->bounds;
    MakeCamera({0, 0, -4}, {0.2f, 0.4f, 0.6f, 1});
    Frames(1);

    auto shot = std::make_shared<Texture2D>(kSide, kSide, TextureFormat::RGB24, false);
    // With no active render texture, ReadPixels takes its pixels from the screen.
    RenderTexture::SetActive(nullptr);
    Graphics::ReadPixels(*shot, 0, 0, kSide, kSide, 0, 0);
    // The starting size does not matter: loading the PNG resizes the texture, as the width check
    // confirms.
    auto owned = std::make_shared<Texture2D>(1, 1);
    Texture2D& decoded = *owned;
    ASSERT_TRUE(decoded.LoadImage(shot->EncodeToPNG()));
    ASSERT_EQ(decoded.Width(), kSide);
    // Two quarters of the lower half, one of the upper and a background pixel: an image flipped in
    // either direction would put other colours at these places.
    for (auto [x, y] : {std::pair{22, 22}, {41, 41}, {2, 60}, {41, 22}}) {
        const auto frame = ScreenAt(x, y);
        const auto png = Bytes(decoded.GetPixel(x, y));
        // Only red, green and blue are compared, since the RGB24 copy carries no alpha.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(png[i], frame[i]) << x << "," << y << " channel " << i;
        }
    }
    ExpectColor(Bytes(decoded.GetPixel(2, 60)), {51, 102, 153, 255}, "background in the PNG");
}

TEST_F(DeviceDrawerTest, SeparateDepthBufferTestsDrawsAndItsTextureHoldsDistanceOverTheFarPlane) {
    // The nearer is drawn first and the colour texture has no depth buffer: only the depth texture's buffer
    // keeps it in front.
    auto small = Cube(2), large = Cube(8);
    // From z = -10 the small cube's front face is 9 away and covers about 6 pixels each way from
    // the centre. The large one's face is 16 away and covers nearly 14, so texel 42 sees only the
    // large cube.
    auto red = Unlit({1, 0, 0, 1}), green = Unlit({0, 1, 0, 1});
    Place("Near", small, red, {0, 0, 0}).localBounds = small->bounds;
    Place("Far", large, green, {0, 0, 10}).localBounds = large->bounds;
    auto color = std::make_shared<RenderTexture>(kSide, kSide, 0);
    auto depth = std::make_shared<RenderTexture>(kSide, kSide, 24, RenderTextureFormat::Depth);
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 1, 1});
    cam.farClipPlane = 40;
    // Colour and depth come from two different textures of the same size, so the draws must be
    // tested against a buffer that the colour texture does not own.
    cam.SetTargetBuffers(color->ColorBuffer(), depth->DepthBuffer());
    Frames(1);
    ExpectColor(Bytes(color->Texel(32, 32)), {255, 0, 0, 255}, "the near cube in front");
    ExpectColor(Bytes(color->Texel(42, 32)), {0, 255, 0, 255}, "the far cube beside it");
    ExpectColor(Bytes(color->Texel(2, 2)), {0, 0, 255, 255}, "the background");

    // The distance to the point seen through texel (x, y) on a face `ahead` in front, over the far plane.
    const float tanHalf = std::tan(30 * 3.14159265f / 180);
    auto encoded = [&](int x, int y, float ahead) {
        // Adding 0.5 aims at the texel's centre. The result is the sideways slope of the view ray
        // for each unit ahead.
        const float sx = ((x + 0.5f) / kSide * 2 - 1) * tanHalf, sy = ((y + 0.5f) / kSide * 2 - 1) * tanHalf;
        // The distance runs along the view ray, not straight ahead, hence the square root. For
        // texel (42, 32), 16 * 1.018 / 40 is about 0.407, stored as 104.
        const float d = ahead * std::sqrt(1 + sx * sx + sy * sy) / 40;
        return Bytes({d, d, d, 1});
    };
    ExpectColor(Bytes(depth->Texel(32, 32)), encoded(32, 32, 9), "the near cube's front face");
    ExpectColor(Bytes(depth->Texel(42, 32)), encoded(42, 32, 16), "the far cube's front face");
    ExpectColor(Bytes(depth->Texel(2, 2)), {255, 255, 255, 255}, "nothing there: white");
    EXPECT_LT(depth->Texel(32, 32).r, depth->Texel(42, 32).r);
}

TEST_F(DeviceDrawerTest, ShaderWithoutProgramDrawsMagentaLoggedOnceAndOwnProgramsDraw) {
    std::vector<std::string> warnings;
    // The callback holds a reference to the local list of warnings, so it must be unsubscribed
    // before the test returns.
    const int sink = Log::Subscribe(
        [&](std::string_view message, std::string_view, LogType type) {
            if (type == LogType::Warning) {
                warnings.emplace_back(message);
            }
        },
        true);
    auto cube = Cube(2);
    auto unknown = std::make_shared<Shader>();
    unknown->SetName("Game/NoProgram");
    auto material = std::make_shared<Material>(unknown.get());
    Place("Cube", cube, material, {0, 0, 0}).localBounds = cube->bounds;
    MakeCamera({0, 0, -4});
    // Two frames draw the material twice, so a warning logged on each draw would be counted twice
    // below.
    Frames(2);
    ExpectColor(ScreenAt(32, 32), {255, 0, 255, 255}, "magenta");
    EXPECT_EQ(
        std::ranges::count(warnings, std::string("Shader \"Game/NoProgram\" has no program: its materials "
                                                 "draw magenta")),
        1);

    // A pass of its own, with a keyword as a define.
    unknown->passes = {"Base"};
    // The shader declares the keyword and the material switches it on further down. Only both
    // together select the halved branch of the fragment program.
    unknown->keywords = {"HALF"};
    unknown->programs = {{"in vec3 a_position;\nuniform mat4 _MatrixMVP;\n"
                          "void main() { gl_Position = _MatrixMVP * vec4(a_position, 1.0); }\n",
                          "precision mediump float;\nuniform vec4 _Color;\nout vec4 c;\n"
                          "void main() {\n#ifdef HALF\n c = _Color * 0.5;\n#else\n c = _Color;\n#endif\n}\n",
                          "off", "back", 1, ""}};
    material->SetMainColor({0, 1, 1, 1});
    material->EnableKeyword("HALF");
    Frames(1);
    // The colour (0, 1, 1, 1) is halved in every channel, alpha included, giving 128 in three of
    // them. The program's output reaches the screen unblended.
    ExpectColor(ScreenAt(32, 32), {0, 128, 128, 128}, "own program with HALF defined");
    Log::Unsubscribe(sink);
}

// Two textured cubes turned to show three faces each, the nearer one overlapping the farther, and a plain
// one behind them both.
TEST_F(DeviceDrawerTest, GoldenTexturedCubes) {
    auto cube = Cube(2);
    auto texture = Checker();
    auto textured = Unlit({1, 1, 1, 1});
    textured->SetMainTexture(texture.get());
    auto plain = Unlit({1, 0.5f, 0, 1});
    MeshRenderer& nearCube = Place("Near", cube, textured, {-0.8f, -0.3f, 0});
    nearCube.GetTransform().SetEulerAngles({25, 35, 0});
    MeshRenderer& farCube = Place("Far", cube, textured, {1.2f, 0.6f, 2});
    farCube.GetTransform().SetEulerAngles({-20, -40, 10});
    MeshRenderer& back = Place("Back", cube, plain, {0, 0, 6});
    back.GetTransform().SetEulerAngles({0, 45, 0});
    for (MeshRenderer* r : {&nearCube, &farCube, &back}) {
        // The bounds are in the mesh's own space, so one box serves all three cubes however they
        // are turned.
        r->localBounds = cube->bounds;
    }
    MakeCamera({0, 0, -5}, {0.2f, 0.2f, 0.3f, 1});
    Frames(1);
    EXPECT_TRUE(GoldenImage::ScreenMatches("engine/render/fixtures/golden/textured-cubes.png", {4, 8}));
}

} // namespace
