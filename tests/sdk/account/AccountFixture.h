#pragma once

#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "foundation/loaders/QResourceModule.h"
#include "sdk/account/AccountSettings.h"
#include "sdk/account/DialogCenter.h"
#include "sdk/account/FileKeyStore.h"
#include "sdk/account/RillSDKAccount.h"
#include "sdk/account/RillSDKAccountCore.h"
#include "sdk/account/RillSDKDefine.h"
#include "sdk/account/RillUtils.h"
#include "support/ChildServer.h"
#include "support/FrameworkFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// The loopback account server (tools/account/account-server.py) with its SQLite file, for the life of
// this object.
class AccountServer {
public:
    explicit AccountServer(const std::filesystem::path& db)
        : server(std::string(SALTMARCH_TEST_DIR) + "/../tools/account/account-server.py",
                 {"--db", db.string(), "--test-controls"}) {}

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server.Port()) + "/api/"; }
    std::string Control(std::string_view path) const {
        auto request =
            Engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(server.Port()) + std::string(path));
        request->Send();
        for (int i = 0; i < 200 && !request->IsDone(); ++i) {
            Engine::WebRequest::WaitForTransfers(10000);
            Engine::PlayerLoop::RunFrame();
        }
        return request->Text();
    }
    nlohmann::json Requests() const { return nlohmann::json::parse(Control("/__requests")); }
    void Fault(std::string_view path, std::string_view mode) const {
        Control("/__fault/" + std::string(mode) + "/" + std::string(path));
    }
    std::string SmsCode(std::string_view mobile) const { return Control("/__sms/" + std::string(mobile)); }
    // The account a partner channel logged in, as its own login would leave it on the server.
    void LearnChannelAccount(std::string_view acctype, std::string_view openid,
                             std::string_view token) const {
        Control("/__channel/" + std::string(acctype) + "/" + std::string(openid) + "/" + std::string(token));
    }

private:
    ChildServer server;
};

// The demo package's account dialogs on a fixed 0.25 s step, a loopback account server over a SQLite file
// and the key-value store in a fresh data folder. Restart() plays the next start of the game on the same
// data folder.
class AccountFixture : public FrameworkFixture {
protected:
    using State = RillSDK::DialogState;
    using Core = RillSDK::RillSDKAccountCore;
    using Facade = RillSDK::RillSDKAccount;
    using Center = RillSDK::DialogCenter;

    void SetUp() override {
        Configure(false, std::filesystem::path(SALTMARCH_BINARY_DIR) / "packages" / "demo");
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(0.25));
        Quern::QResourceModule::CreateQResourceModule();
        RillSDK::AccountSettings::Configure({"1069000000", true});
        server = std::make_unique<AccountServer>(root / "accounts.sqlite");
        Engine::PlayerLoop::RunFrame();
    }
    void TearDown() override {
        RillSDK::KeyStore::Set(nullptr);
        RillSDK::AccountSettings::Configure({});
        server.reset();
        FrameworkFixture::TearDown();
    }

    // The host start: Init, the server address and the host callbacks that record what they get.
    void StartHost() {
        Facade& facade = Facade::Instance();
        facade.Init(nullptr);
        facade.SetUrlBase(server->Base());
        facade.SetLoginCallback(
            [this](RillSDK::RillErrorCode code, const std::shared_ptr<RillSDK::ResponseAccountInfo>& info) {
                logins.push_back({code, info});
            });
        facade.SetLogoutCallback(
            [this](RillSDK::RillErrorCode code, const std::shared_ptr<RillSDK::ResponseAccountInfo>&) {
                logouts.push_back(code);
            });
    }
    // Drops the module and the store's memory, as a new process would, keeping the data folder.
    void Restart() {
        Facade::ResetForTests();
        RillSDK::KeyStore::Set(nullptr);
        Engine::PlayerPrefs::Close();
        logins.clear();
        logouts.clear();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::PlayerLoop::RunFrame();
        }
    }
    // Frames until no account request is running (the progress mask is down), replies settled.
    static void Settle(int maxFrames = 100) {
        for (int i = 0; i < maxFrames; ++i) {
            Engine::WebRequest::WaitForTransfers(10000);
            Engine::PlayerLoop::RunFrame();
            if (!IsOpen(State::LINKING)) {
                return;
            }
        }
    }
    static bool IsOpen(State state) { return Center::Instance().Manager().OpenStates().contains(state); }
    static Engine::GameObject* Template(RillSDK::PrimDialogType dialog) {
        RillSDK::UIBase* view = Center::Instance().Manager().GetDialog(dialog);
        return view != nullptr ? view->GetSceneObject() : nullptr;
    }
    // The object at `path` below the dialog's template, which must be active in the hierarchy.
    static Engine::GameObject& Control(RillSDK::PrimDialogType dialog, std::string_view path) {
        Engine::GameObject* go = RillSDK::RillUtils::GetSceneObject(Template(dialog), path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    static bool Visible(RillSDK::PrimDialogType dialog, std::string_view path) {
        if (!Center::Instance().Manager().IsPrimDialogLoaded(dialog)) {
            return false;
        }
        Engine::GameObject* go = RillSDK::RillUtils::GetSceneObject(Template(dialog), path);
        return go != nullptr && go->ActiveInHierarchy();
    }
    // A pointer click through the event system; false when nothing took it.
    static bool Click(RillSDK::PrimDialogType dialog, std::string_view path) {
        Engine::GameObject& go = Control(dialog, path);
        if (!go.ActiveInHierarchy()) {
            return false;
        }
        auto* button = go.GetComponent<Engine::Button>();
        if (button == nullptr || !button->IsInteractable()) {
            return false;
        }
        Engine::PointerEventData data;
        return Engine::ExecuteEvents::Execute<Engine::IPointerClickHandler>(
            &go, data, &Engine::IPointerClickHandler::OnPointerClick);
    }
    static bool ClickLogin(std::string_view path) { return Click(RillSDK::PrimDialogType::LOGIN, path); }
    static bool ClickCenter(std::string_view path) {
        return Click(RillSDK::PrimDialogType::ACCOUNT_CENTER, path);
    }
    static bool ClickOk() { return Click(RillSDK::PrimDialogType::MESSAGE, "Bg/MessageGroup/OkButton"); }
    static void Type(RillSDK::PrimDialogType dialog, std::string_view path, std::string_view text) {
        Control(dialog, path).GetComponent<Engine::InputField>()->SetText(text);
    }
    static std::string Label(RillSDK::PrimDialogType dialog, std::string_view path) {
        return Control(dialog, path).GetComponent<Engine::Text>()->GetText();
    }
    static std::string MessageText() {
        return Label(RillSDK::PrimDialogType::MESSAGE, "Bg/MessageGroup/MessageText");
    }
    // The key-value store's files (database and journal) as bytes.
    static std::string StoreBytes() {
        std::string out;
        const std::filesystem::path db =
            std::filesystem::path(Engine::Application::PersistentDataPath()) / "prefs.sqlite";
        for (const auto& file : {db, std::filesystem::path(db.string() + "-wal")}) {
            std::ifstream in(file, std::ios::binary);
            out.append(std::istreambuf_iterator<char>(in), {});
        }
        return out;
    }

    // Logs in as a guest through the dialogs: account type, guest button, the confirming box.
    void GuestLoginThroughDialogs() {
        Facade::Instance().ShowLogin();
        ASSERT_TRUE(IsOpen(State::LOGIN_CHOOSE_ACCOUNT_TYPE));
        ASSERT_TRUE(ClickLogin("Dialogs/AccountDialog/BtnGuest/"));
        ASSERT_TRUE(IsOpen(State::MSG_BOX));
        ASSERT_TRUE(ClickOk());
        ASSERT_TRUE(IsOpen(State::LINKING));
        Settle();
    }

    struct Login {
        RillSDK::RillErrorCode code;
        std::shared_ptr<RillSDK::ResponseAccountInfo> info;
    };
    std::vector<Login> logins;
    std::vector<RillSDK::RillErrorCode> logouts;
    std::unique_ptr<AccountServer> server;
};
