/*
 * Creates the single channel facade on first use and forwards its static calls to the bridge
 * picked in the constructor. Account screens go through Gated, which needs the bridge to be
 * initialised already, so InitSDK has to run before the first Login for that call to show
 * anything. The channel id is read from the bridge's platform data and cached for the process.
 */
#include "sdk/channel/PylonSDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaException.h"
#include "sdk/channel/ChannelID.h"
#include "sdk/channel/Halloa_Pylon_Common.h"
#include "sdk/channel/Halloa_Pylon_Common_Dummy.h"
#include "sdk/channel/PylonAttName.h"
#include "sdk/channel/PylonBaseData.h"
#include "sdk/channel/PylonDefine.h"

#include <nlohmann/json.hpp>

PylonSDK::PylonSDK() {
    auto android = std::make_unique<Halloa_Pylon_Common>();
    try {
        // The bridge is kept only when the activity's type name lacks the stock activity's name; a
        // match or a JavaException falls through to the dummy, so halloa is set on each path.
        if (android->GetCurrentActivityType().find(PylonDefine::STOCK_PLAYER_ACTIVITY) == std::string::npos) {
            halloa = std::move(android);
            return;
        }
    } catch (const Engine::JavaException& e) {
        Engine::Log::Info(std::string("channel SDK runs without a partner shell: ") + e.what());
    }
    halloa = std::make_unique<Halloa_Pylon_Common_Dummy>();
}

void PylonSDK::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        SendLuaEvent(PylonEventType::EVENT_EXIT_ATTEMPT, std::string());
}

PylonSDK& PylonSDK::Instance() {
    if (PylonSDK* existing = instance.Get())
        return *existing;
    Engine::GameObject& container = Engine::GameObject::Create(PylonDefine::NOTIFY_CLASS);
    // The container has to outlive scene changes, because the facade and its bridge are attached
    // to it.
    Engine::SceneManager::DontDestroyOnLoad(container);
    std::lock_guard lock(syncRoot);
    if (!instance)
        instance = &container.AddComponent<PylonSDK>();
    return *instance;
}

void PylonSDK::InitSDK() {
    Instance().selfInit();
}

bool PylonSDK::selfInit() {
    if (selfInited)
        return true;
    halloa->initSDK();
    selfInited = true;
    // False tells Gated that this very call did the initialising, so the requested operation is
    // left out this time.
    return false;
}

std::string PylonSDK::GetChannelID() {
    if (!cachedChannelID) {
        PylonBaseData data;
        try {
            // When parsing throws, data stays empty and the empty id is cached too, so later calls
            // do not ask the platform again.
            data.StringToData(GetPlatformData(), true);
        } catch (const nlohmann::json::exception&) {
            // Platform data that is not JSON has no channel id.
        }
        cachedChannelID = data.GetData(std::string(PylonAttName::CHANNEL_ID));
    }
    return *cachedChannelID;
}

bool PylonSDK::IsTallreed() {
    const std::string channel = GetChannelID();
    return channel == ChannelID::TALLREED || channel == ChannelID::TALLREED_MC;
}

bool PylonSDK::IsStockPackage() {
    return GetCurrentActivityType().find(PylonDefine::STOCK_PLAYER_ACTIVITY) != std::string::npos;
}

bool PylonSDK::IsUseRillHalloa() {
    return IsStockPackage() || GetCurrentActivityChannel() == "rill";
}

template <void (Halloa_Pylon_Base::*Operation)()> void PylonSDK::Gated() {
    PylonSDK& sdk = Instance();
    if (sdk.selfInit())
        (sdk.halloa.get()->*Operation)();
}

void PylonSDK::Login() {
    Gated<&Halloa_Pylon_Base::ShowLogin>();
}

void PylonSDK::Logout() {
    Gated<&Halloa_Pylon_Base::ShowLogout>();
}

void PylonSDK::SwitchAccount() {
    Gated<&Halloa_Pylon_Base::ShowSwitchAccount>();
}

void PylonSDK::ShowPersonCenter() {
    Gated<&Halloa_Pylon_Base::ShowPersonCenter>();
}

void PylonSDK::ShowUpgradeGuest() {
    Gated<&Halloa_Pylon_Base::ShowUpgradeGuest>();
}

void PylonSDK::QuitApplication() {
    Engine::Application::Quit();
}

bool PylonSDK::IsInitialized() {
    // Reads the reference directly instead of calling Instance(), so that asking does not create
    // the facade.
    const PylonSDK* sdk = instance.Get();
    return sdk != nullptr && sdk->selfInited;
}

void PylonSDK::ResetForTests() {
    // The object is destroyed while the reference still leads to it; resetting the reference first
    // would leave the container in the scene.
    if (PylonSDK* sdk = instance.Get())
        Engine::Object::DestroyImmediate(&sdk->GetGameObject());
    instance.Reset();
    cachedChannelID.reset();
    Notify_Pylon_Common::ResetForTests();
    RillSDK::AndroidHelper::ResetForTests();
}

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add("PylonSDK", [] { PylonSDK::ResetForTests(); });

} // namespace
