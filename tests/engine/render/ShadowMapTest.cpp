/*
 * Checks shadow casting by reading back pixels of a cube over a lit ground, and by counting draws
 * to tell whether a shadow pass ran. SetUp builds the scene once per test; the tests then change
 * quality, light or renderer settings and render a frame.
 */
#include "engine/render/ShadowMap.h"

#include "LitSceneFixture.h"
#include "engine/render/QualitySettings.h"

using namespace Engine;

namespace {

class ShadowMapTest : public LitSceneFixture {
protected:
    // A point at height h casts its shadow h / tan 60 further along +z: the cube's near bottom
    // edge lands at -0.5 + 0.29 = -0.2, its far top edge at 0.5 + 0.87 = 1.4.
    void SetUp() override {
        LitSceneFixture::SetUp();
        // A unit cube floating 0.5 above the ground, under a sun 60 degrees high shining towards +z: its
        // shadow falls on the ground from z = -0.2 to z = 1.4, partly past the cube seen from above.
        Place("Caster", cube, white, {0, 1.1f, 0}).localBounds = cube->bounds;
        sun = &AddLight(LightType::Directional, {0, 5, 0}, {60, 0, 0});
        sun->shadows = LightShadows::Hard;
    }
    Light* sun = nullptr;
    // The sun at 60 degrees on a face looking up.
    const int lit = static_cast<int>(std::lround(255 * std::sin(60.0 * 3.14159265 / 180)));
};

TEST_F(ShadowMapTest, CasterDarkensTheReceiverOnlyWithShadowsOn) {
    // `lit` is 255 x 0.866 = 220.8, rounded to 221; half strength leaves 110.5, which (221 + 1) /
    // 2 rounds up to 111. Ground and cube take 2 draws, and 4 when the shadow pass runs.
    const struct {
        const char* name;
        ShadowQuality quality;
        LightShadows shadows;
        float strength;
        bool receives;
        int shadowed;
        int draws;
    } cases[] = {
        {"shadows on", ShadowQuality::HardOnly, LightShadows::Hard, 1, true, 0, 4},
        {"half strength", ShadowQuality::All, LightShadows::Soft, 0.5f, true, (lit + 1) / 2, 4},
        {"receiver does not receive", ShadowQuality::All, LightShadows::Hard, 1, false, lit, 4},
        {"quality settings off: no shadow pass", ShadowQuality::Disable, LightShadows::Hard, 1, true, lit, 2},
        {"light casts none: no shadow pass", ShadowQuality::All, LightShadows::None, 1, true, lit, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QualitySettings::shadows = c.quality;
        sun->shadows = c.shadows;
        sun->shadowStrength = c.strength;
        ground->receiveShadows = c.receives;
        Frames(1);
        ExpectColor(ScreenAt(32, 37), {c.shadowed, c.shadowed, c.shadowed, 255}, "ground in the shadow");
        ExpectColor(ScreenAt(32, 20), {lit, lit, lit, 255}, "ground before the cube");
        ExpectColor(ScreenAt(32, 32), {lit, lit, lit, 255}, "the cube's top");
        EXPECT_EQ(RenderDevice::Current().DrawCount(), c.draws);
    }
}

TEST_F(ShadowMapTest, ShadowsOnlyRendererCastsWithoutBeingDrawn) {
    QualitySettings::shadows = ShadowQuality::HardOnly;
    // SetUp keeps no pointer to the cube, so it is found as the renderer that is not the ground.
    for (Renderer* r : Renderer::All()) {
        if (r != ground) {
            r->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
        }
    }
    Frames(1);
    ExpectColor(ScreenAt(32, 32), {0, 0, 0, 255}, "the cube is not drawn: its shadow shows");
    ExpectColor(ScreenAt(32, 20), {lit, lit, lit, 255}, "lit ground");
}

} // namespace
