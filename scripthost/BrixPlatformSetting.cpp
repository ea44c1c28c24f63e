/*
 * Applies the start-up video settings in one call, passing the frame rate to the application and
 * writing the rest to static screen fields.
 */
#include "scripthost/BrixPlatformSetting.h"

#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "foundation/settings/GameConst.h"

namespace BrixFramework {

void BrixPlatformSetting::SetBasicVideoSettings() {
    using Engine::Screen;
    Engine::Application::SetTargetFrameRate(LuaEngine::GameConst::GameFrameRate);
    // Automatic rotation picks among the orientations allowed below, which leaves the two
    // landscape ones.
    Screen::orientation = Engine::ScreenOrientation::AutoRotation;
    Screen::autorotateToPortrait = false;
    Screen::autorotateToPortraitUpsideDown = false;
    Screen::autorotateToLandscapeLeft = true;
    Screen::autorotateToLandscapeRight = true;
    Screen::sleepTimeout = Engine::SleepTimeout::NeverSleep;
}

} // namespace BrixFramework
