/*
 * Renders whole frames through a camera that carries the post-processing behaviour, then reads the
 * render log, the texture pool and the text log to see which passes ran, in what order and onto
 * which target. A test sets the profile or quality first and then calls Frames, because the pass
 * readers look at the current frame alone. A frame ends in one uber pass, in two with the actors
 * redrawn between them, or in a plain copy. Between frames the behaviour and its checker hand
 * control to each other: an idle stack switches off and the checker wakes it. One test compares
 * real pixels instead of log entries.
 */
#include "PostFxFixture.h"
#include "render/postfx/MaterialFactory.h"
#include "render/postfx/PostProcessingChecker.h"
#include "render/postfx/RenderTextureFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace PostProcessing;
using Keywords = std::vector<std::string>;

// Log readers and pixel readers need different base fixtures: this one shows which passes were
// issued, the next one what reached the screen.
class PostProcessingStackTest : public PostFxFixture {};
class PostProcessingFrameTest : public PostFxFrameTest {};

// The camera draws into a pooled texture for the length of the frame. Afterwards the pool, the
// behaviour's pointer and the camera's target must all be empty again, so that nothing refers to a
// texture already given back.
TEST_F(PostProcessingStackTest, CameraTemporariesAreSizedToTheTargetAndGoneAtTheEndOfTheFrame) {
    Profile().vignette.set_enabled(true);
    Frames(1);
    const auto renders = Engine::RenderLog::RendersOf("MainCamera", Engine::Time::FrameCount());
    ASSERT_EQ(renders.size(), 1u);
    ASSERT_NE(renders[0]->target.Get(), nullptr);
    EXPECT_EQ(renders[0]->target->Name(), "PostFxCamRT");
    EXPECT_EQ(renders[0]->target->Width(), 640);
    EXPECT_EQ(renders[0]->target->Height(), 360);
    EXPECT_EQ(Engine::RenderTexturePool::Outstanding(), 0);
    EXPECT_EQ(pp->TmpCamRT(), nullptr);
    EXPECT_EQ(cam->ColorTarget(), nullptr);

    // A capture into a 512 x 512 texture, then a normal frame at screen size again.
    auto captureTexture = std::make_shared<Engine::RenderTexture>(512, 512, 0);
    Engine::RenderTexture& capture = *captureTexture;
    // With targetRT set, the stack ends in that texture instead of the screen, and the temporary
    // takes its size: 512, not 640.
    pp->targetRT = &capture;
    cam->Render();
    EXPECT_EQ(Engine::RenderLog::Renders().back().target->Width(), 512);
    // The newest blit is taken because the list can also hold the vignette pass of the ordinary
    // frame rendered just before.
    EXPECT_EQ(BlitsThrough("UberShader").back().destination.Get(), &capture);
    // Clearing the redirect must bring the temporary back to 640 wide, so its size has to be
    // worked out again for each render here.
    pp->targetRT = nullptr;
    Frames(1);
    EXPECT_EQ(Engine::RenderLog::Renders().back().target->Width(), 640);
    EXPECT_EQ(Engine::RenderTexturePool::Outstanding(), 0);
    EXPECT_EQ(Engine::RenderTexturePool::GetReport().leakFrames, 0);
    EXPECT_EQ(Engine::RenderTexturePool::GetReport().doubleReleases, 0);
}

// One row of the gate table. Effects go by the short names matched in the loop below; a name
// without a branch there enables nothing.
struct GateCase {
    int quality;
    std::vector<std::string> enabled;
    // Whether the device reports the RHalf format, which decides if depth of field can take part.
    bool rHalf;
    // Compared as an ordered list, so the keywords stand in alphabetical order, as the passes
    // report them.
    Keywords expected;
};

// Bloom and tilt shift show at quality 3 but not at 2, and radial blur wins over tilt shift when
// both are on. Active depth of field adds no keyword of its own here, yet it removes radial blur
// and distortion from the pass.
TEST_F(PostProcessingStackTest, QualityGatesAndPassRules) {
    // The dof rows at quality 3 differ in rHalf alone: true leaves just COLOR_TINT, while false
    // takes depth of field out and lets DISTORTION and RADIAL_BLUR back in. At quality 2 radial
    // blur stays even with rHalf true.
    const GateCase cases[] = {
        {3, {"bloom", "vignette"}, true, {"BLOOM", "VIGNETTE"}},
        {2, {"bloom", "vignette"}, true, {"VIGNETTE"}},
        {2, {"radial", "tilt"}, true, {"RADIAL_BLUR"}},
        {3, {"radial", "tilt"}, true, {"RADIAL_BLUR"}},
        {3, {"tilt"}, true, {"TILT_SHIFT_BLUR"}},
        {2, {"tilt", "tint"}, true, {"COLOR_TINT"}},
        {3, {"dof", "radial", "distortion", "tint"}, true, {"COLOR_TINT"}},
        {3, {"dof", "radial", "distortion", "tint"}, false, {"COLOR_TINT", "DISTORTION", "RADIAL_BLUR"}},
        {2, {"dof", "radial", "tint"}, true, {"COLOR_TINT", "RADIAL_BLUR"}},
        {4, {"lut", "tint", "vignette"}, true, {"COLOR_TINT", "USER_LUT", "VIGNETTE"}},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.quality);
        GameQualitySettings::SetGameQuality(c.quality);
        Engine::SystemInfo::SetRenderTextureFormatSupported(Engine::RenderTextureFormat::RHalf, c.rHalf);
        // A new profile per row, so that effects enabled for the previous row don't carry over.
        auto fresh = std::make_shared<PostProcessingProfile>();
        // The behaviour reads the device once; a fresh one for each case.
        Engine::Object::DestroyImmediate(pp);
        // Quality and format support are already set at this point, as the new behaviour needs
        // them. The fixture's pointer is replaced because the old component is gone.
        pp = PostProcessingBehaviour::EnsureOn(cam, false);
        // Comes before the effects are enabled: SetProfile switches depth of field off, so the dof
        // rows would lose it if the order were reversed.
        pp->SetProfile(fresh);
        for (const std::string& e : c.enabled) {
            if (e == "bloom")
                fresh->bloom.set_enabled(true);
            if (e == "vignette")
                fresh->vignette.set_enabled(true);
            if (e == "radial")
                fresh->radialBlur.set_enabled(true);
            if (e == "tilt")
                fresh->tiltShiftBlur.set_enabled(true);
            if (e == "tint")
                fresh->colorTint.set_enabled(true);
            if (e == "dof")
                fresh->depthOfField.set_enabled(true);
            if (e == "distortion")
                fresh->distortion.set_enabled(true);
            // The lookup effect gets its table first and is enabled after that.
            if (e == "lut")
                fresh->userLut.settings().lut = UserLutComponent::GetDefaultLut();
            if (e == "lut")
                fresh->userLut.set_enabled(true);
        }
        Frames(1);
        const auto passes = UberPasses();
        // No row excludes actors, so the frame isn't split and has a single uber pass.
        ASSERT_EQ(passes.size(), 1u);
        EXPECT_EQ(passes[0], c.expected);
    }
}

// Here one frame is enough to switch the stack off, although an effect is enabled. That frame
// still has to deliver its image.
TEST_F(PostProcessingStackTest, BelowMidQualityTheImageIsCopiedAndTheStackSwitchesOff) {
    GameQualitySettings::SetGameQuality(GameQualitySettings::QualityFast);
    Profile().vignette.set_enabled(true);
    Frames(1);
    EXPECT_TRUE(UberPasses().empty());
    ASSERT_FALSE(Engine::RenderLog::Blits().empty());
    // An empty shader name marks a plain copy, which is how the unprocessed image leaves the
    // stack.
    EXPECT_EQ(Engine::RenderLog::Blits().back().material.shader, "");
    EXPECT_FALSE(pp->IsEnabled());
    auto* checker = cam->GetGameObject().GetComponent<PostProcessingChecker>();
    ASSERT_NE(checker, nullptr);
    // The checker must be left running, since it is what can switch the behaviour on again.
    EXPECT_TRUE(checker->IsEnabled());
}

// An effect that excludes actors splits the frame: the scene without the effect layer, a first
// uber pass with the tint, the actors drawn on top by a hidden camera, then a second uber pass
// with the effects that do cover actors.
TEST_F(PostProcessingStackTest, ActorExclusionRedrawsTheActorsThroughTheHiddenCamera) {
    LogCapture log;
    // The same layer numbers the stage names Player and Effect: 1024 and 2048, together 3072.
    const int player = 1 << 10, effect = 1 << 11;
    Profile().colorTint.set_enabled(true);
    Profile().colorTint.set_excludeActors(true);
    Profile().vignette.set_enabled(true);
    Frames(1);
    const int frame = Engine::Time::FrameCount();
    const auto main = Engine::RenderLog::RendersOf("MainCamera", frame);
    ASSERT_EQ(main.size(), 1u);
    // Bit 10 is still set in this mask, so player objects are in the main image and are drawn
    // again later.
    EXPECT_EQ(main[0]->cullingMask, ~effect); // effect objects left out of the main image
    const auto post = Engine::RenderLog::RendersOf("__PostFxCam", frame);
    ASSERT_EQ(post.size(), 1u);
    EXPECT_EQ(post[0]->cullingMask, player | effect);
    // Nesting 1 means the hidden camera rendered from inside the main camera's own render.
    EXPECT_EQ(post[0]->nesting, 1);
    EXPECT_EQ(post[0]->target.Get(), main[0]->target.Get()); // over the first-pass image
    // Any clear here would wipe the tinted image the actors are drawn over.
    EXPECT_EQ(pp->PostFxCam()->clearFlags, Engine::CameraClearFlags::Nothing);
    EXPECT_EQ(UberPasses(), (std::vector<Keywords>{{"COLOR_TINT"}, {"VIGNETTE"}}));
    // The narrowed mask lasts for the render alone; left in place, it would keep effect objects
    // out of later frames.
    EXPECT_EQ(cam->cullingMask, -1);
    Frames(1); // an unchanged frame logs nothing new
    const auto lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, "PostFx on MainCamera: uber(COLOR_TINT) actors uber(VIGNETTE)");
    EXPECT_EQ(Engine::RenderTexturePool::Outstanding(), 0);

    // A camera that sees only actors is processed in one pass, without the excluding tint.
    cam->cullingMask = player | effect;
    Frames(1);
    EXPECT_TRUE(Engine::RenderLog::RendersOf("__PostFxCam", Engine::Time::FrameCount()).empty());
    EXPECT_EQ(UberPasses(), (std::vector<Keywords>{{"VIGNETTE"}}));
    // What comes back is the mask the camera had before, not a fixed -1.
    EXPECT_EQ(cam->cullingMask, player | effect);
}

// Cube(2) at z 6 spans x -2 to 0 and Cube(4) at z 12 spans -2 to 2, so left of the centre the wall
// covers part of the actor.
TEST_F(PostProcessingFrameTest, ExcludedActorsAreDrawnUntintedAndHiddenBehindTheScene) {
    // A wall 5 ahead, left of the centre, and an effect-layer cube 10 ahead across the centre, half behind
    // it.
    auto wallCube = Cube(2), actorCube = Cube(4);
    auto white = Unlit(Engine::Color::White());
    Place("Wall", wallCube, white, {-1, 0, 6}).localBounds = wallCube->bounds;
    Engine::MeshRenderer& actor = Place("Actor", actorCube, white, {0, 0, 12});
    actor.localBounds = actorCube->bounds;
    // Layer 11 is Effect, which moves the cube from the main image to the redraw after the tint.
    actor.GetGameObject().SetLayer(11);
    Engine::Camera& cam = *stage->cam;
    cam.clearFlags = Engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    PostProcessingProfile& profile = *stage->pp->profile;
    // Red over white gives 255, 0, 0, so a white texel proves that the tint didn't touch it.
    profile.colorTint.settings().tintColor = {1, 0, 0, 1};
    profile.colorTint.set_enabled(true);
    profile.colorTint.set_excludeActors(true);
    Frames(1);
    ExpectColor(ScreenAt(14, 32), {255, 0, 0, 255}, "the wall, tinted");
    ExpectColor(ScreenAt(38, 32), {255, 255, 255, 255}, "the actor in the open, untinted");
    // The redraw has to respect the wall's depth; without that, white would cover the wall here.
    ExpectColor(ScreenAt(26, 32), {255, 0, 0, 255}, "the actor behind the wall: the wall");
}

// Two idle frames are tolerated and the third switches the behaviour off. The checker then stays
// on until an effect is enabled, and the two swap roles again.
TEST_F(PostProcessingStackTest, SwitchesOffOnTheThirdIdleFrameAndTheCheckerSwitchesItBackOn) {
    Frames(2);
    EXPECT_TRUE(pp->IsEnabled());
    // Still processed: a plain copy from the camera's texture to the screen.
    ASSERT_FALSE(Engine::RenderLog::Blits().empty());
    EXPECT_EQ(Engine::RenderLog::Blits().back().source->Name(), "PostFxCamRT");
    EXPECT_EQ(Engine::RenderLog::Blits().back().destination.Get(), nullptr);
    Frames(1);
    EXPECT_FALSE(pp->IsEnabled());
    auto* checker = cam->GetGameObject().GetComponent<PostProcessingChecker>();
    ASSERT_NE(checker, nullptr);
    Frames(3);
    EXPECT_FALSE(pp->IsEnabled());
    EXPECT_TRUE(checker->IsEnabled());
    EXPECT_EQ(pp->PostFxCam(), nullptr);

    Profile().colorTint.set_enabled(true);
    Frames(1);
    EXPECT_TRUE(pp->IsEnabled());
    EXPECT_FALSE(checker->IsEnabled());
    // The swap takes one frame, and the tint pass is looked for in the frame after it.
    Frames(1);
    EXPECT_EQ(UberPasses(), (std::vector<Keywords>{{"COLOR_TINT"}}));
}

// The count of live effects is static, so it is shared beyond this behaviour and every increment
// needs its decrement. Two increments and one decrement leave 1, which still keeps the stack on.
TEST_F(PostProcessingStackTest, LiveDistortionEffectsKeepTheStackRunning) {
    PostProcessingBehaviour::IncRefDistortion();
    PostProcessingBehaviour::IncRefDistortion();
    Frames(5);
    EXPECT_TRUE(pp->IsEnabled());
    PostProcessingBehaviour::DecRefDistortion();
    Frames(5);
    EXPECT_TRUE(pp->IsEnabled());
    EXPECT_TRUE(PostProcessingBehaviour::DistortionEnabled());
    PostProcessingBehaviour::DecRefDistortion();
    EXPECT_FALSE(PostProcessingBehaviour::DistortionEnabled());
    // The count reaching zero doesn't switch the stack off at once: the idle frames run first, two
    // on and the third off.
    Frames(2);
    EXPECT_TRUE(pp->IsEnabled());
    Frames(1);
    EXPECT_FALSE(pp->IsEnabled());
}

// The forced state outranks both an enabled effect and a hint. After it is lifted, a new hint
// brings the stack back within two frames.
TEST_F(PostProcessingStackTest, ForceDisabledStaysOffWhateverHintsFollow) {
    Profile().vignette.set_enabled(true);
    Frames(1);
    pp->SetForceDisabled(true);
    EXPECT_FALSE(pp->IsEnabled());
    pp->HintEnableAndScheduleChecker();
    Frames(3);
    EXPECT_FALSE(pp->IsEnabled());
    EXPECT_TRUE(UberPasses().empty());

    pp->SetForceDisabled(false);
    pp->HintEnableAndScheduleChecker();
    Frames(2);
    EXPECT_TRUE(pp->IsEnabled());
    EXPECT_EQ(UberPasses(), (std::vector<Keywords>{{"VIGNETTE"}}));
}

TEST_F(PostProcessingStackTest, AHintBringsBackAStackSwitchedOffAfterItsCheckerRan) {
    Frames(3); // idle: off, checker on
    Profile().vignette.set_enabled(true);
    Frames(1); // the checker switched it on and itself off
    ASSERT_TRUE(pp->IsEnabled());
    pp->SetEnabled(false); // as clearAllImageEffect does
    // The checker switched itself off a frame earlier, so the hint has to start it again before it
    // can wake the behaviour.
    pp->HintEnableAndScheduleChecker();
    Frames(1);
    EXPECT_TRUE(pp->IsEnabled());
}

// Tint and vignette lose their exclusion flag, while depth of field keeps its flag and is switched
// off instead.
TEST_F(PostProcessingStackTest, SetProfileClearsExclusionAndSwitchesDepthOfFieldOff) {
    auto profile = std::make_shared<PostProcessingProfile>();
    profile->depthOfField.set_enabled(true);
    profile->depthOfField.set_excludeActors(true);
    profile->colorTint.set_excludeActors(true);
    profile->vignette.set_excludeActors(true);
    pp->SetProfile(profile);
    EXPECT_FALSE(profile->depthOfField.enabled());
    EXPECT_TRUE(profile->depthOfField.excludeActors());
    EXPECT_FALSE(profile->colorTint.excludeActors());
    EXPECT_FALSE(profile->vignette.excludeActors());
    // The component points at the profile's own model, not at a copy, so later edits to the
    // profile reach it.
    EXPECT_EQ(pp->GetEffectComponent<ColorTintComponent>()->GetModel(), &profile->colorTint);
}

TEST_F(PostProcessingStackTest, HighDynamicRangeIsRefusedWithAnErrorLine) {
    LogCapture log;
    // The flag is examined when the behaviour is enabled, hence the switch off and on around the
    // change.
    pp->SetEnabled(false);
    cam->allowHDR = true;
    pp->SetEnabled(true);
    EXPECT_FALSE(cam->allowHDR);
    const auto entries = log.Take();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "PPB: found camera.allowHDR=true, disabled because not supported");
}

TEST_F(PostProcessingStackTest, FactoriesNameTheirResultsAndRefuseForeignTextures) {
    MaterialFactory materials;
    Engine::Material& uber = materials.Get(PostProcessingBehaviour::uberShaderName);
    EXPECT_EQ(uber.Name(), "PostFX - UberShader");
    // A second request for the same shader returns the same material object.
    EXPECT_EQ(&materials.Get(PostProcessingBehaviour::uberShaderName), &uber);
    try {
        materials.Get("Hidden/Missing");
        // Reached if no exception was thrown; FAIL also leaves the test.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Shader not found (Hidden/Missing)");
    }

    RenderTextureFactory textures;
    Engine::RenderTexture* rt = textures.Get(64, 32);
    EXPECT_EQ(rt->Name(), "FactoryTempTexture");
    EXPECT_EQ(rt->wrapMode, Engine::TextureWrapMode::Clamp);
    auto foreignTexture = std::make_shared<Engine::RenderTexture>(8, 8);
    Engine::RenderTexture& foreign = *foreignTexture;
    foreign.SetName("Mine");
    try {
        // The factory takes back just the textures it handed out, and its message names the
        // stranger.
        textures.Release(&foreign);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Attempting to remove a RenderTexture that was not allocated: Mine");
    }
    // Null is accepted without an exception and doesn't change the count.
    textures.Release(nullptr);
    textures.Release(rt);
    EXPECT_EQ(textures.Count(), 0);
    EXPECT_EQ(Engine::RenderTexturePool::Outstanding(), 0);
}

// MaterialFactory throws for an unknown shader, but a frame must not let that surface: the stack
// copies the image and logs this once, not once per frame.
TEST_F(PostProcessingStackTest, TheStackCopiesUntilTheShaderBundleHasLoaded) {
    LogCapture log;
    stage->shaders.front().reset(); // the uber shader, not loaded yet
    Profile().vignette.set_enabled(true);
    Frames(2);
    EXPECT_EQ(Engine::RenderTexturePool::Outstanding(), 0);
    std::vector<std::string> lines;
    for (const auto& e : log.Take()) {
        EXPECT_NE(e.type, Engine::LogType::Exception) << e.message;
        lines.push_back(e.message);
    }
    EXPECT_EQ(lines,
              std::vector<std::string>{"PostFx on MainCamera: copy until the shader bundle has loaded"});

    auto& uber = stage->shaders.front() = std::make_shared<Engine::Shader>();
    uber->SetName(std::string(PostProcessingBehaviour::uberShaderName));
    // Registering the shader is enough; the next frame picks it up without the behaviour being
    // switched off and on.
    Engine::Shader::Register(*uber);
    Frames(1);
    const auto arrived = log.Take();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_TRUE(arrived[0].message.starts_with("PostFx on MainCamera: uber")) << arrived[0].message;
}

TEST_F(PostProcessingStackTest, FragmentsAreReportedPerFrame) {
    std::vector<int64_t> counts;
    pp->SetFragmentReporter([&](int64_t n) { counts.push_back(n); });
    Profile().vignette.set_enabled(true);
    Frames(1);
    ASSERT_EQ(counts.size(), 1u);
    // One full-screen vignette pass: 640 * 360 = 230400 fragments, reported in a single call.
    EXPECT_EQ(counts[0], 640 * 360);
}

} // namespace
