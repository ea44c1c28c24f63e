/*
 * Checks that the basic video settings reach the engine's screen and frame-rate state, and that a
 * volume given by script text is limited before it reaches the UI sound source.
 */
#include "ScriptRootFixture.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "foundation/settings/GameConst.h"
#include "render/audio/AudioHub.h"
#include "scripthost/BrixPlatformSetting.h"

#include <gtest/gtest.h>

namespace {

class VideoAndSoundSettingsTest : public ScriptRootFixture {};

TEST_F(VideoAndSoundSettingsTest, BasicVideoSettingsAreLandscapeAndNeverSleep) {
    using Engine::Screen;
    // Set before the call because the target frame rate is taken from this value.
    LuaEngine::GameConst::GameFrameRate = 60;
    BrixFramework::BrixPlatformSetting::SetBasicVideoSettings();
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Screen::orientation, Engine::ScreenOrientation::AutoRotation);
    EXPECT_FALSE(Screen::autorotateToPortrait);
    EXPECT_FALSE(Screen::autorotateToPortraitUpsideDown);
    EXPECT_TRUE(Screen::autorotateToLandscapeLeft);
    EXPECT_TRUE(Screen::autorotateToLandscapeRight);
    EXPECT_EQ(Screen::sleepTimeout, Engine::SleepTimeout::NeverSleep);
}

TEST_F(VideoAndSoundSettingsTest, SoundVolumeIsClampedFromScript) {
    StartScripts();
    // Script argument and resulting volume: 0.25 passes through, 1.5 is cut to 1 and -2 is raised
    // to 0.
    const std::vector<std::pair<std::string, float>> cases{{"0.25", 0.25f}, {"1.5", 1.0f}, {"-2", 0.0f}};
    for (const auto& [given, applied] : cases) {
        Run("Engine.GameSettingHelper.SetSoundVolume(" + given + ")");
        EXPECT_FLOAT_EQ(BrixFramework::AudioHub::UISource().Volume(), applied) << given;
    }
    // A missing argument raises a script error; it does not fall back to a default volume.
    EXPECT_THROW(Run("Engine.GameSettingHelper.SetSoundVolume()"), Engine::LuaException);
}

} // namespace
