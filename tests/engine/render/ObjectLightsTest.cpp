#include "engine/render/ObjectLights.h"

#include "LitSceneFixture.h"
#include "engine/render/QualitySettings.h"

using namespace Engine;

namespace {

class ObjectLightsTest : public LitSceneFixture {};

TEST_F(ObjectLightsTest, PointLightFallsOffToItsRange) {
    Light& l = AddLight(LightType::Point, {0, 1.1f, 0});
    l.range = 3;
    l.intensity = 1;
    Frames(1);
    // Straight below at distance 1, facing the light.
    const int below = static_cast<int>(std::lround(255 * ObjectLights::Attenuation(1, 3)));
    ExpectColor(ScreenAt(32, 32), {below, below, below, 255}, "under the light");
    // 2.2 units aside the ground is farther than the range reaches: unlit.
    ExpectColor(ScreenAt(32 + 16, 32 + 16), {0, 0, 0, 255}, "out of range");
    const int aside = ScreenAt(32 + 6, 32)[0];
    EXPECT_GT(aside, 20);
    EXPECT_LT(aside, below - 20) << "dimmer away from the light";

    // Colour and intensity scale it; a culling mask without the ground's layer leaves it dark.
    l.color = {1, 0, 0, 1};
    l.intensity = 0.5f;
    Frames(1);
    ExpectColor(ScreenAt(32, 32), {(below + 1) / 2, 0, 0, 255}, "half-bright red");
    l.cullingMask = ~1;
    Frames(1);
    ExpectColor(ScreenAt(32, 32), {0, 0, 0, 255}, "layer culled");
}

TEST_F(ObjectLightsTest, SpotLightLightsOnlyInsideItsCone) {
    Light& l = AddLight(LightType::Spot, {0, 2.1f, 0}, {90, 0, 0});
    l.range = 10;
    l.spotAngle = 30;
    Frames(1);
    const int centre = static_cast<int>(std::lround(255 * ObjectLights::Attenuation(2, 10)));
    ExpectColor(ScreenAt(32, 32), {centre, centre, centre, 255}, "on the axis");
    // Half the cone is 15 degrees: 0.54 units out at 2 units down; 1.1 units (6 pixels) is well outside.
    ExpectColor(ScreenAt(32 + 6, 32), {0, 0, 0, 255}, "outside the cone");
    ExpectColor(ScreenAt(32, 32 - 6), {0, 0, 0, 255}, "outside the cone, below");
    l.spotAngle = 120;
    Frames(1);
    EXPECT_GT(ScreenAt(32 + 6, 32)[0], 100) << "a wide cone reaches it";
}

TEST_F(ObjectLightsTest, AtMostFourLightsForcedFirstThenBrightest) {
    QualitySettings::pixelLightCount = 8;
    // Six lights at the same place: the four brightest count (a dim green, dim blue are left out).
    const struct {
        Color color;
        float intensity;
    } lights[] = {{{1, 0, 0, 1}, 0.2f}, {{1, 0, 0, 1}, 0.2f}, {{1, 0, 0, 1}, 0.2f},
                  {{1, 0, 0, 1}, 0.2f}, {{0, 1, 0, 1}, 0.1f}, {{0, 0, 1, 1}, 0.1f}};
    std::vector<Light*> made;
    for (const auto& c : lights) {
        Light& l = AddLight(LightType::Point, {0, 1.1f, 0});
        l.range = 100;
        l.color = c.color;
        l.intensity = c.intensity;
        made.push_back(&l);
    }
    EXPECT_EQ(ObjectLights::Select(*ground).size(), 4u);
    Frames(1);
    const auto four = ScreenAt(32, 32);
    EXPECT_NEAR(four[0], 204, 4);
    EXPECT_EQ(four[1], 0);
    EXPECT_EQ(four[2], 0);

    // A forced pixel light comes first; the quality settings' count limits the rest.
    made[5]->renderMode = LightRenderMode::ForcePixel;
    QualitySettings::pixelLightCount = 2;
    const std::vector<Light*> chosen = ObjectLights::Select(*ground);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], made[5]);
    EXPECT_EQ(chosen[1], made[0]);
    Frames(1);
    const auto two = ScreenAt(32, 32);
    EXPECT_NEAR(two[0], 51, 4);
    EXPECT_EQ(two[1], 0);
    EXPECT_NEAR(two[2], 25, 4);

    // No pixel lights leaves the forced one.
    QualitySettings::pixelLightCount = 0;
    EXPECT_EQ(ObjectLights::Select(*ground), std::vector<Light*>{made[5]});
}

} // namespace
