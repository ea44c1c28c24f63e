/*
 * Hands out notification ids from a stored counter and restores the default style.
 */
#include "sdk/agents/LocalNotificationStratBase.h"

#include "engine/platform/PlayerPrefs.h"

namespace RillSDK {

std::int32_t LocalNotificationStratBase::NextNotificationId() {
    // A stored 7 gives 8.
    const std::int32_t id = Engine::PlayerPrefs::GetInt(ID_COUNTER_KEY, 0) + 1;
    Engine::PlayerPrefs::SetInt(ID_COUNTER_KEY, id);
    // Saved before returning, so a restart does not repeat the id.
    Engine::PlayerPrefs::Save();
    return id;
}

void LocalNotificationStratBase::RestoreStyle() {
    // These values must match the member initialisers in the header.
    mVibration = false;
    mShowIfAppForeground = false;
    mWakeLockTime = 10000;
    mSmallIcon.clear();
    mLargeIcon.clear();
    mSound.clear();
    mColor = {0, 0, 0, 0};
}

} // namespace RillSDK
