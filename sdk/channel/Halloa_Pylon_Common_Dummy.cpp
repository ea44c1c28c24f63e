/*
 * Answers the channel operations from local data. initSDK has to run before GetPlatformData, since
 * it puts in the three platform entries; logout goes straight to the facade.
 */
#include "sdk/channel/Halloa_Pylon_Common_Dummy.h"

#include "engine/platform/Application.h"
#include "foundation/patch/Md5.h"
#include "sdk/account/FileKeyStore.h"
#include "sdk/channel/PylonAttName.h"
#include "sdk/channel/PylonDefine.h"
#include "sdk/channel/PylonSDK.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

void Halloa_Pylon_Common_Dummy::initSDK() {
    mRillPlatformData.SetData(std::string(PylonAttName::SDK_NAME), "dummy");
    mRillPlatformData.SetData(std::string(PylonAttName::CHANNEL_ID), "vesuno");
    mRillPlatformData.SetData(std::string(PylonAttName::NATIVE_DEVICE_ID), NativeDeviceId());
}

void Halloa_Pylon_Common_Dummy::ShowLogout() {
    PylonSDK::Instance().NotifyLogout("");
}

void Halloa_Pylon_Common_Dummy::AddUserData(const std::string& json) {
    try {
        // Parsed into mTempData first, so mUserData is not touched until there is a complete
        // result. Malformed JSON is treated as "{}", which leaves the user data empty.
        mTempData.StringToData(json, true);
    } catch (const nlohmann::json::exception&) {
        mTempData.StringToData("{}", true);
    }
    mUserData.CopyData(mTempData, true);
}

// The same error text for whatever function is asked, so callers can tell it is unsupported.
std::string Halloa_Pylon_Common_Dummy::DoAnyFunction(const std::string&, const std::string&) {
    return std::string(PylonDefine::DO_ANY_FUNCTION_ERROR);
}

std::string Halloa_Pylon_Common_Dummy::GetCurrentActivityType() {
    return std::string(PylonDefine::STOCK_PLAYER_ACTIVITY);
}

std::string Halloa_Pylon_Common_Dummy::NativeDeviceId() {
    // A random secret made once per install: nobody can compute another install's id.
    RillSDK::FileKeyStore store(std::filesystem::path(Engine::Application::PersistentDataPath()) /
                                "device.key");
    const std::optional<RillSDK::KeyStore::Key> secret = store.GetKey();
    if (!secret) {
        return "";
    }
    // Publishes a digest, not the key bytes themselves. The same key gives the same id, and the
    // key must hold at least 16 bytes.
    return Quern::Md5::Hex(std::span(*secret).first(16));
}
