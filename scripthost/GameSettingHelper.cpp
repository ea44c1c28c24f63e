#include "scripthost/GameSettingHelper.h"

#include "engine/render/Screen.h"

float GameSettingHelper::GetScreenRatio() {
    return static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
}
