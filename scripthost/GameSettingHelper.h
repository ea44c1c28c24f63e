#pragma once

#include "foundation/settings/GameQualitySettings.h"

// The scripts' facade over the quality and screen settings.
class GameSettingHelper {
public:
    static void SetGameQuality(int level) { GameQualitySettings::SetGameQuality(level, false); }
    static int GetGameQuality() { return GameQualitySettings::qualityLevel(); }
    static void SelectQualityProfile(QualityProfileId id) { GameQualitySettings::SelectQualityProfile(id); }
    static void SetResoluation(int width, int height) { GameQualitySettings::SetResoluation(width, height); }
    static Resolution GetOrigResolution() { return GameQualitySettings::GetOrigResolution(); }
    // The game's sound volume, clamped to 0..1.
    static void SetSoundVolume(float vol);
    // Screen width over height.
    static float GetScreenRatio();
};
