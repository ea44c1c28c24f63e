/*
 * Gives channel tests a temp application folder, a Lua state and an optional simulated Android
 * shell. Tests start as a Linux player; InstallShell switches to Android and routes the shell's
 * messages into Notify_Pylon_Common. Record makes the script function the event callback, and
 * EventText reads back what it collected.
 */
#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/JavaBridge.h"
#include "engine/script/LuaState.h"
#include "foundation/LuaFileUtils.h"
#include "kits/PartnerShellActivity.h"
#include "sdk/channel/PylonDefine.h"
#include "sdk/channel/PylonSDK.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <memory>
#include <string>

// A fresh channel layer over a temp application folder, with a script state whose global `events` lists
// what the callback `record` receives as "event:text".
class ChannelFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // mkdtemp rewrites the X's in place, so it needs a writable buffer, and pattern then holds
        // the real path. If it fails, root stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "channel-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Configure(Engine::RuntimePlatform::LinuxPlayer);
        // An existing instance is disposed first, so the new script state does not get one that
        // served an earlier test.
        if (auto old = LuaFileUtils::Instance())
            old->Dispose();
        lua = std::make_shared<Engine::LuaState>(LuaFileUtils::Instance());
        lua->OpenBaseLibs();
        lua->DoString("events = {}\n"
                      "function record(e, text) events[#events + 1] = e .. ':' .. text end\n"
                      "function fail(e, text) error('callback refused ' .. e) end");
    }
    void TearDown() override {
        // The script state goes before the engine is torn down, and the folder goes last, once
        // both are finished with it.
        lua.reset();
        EngineFixture::TearDown();
        std::filesystem::remove_all(root);
    }

    void Configure(Engine::RuntimePlatform platform) {
        Engine::Application::Configure(
            {.packagePath = root / "game", .dataHome = root, .platform = platform});
    }
    // Simulated Android with the partner shell whose toString answers `activityText`; its messages reach
    // the facade's receivers.
    PartnerShellActivity& InstallShell(std::string activityText = "com.plumv.game.rill.MainActivity@1f2e") {
        // The fixture owns the shell. A second InstallShell replaces it and leaves earlier
        // references dangling.
        Configure(Engine::RuntimePlatform::Android);
        shell = std::make_unique<PartnerShellActivity>(std::string(PylonDefine::JAVA_PLAYER_CLASS),
                                                       std::move(activityText));
        shell->Install();
        shell->SetMessageSink(
            [](const std::string& target, const std::string& receiver, const std::string& text) {
                Notify_Pylon_Common::SendMessage(target, receiver, text);
            });
        return *shell;
    }

    // The lookup result is dereferenced unchecked, so name must be a function defined in the
    // current `lua` state.
    Engine::LuaFunction Function(std::string_view name) { return *lua->GetFunction(name); }
    void Record() { Notify_Pylon_Common::SetLuaEventCallback(Function("record")); }
    // The recorded events joined by ','.
    std::string EventText() { return *lua->DoString("return table.concat(events, ',')").at(0).AsString(); }

    std::filesystem::path root;
    std::shared_ptr<Engine::LuaState> lua;
    std::unique_ptr<PartnerShellActivity> shell;
};
