/*
 * Runs script chunks that read and write static engine state (screen, quality, render settings and
 * the built-in white texture) and compares the outcome with the native variables. Values travel
 * both ways: the first chunk formats what scripts see into one string, while the second assigns
 * settings that are then read in C++.
 */
#include "engine/assets/Texture2D.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "support/BoundLuaState.h"
#include "support/FrameworkFixture.h"

#include <gtest/gtest.h>

namespace {

class RenderStateBindingsTest : public FrameworkFixture {};

TEST_F(RenderStateBindingsTest, ScriptsReachTexturesScreenQualityAndRenderSettings) {
    BoundLuaState lua;
    // A PNG stream opens with one non-text byte followed by the letters PNG, so characters 2 to 4
    // identify the encoding.
    EXPECT_EQ(
        lua.Lua(
            "Engine.Screen.SetResolution(640, 480)\n"
            "local t = Engine.Texture2D.whiteTexture\n"
            "local png = t:EncodeToPNG()\n"
            "return string.format('%s %d %d %d %g', string.sub(png, 2, 4), t.width, Engine.Screen.width,\n"
            "  Engine.Screen.height, t:GetPixel(1, 0).r)"),
        "PNG 4 640 480 1");
    lua.Lua("Engine.QualitySettings.SetQualityLevel(99)\n"
            "Engine.QualitySettings.lodBias = 2\n"
            "Engine.RenderSettings.fog = true\n"
            "Engine.RenderSettings.fogDensity = 0.5\n"
            "Engine.RenderSettings.ambientEquatorColor = Engine.Color.New(0, 1, 0, 1)");
    // The script asked for level 99, and the stored level is 5: a request that is too high is
    // limited rather than kept or refused.
    EXPECT_EQ(Engine::QualitySettings::qualityLevel, 5);
    EXPECT_EQ(Engine::QualitySettings::lodBias, 2);
    EXPECT_TRUE(Engine::RenderSettings::fog);
    EXPECT_EQ(Engine::RenderSettings::fogDensity, 0.5f);
    EXPECT_EQ(Engine::RenderSettings::ambientEquatorColor, Engine::Color(0, 1, 0, 1));
    EXPECT_EQ(lua.Lua("return tostring(Engine.Texture2D.whiteTexture:GetPixel(0, 0).g)"), "1");
}

} // namespace
