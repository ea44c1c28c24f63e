/*
 * Sets the volume of the UI audio source and computes the screen's aspect ratio.
 */
#include "scripthost/GameSettingHelper.h"

#include "engine/render/Screen.h"
#include "render/audio/AudioHub.h"

#include <algorithm>

void GameSettingHelper::SetSoundVolume(float vol) {
    BrixFramework::AudioHub::UISource().SetVolume(vol);
}

float GameSettingHelper::GetScreenRatio() {
    // Dividing as floats keeps the fraction: 1920 by 1080 gives about 1.78, not 1.
    return static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
}
