#pragma once

namespace BrixFramework {

// Start-up video settings of the player.
class BrixPlatformSetting {
public:
    // The game's frame rate, landscape-only automatic rotation, and a screen that never sleeps.
    static void SetBasicVideoSettings();
};

} // namespace BrixFramework
