/*
 * Tests a component that captures the main camera's picture into a render texture, optionally
 * blurs it, and shows it on a raw image. The first fixture builds the screen, camera, shader and
 * component, and most of its tests check sizes, weights and callbacks through them. The second
 * adds a graphics device and a striped quad, so that a capture can be compared with the drawn
 * frame texel by texel. Both hold the component by raw pointer and clear its capture before the
 * framework is torn down. The blur is checked against Profile, which works out the same kernel by
 * hand.
 */
#include "widgets/SceneCaptureBg.h"

#include "GameTime.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/RenderHandler.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/ui/widgets/RawImage.h"
#include "render/postfx/PostFxFixture.h"
#include "support/BoundLuaState.h"
#include "support/FrameworkFixture.h"
#include "support/GpuFixture.h"
#include "ui/UIController.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using BrixFramework::SceneCaptureBg;

namespace {

// A 64 x 32 screen, a main camera clearing to a solid colour, the blur shader, and a capture component
// showing on a raw image.
class SceneCaptureBgTest : public FrameworkFixture {
protected:
    // The shader is registered and the camera tagged before the component is added, so both are
    // there for the first capture. The 64 x 32 size is what the later width and height checks rest
    // on: 64 x 32 for a plain capture, 32 x 16 for a blurred one.
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::Screen::SetResolution(64, 32);
        shader = std::make_shared<Engine::Shader>();
        shader->SetName(SceneCaptureBg::blurShaderName);
        shader->passes = {"BlurX", "BlurY", "Copy", "CopyFlipY"};
        Engine::Shader::Register(*shader);
        Engine::GameObject& cam = Engine::GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.25f, 0.5f, 0.75f, 0};
        Engine::GameObject& go = Engine::GameObject::Create("Backdrop");
        image = &go.AddComponent<Engine::RawImage>();
        capture = &go.AddComponent<SceneCaptureBg>();
        capture->SetBgImage(image);
    }

    void TearDown() override {
        // This has to come before the framework teardown, while the component behind the raw
        // pointer still exists. It also completes a fade that is still pending, so its callback
        // would run here, after the test body's locals are gone.
        capture->ClearCapture();
        FrameworkFixture::TearDown();
    }

    std::shared_ptr<Engine::Shader> shader;
    Engine::Camera* camera = nullptr;
    Engine::RawImage* image = nullptr;
    SceneCaptureBg* capture = nullptr;
};

// One blur pass over a single lit texel at 4 of 8, worked out by hand: the centre weight on the texel and
// each pair's weight on the bilinear taps at +- its offset (a tap at distance d from the texel's centre
// picks up 1 - d of it when d < 1).
float Profile(int x, const Engine::Vector4& w, const Engine::Vector4& o) {
    const auto tap = [](float at) { return std::max(0.0f, 1 - std::abs(at - 4)); };
    float v = x == 4 ? w[0] : 0;
    for (int pair = 1; pair <= 2; ++pair) {
        v += w[pair] * (tap(static_cast<float>(x) - o[pair]) + tap(static_cast<float>(x) + o[pair]));
    }
    return v;
}

// Records, at each render of its camera, whether the camera's lens-flare layer is on.
class FlareProbe : public Engine::Behaviour, public Engine::RenderHandler {
public:
    std::string_view TypeName() const override { return "FlareProbe"; }
    void OnPreRender() override {
        flaresOn.push_back(GetGameObject().GetComponent<Engine::FlareLayer>()->IsEnabled());
    }
    std::vector<bool> flaresOn;
};

// The capture on the device: the main camera sees vertical black and white stripes, 4 pixels wide, over the
// lower half of the screen and its red background above them.
class SceneCaptureBgFrameTest : public SceneCaptureBgTest {
protected:
    // The base fixture comes first because it creates the camera that is recoloured here.
    // ASSERT_TRUE leaves this method at once when no device can be installed, so the stripes are
    // not built in that case.
    void SetUp() override {
        SceneCaptureBgTest::SetUp();
        const std::string why = GpuFixture::InstallDevice();
        ASSERT_TRUE(why.empty()) << why;
        Engine::RenderSettings::ambientSkyColor = Engine::Color::White();
        camera->backgroundColor = {1, 0, 0, 1};
        // Two texels, white then black, with point filtering so that the edges stay hard and
        // repeat wrapping so that a texture scale of 11 gives 11 pairs, or 22 stripes.
        stripes = std::make_shared<Engine::Texture2D>(2, 1, Engine::TextureFormat::RGBA32, false);
        stripes->SetPixel(0, 0, Engine::Color::White());
        stripes->SetPixel(1, 0, Engine::Color::Black());
        stripes->filterMode = Engine::FilterMode::Point;
        stripes->wrapMode = Engine::TextureWrapMode::Repeat;
        unlit = std::make_shared<Engine::Shader>();
        unlit->SetName("Unlit/Color");
        material = std::make_shared<Engine::Material>(unlit.get());
        material->SetMainTexture(stripes.get());
        // 16 units wide 5 ahead: 88 pixels of the 64-pixel screen, 22 stripes.
        material->SetMainTextureScale({11, 1});
        quad = std::make_shared<Engine::Mesh>();
        // The top edge lies at y 0, level with the camera, and the bottom at -8, well below the
        // view. The quad therefore fills the lower half of the picture and leaves the upper half
        // to the background.
        quad->SetGeometry({{-8, -8, 0}, {-8, 0, 0}, {8, 0, 0}, {8, -8, 0}}, {{0, 1, 2, 0, 2, 3}});
        quad->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        Engine::GameObject& go = Engine::GameObject::Create("Stripes");
        go.GetTransform().SetPosition({0, 0, 5});
        go.AddComponent<Engine::MeshFilter>().sharedMesh = quad.get();
        auto& r = go.AddComponent<Engine::MeshRenderer>();
        r.SetSharedMaterial(material.get());
        r.localBounds = quad->bounds;
    }
    void TearDown() override {
        // The base teardown clears the capture while the device is still installed; only then is
        // the device taken away.
        SceneCaptureBgTest::TearDown();
        Engine::RenderDevice::Install(nullptr);
    }
    static std::array<int, 4> Bytes(Engine::Color c) { return GpuFixture::Bytes(c); }
    // The largest and smallest red along row `y` of `t`, a quarter of its width in from either side (the
    // blur clamps at the edges).
    static std::pair<int, int> RedRange(const Engine::Texture& t, int y) {
        int most = 0, least = 255;
        for (int x = t.Width() / 4; x < t.Width() * 3 / 4; ++x) {
            const int r = Bytes(t.Texel(x, y))[0];
            most = std::max(most, r);
            least = std::min(least, r);
        }
        return {most, least};
    }

    // The material is given raw pointers to the texture and the shader, and the mesh filter one to
    // the mesh, so these members keep them alive for the whole test. Members are destroyed in
    // reverse order, which lets the material go before its shader and texture.
    std::shared_ptr<Engine::Texture2D> stripes;
    std::shared_ptr<Engine::Shader> unlit;
    std::shared_ptr<Engine::Material> material;
    std::shared_ptr<Engine::Mesh> quad;
};

} // namespace

// The numbers are a nine-texel Gaussian, exp(-i * i / 8) for i from -4 to 4, folded into five
// bilinear taps. The terms for i = 0 to 4 are 1, 0.8825, 0.6065, 0.3247 and 0.1353, and the full
// sum is 4.898. The first pair weighs (0.8825 + 0.6065) / 4.898 = 0.3040 and sits at (0.8825 + 2 *
// 0.6065) / 1.489 = 1.4073, the point between texels 1 and 2 where one bilinear read returns both
// in the right proportion.
TEST_F(SceneCaptureBgTest, BlurWeightsAndOffsets) {
    capture->GaussianTheta = 2;
    capture->CalcBlurParams();
    const Engine::Vector4 w = capture->BlurWeight(), o = capture->BlurOffset();
    EXPECT_NEAR(w[0], 0.2042f, 1e-4);
    EXPECT_NEAR(w[1], 0.3040f, 1e-4);
    EXPECT_NEAR(w[2], 0.0939f, 1e-4);
    EXPECT_EQ(w[3], 0);
    // The centre is read once and each pair on both sides, so the weights must add up to 1 this
    // way for the blur to keep brightness.
    EXPECT_NEAR(w[0] + 2 * w[1] + 2 * w[2], 1, 1e-5);
    EXPECT_NEAR(o[1], 1.4073f, 1e-4);
    EXPECT_NEAR(o[2], 3.2942f, 1e-4);

    // A theta of 0 would divide by zero in the exponent, so it is raised to 0.01. There exp(-1 /
    // (2 * 0.01 * 0.01)) = exp(-5000) underflows to 0, and the centre texel keeps the whole
    // weight.
    capture->GaussianTheta = 0;
    capture->CalcBlurParams();
    EXPECT_FLOAT_EQ(capture->GaussianTheta, 0.01f);
    for (float v : capture->BlurWeight()) {
        EXPECT_FALSE(std::isnan(v));
    }
    for (float v : capture->BlurOffset()) {
        EXPECT_FALSE(std::isnan(v)); // the vanished pairs get offset 0, not 0/0
    }
    EXPECT_NEAR(capture->BlurWeight()[0], 1, 1e-5);
}

TEST_F(SceneCaptureBgTest, BlurredTexelMatchesTheHandComputedKernel) {
    auto source = std::make_shared<Engine::RenderTexture>(8, 8, 0);
    source->Create();
    source->Fill({0, 0, 0, 0});
    source->SetTexel(4, 4, {1, 1, 1, 1});
    auto target = std::make_shared<Engine::RenderTexture>(8, 8, 0);
    Engine::RenderTexture& blurred = *target;
    capture->GaussianTheta = 2;
    capture->Blur(*source, blurred);
    const Engine::Vector4 w = capture->BlurWeight(), o = capture->BlurOffset();
    float total = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The blur runs once along x and once along y, so a single lit texel spreads into the
            // product of the two profiles.
            const float expected = Profile(x, w, o) * Profile(y, w, o);
            EXPECT_NEAR(blurred.Texel(x, y).r, expected, 1e-5) << x << "," << y;
            total += blurred.Texel(x, y).r;
        }
    }
    EXPECT_NEAR(blurred.Texel(4, 4).r, w[0] * w[0], 1e-6);
    EXPECT_NEAR(blurred.Texel(5, 4).r, Profile(5, w, o) * w[0], 1e-6);
    // The kernel reaches four texels to each side of 4, and only position 8 falls outside. It
    // would hold 0.1353 / 4.898 = 0.0276 per axis, which leaves about 0.9724 * 0.9724 = 0.946.
    EXPECT_GT(total, 0.9f); // what the far taps spread past the edge is all that is missing

    // The blur shader unloaded and loaded again: the blur goes through the new one.
    shader = std::make_shared<Engine::Shader>();
    shader->SetName(SceneCaptureBg::blurShaderName);
    shader->passes = {"BlurX", "BlurY", "Copy", "CopyFlipY"};
    Engine::Shader::Register(*shader);
    capture->Blur(*source, blurred);
    EXPECT_NEAR(blurred.Texel(4, 4).r, w[0] * w[0], 1e-6) << "blurred after the shader came back";
}

TEST_F(SceneCaptureBgTest, BlurredCaptureIsHalfSizeAndAPlainOneReplacesIt) {
    // The blurred capture halves both sides of the 64 x 32 screen. The plain one that follows is
    // full size, so the new width shows that the image was switched to the new texture as well.
    capture->DoCaptureAndBlur();
    ASSERT_NE(capture->CaptureTexture(), nullptr);
    EXPECT_EQ(capture->CaptureTexture()->Width(), 32);
    EXPECT_EQ(capture->CaptureTexture()->Height(), 16);
    EXPECT_TRUE(image->IsEnabled());
    ASSERT_NE(image->GetTexture(), nullptr);
    EXPECT_EQ(image->GetTexture()->Width(), 32);
    const Engine::RenderTexture* first = capture->CaptureTexture();
    capture->DoCapture();
    EXPECT_NE(capture->CaptureTexture(), first);
    EXPECT_EQ(capture->CaptureTexture()->Width(), 64);
    EXPECT_EQ(image->GetTexture()->Width(), 64);
    EXPECT_EQ(camera->targetTexture.Get(), nullptr); // the camera's own target is back
    capture->ClearCapture();
    EXPECT_EQ(capture->CaptureTexture(), nullptr);
    EXPECT_FALSE(image->IsEnabled());
}

TEST_F(SceneCaptureBgTest, DumpWritesAPngThatDecodesAndStaysInTheDataFolder) {
    // With nothing captured there is no picture to write, and the call reports that by returning
    // false.
    EXPECT_FALSE(capture->DumpToFile("dumps/none.png")); // no capture yet
    capture->DoCapture();
    ASSERT_TRUE(capture->DumpToFile("dumps/capture.png"));
    const std::filesystem::path file =
        std::filesystem::path(Engine::Application::PersistentDataPath()) / "dumps" / "capture.png";
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Engine::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(bytes));
    EXPECT_EQ(decoded.Width(), 64);
    EXPECT_EQ(decoded.Height(), 32);
    EXPECT_NEAR(decoded.GetPixel(10, 10).b, 0.75f, 1.0f / 255);
    // The last path begins inside the folder but leaves it once resolved: the first \"..\" undoes
    // \"dumps\" and the second steps above the data folder. Looking only at how a path begins
    // would let it through.
    for (const char* outside : {"../escape.png", "/tmp/escape.png", "dumps/../../escape.png"}) {
        EXPECT_FALSE(capture->DumpToFile(outside)) << outside;
    }
}

TEST_F(SceneCaptureBgTest, BlendOutHoldsThenFadesAndCallsBack) {
    int called = 0;
    const double start = Engine::Time::TimeExact();
    capture->DoCaptureAndBlendOut(1, [&] { ++called; });
    // With a duration of 1 the image is still fully opaque at 0.45 s, partly faded at 0.8 s and
    // gone by 1.1 s. The checks keep some distance from the turning points because time moves in
    // whole frames.
    RunTo(start, 0.45);
    EXPECT_FLOAT_EQ(image->Colour().a, 1);
    RunTo(start, 0.8);
    EXPECT_GT(image->Colour().a, 0);
    EXPECT_LT(image->Colour().a, 1);
    RunTo(start, 1.1);
    EXPECT_FLOAT_EQ(image->Colour().a, 0);
    EXPECT_EQ(called, 1);
    // A fade interrupted by a new one completes at once with its callback.
    capture->DoCaptureAndFadeOut(0, [&] { ++called; });
    // The first callback adds 1 and the second 10, so the total tells which one ran: 2 means only
    // the interrupted fade has finished, 12 that the second has too. Even with a duration of 0 the
    // second stays pending until something ends it.
    capture->DoBlendOut(0, [&] { called += 10; });
    EXPECT_EQ(called, 2);
    capture->ClearCapture(); // and so does one cut short by a clean-up
    EXPECT_EQ(called, 12);
}

TEST_F(SceneCaptureBgTest, LostTextureIsReportedEveryFrameUntilCapturedAgain) {
    BoundLuaState lua;
    lua.Lua("window = { lost = 0 }; function window.onRTInvalid(self) self.lost = self.lost + 1 end");
    Engine::GameObject& window = Engine::GameObject::Create("Window");
    window.AddComponent<Quern::UI::UIController>().OnInit(*lua.State().GetTable("window"), 1, 0);
    // The capture is put below the window, whose controller was initialised with the Lua table
    // that counts the onRTInvalid calls.
    capture->GetTransform().SetParent(&window.GetTransform(), false);
    const auto lost = [&] { return lua.Lua("return tostring(window.lost)"); };
    capture->notifyRTInvalid = true;
    capture->DoCapture();
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(lost(), "0");

    Engine::RenderTexture::LoseDevice();
    // The report repeats on each frame while the texture is lost, so three frames give three
    // calls. A new capture stops it.
    for (int frame = 0; frame < 3; ++frame) {
        Engine::PlayerLoop::RunFrame();
    }
    EXPECT_EQ(lost(), "3");
    capture->DoCapture();
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(lost(), "3");

    Engine::RenderTexture::LoseDevice();
    Engine::PlayerLoop::RunFrame();
    // Each of the two ways to silence the report gets one frame: first the flag is off while the
    // texture is still lost, then the flag is on but the capture is cleared. The count stays at 4
    // through both.
    capture->notifyRTInvalid = false;
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(lost(), "4");
    capture->notifyRTInvalid = true;
    capture->ClearCapture();
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(lost(), "4");
    // The capture is taken out from under the window before the window is destroyed, because
    // TearDown still uses it.
    capture->GetTransform().SetParent(nullptr, false);
    Engine::Object::DestroyImmediate(&window);
}

TEST_F(SceneCaptureBgTest, TheScreenEffectStackComposesIntoTheCaptureWithTheFlaresOff) {
    PostFxStage stage;
    Engine::Camera& cam = *stage.cam;
    cam.clearFlags = Engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0.25f, 0.5f, 0.75f, 0};
    auto& flares = cam.GetGameObject().AddComponent<Engine::FlareLayer>();
    auto& probe = cam.GetGameObject().AddComponent<FlareProbe>();
    ASSERT_TRUE(stage.pp->IsEnabled());
    // The same capture is made with the effect stack on and off. Both must give the camera's
    // colour and leave the render targets of stack and camera empty again.
    for (bool stackOn : {true, false}) {
        SCOPED_TRACE(stackOn ? "with the stack" : "without the stack");
        stage.pp->SetEnabled(stackOn);
        // Emptied each round so that the final comparison counts the renders of this capture
        // alone.
        probe.flaresOn.clear();
        capture->DoCapture();
        ASSERT_NE(capture->CaptureTexture(), nullptr);
        const Engine::Color texel = capture->CaptureTexture()->Texel(10, 10);
        EXPECT_NEAR(texel.r, 0.25f, 1e-3);
        EXPECT_NEAR(texel.b, 0.75f, 1e-3);
        EXPECT_EQ(stage.pp->targetRT.Get(), nullptr);
        EXPECT_EQ(cam.targetTexture.Get(), nullptr);
        EXPECT_EQ(probe.flaresOn, std::vector<bool>{false}) << "one render, without lens flares";
        EXPECT_TRUE(flares.IsEnabled()) << "the layer is back on";
    }
}

TEST_F(SceneCaptureBgFrameTest, TheCaptureIsTheDrawnFrameAndItsBlurLowersTheContrast) {
    // Draws one normal frame first, so the back buffer holds the picture that the capture is
    // compared with.
    Frames(1);
    capture->DoCapture();
    const Engine::RenderTexture* plain = capture->CaptureTexture();
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->Width(), 64);
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const auto a = Bytes(plain->Texel(x, y)), b = Bytes(Engine::Graphics::BackBuffer().Texel(x, y));
            // Only red, green and blue are compared, with 3 steps of 255 allowed for rounding;
            // alpha is left out.
            for (size_t k = 0; k < 3; ++k) {
                differing += std::abs(a[k] - b[k]) > 3 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "the capture is the frame the camera draws on the screen";
    EXPECT_EQ(Bytes(plain->Texel(10, 28)), (std::array<int, 4>{255, 0, 0, 255})) << "the background above";
    // Row 0 is at the bottom, so row 8 of 32 crosses the stripes and row 28 shows the background.
    // In the half-size capture, rows 2 and 14 of 16 do the same.
    const auto [sharpMost, sharpLeast] = RedRange(*plain, 8);
    EXPECT_GE(sharpMost, 250);
    EXPECT_LE(sharpLeast, 5);

    capture->DoCaptureAndBlur();
    const Engine::RenderTexture* blurred = capture->CaptureTexture();
    ASSERT_EQ(blurred->Width(), 32);
    const auto [most, least] = RedRange(*blurred, 2);
    EXPECT_LT(most - least, 100) << "the stripes blur towards grey";
    // White and black stripes of equal width average to mid grey, so the middle of the range must
    // lie between 88 and 168.
    EXPECT_NEAR((most + least) / 2, 128, 40);
    EXPECT_GE(Bytes(blurred->Texel(10, 14))[0], 250) << "the red background stays red";
    EXPECT_LE(Bytes(blurred->Texel(10, 14))[1], 5);
}
