#include "scripthost/GameSettingHelper.h"

#include "engine/render/Screen.h"
#include "render/audio/AudioHub.h"

#include <algorithm>

void GameSettingHelper::SetSoundVolume(float vol) {
    BrixFramework::AudioHub::UISource().volume = std::clamp(vol, 0.0f, 1.0f);
}

float GameSettingHelper::GetScreenRatio() {
    return static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
}
