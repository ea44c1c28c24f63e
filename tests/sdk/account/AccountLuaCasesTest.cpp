/*
 * Turns each case found in the Lua file into one parameterised test with a fixture and a Lua state
 * of its own. The functions handed to Lua are static, so they reach the running fixture through
 * one shared pointer, set before the Lua state is made and cleared after it is gone. A script call
 * goes from the Lua state to a static forwarder, and from there to the fixture's dialog helpers or
 * its server.
 */
#include "AccountFixture.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "support/BoundLuaState.h"
#include "support/LuaCases.h"

#include <optional>

// Runs the cases of tests/sdk/account/lua/account_cases.lua: scripts drive the account facade through its
// binding against the loopback account server, and click the dialogs through the probe.

namespace {

const std::filesystem::path kHere = std::filesystem::path(SALTMARCH_TEST_DIR) / "sdk" / "account";

class AccountLuaCases : public AccountFixture, public ::testing::WithParamInterface<LuaCases::Case> {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        current = this;
        lua.emplace(BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
            using Engine::LuaFunctionOf;
            r.Function("ServerBase", &LuaFunctionOf<&ServerBase>);
            r.Function("ClickLogin", &LuaFunctionOf<&ClickLoginPath>);
            r.Function("ClickOk", &LuaFunctionOf<&ClickOkButton>);
            r.Function("IsOpen", &LuaFunctionOf<&IsOpenState>);
            r.Function("Settle", &LuaFunctionOf<&SettleAll>);
            r.Function("MessageText", &LuaFunctionOf<&Message>);
            r.Function("Fault", &LuaFunctionOf<&FaultNext>);
        }));
    }
    void TearDown() override {
        // The Lua state goes first, while the pointer and the server behind its functions still
        // exist.
        lua.reset();
        current = nullptr;
        AccountFixture::TearDown();
    }

public:
    static std::string ServerBase() { return current->server->Base(); }
    static bool ClickLoginPath(std::string path) { return ClickLogin(path); }
    static bool ClickOkButton() { return ClickOk(); }
    // The number is cast unchecked, so scripts have to pass values of the DialogState enum.
    static bool IsOpenState(int state) { return IsOpen(static_cast<State>(state)); }
    static void SettleAll() { Settle(); }
    static std::string Message() { return MessageText(); }
    static void FaultNext(std::string path, std::string mode) { current->server->Fault(path, mode); }

private:
    static inline AccountLuaCases* current = nullptr;

protected:
    std::optional<BoundLuaState> lua;
};

} // namespace

TEST_P(AccountLuaCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

// gtest collects the cases before a test starts, so finding them cannot depend on anything SetUp
// makes.
INSTANTIATE_TEST_SUITE_P(Lua, AccountLuaCases,
                         ::testing::ValuesIn(LuaCases::Find(kHere / "lua", "account_cases.lua")),
                         LuaCases::TestName);
