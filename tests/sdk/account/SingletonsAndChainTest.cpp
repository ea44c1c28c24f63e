/*
 * Checks the callback chain of a finished request and the two singleton templates, each in a test
 * of its own. The chain test writes every call into one log string, so a single comparison covers
 * order, codes and the record passed on. The singleton test walks one component through being
 * found, destroyed, reset, made anew and quit, and its steps depend on that order because the
 * singleton's state carries over from one to the next.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "sdk/account/CommonCallback.h"
#include "sdk/account/MonoSingleton.h"
#include "sdk/account/NonMonoSingleton.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>

using namespace RillSDK;

namespace {

// The ID shows up in the log, which proves that the host got the very record given to OnFinish.
struct LoginInfo : ResponseInfo {
    std::string openID;
};
struct OtherInfo : ResponseInfo {};

class Keeper : public MonoSingleton<Keeper> {
public:
    std::string_view TypeName() const override { return "RillSDK.Keeper"; }
};

struct Counter {
    int made = 0;
};

class SingletonsAndChainTest : public EngineFixture {};

} // namespace

TEST_F(SingletonsAndChainTest, ChainOrderFollowsTheSdkAnswerAndTheSlotType) {
    struct Case {
        const char* name;
        bool hasSdk;
        bool sdkAnswer;
        CallbackType slot;
        // Puts a delegate for OtherInfo into the LOGIN slot, which a chain typed for LoginInfo
        // must not call.
        bool otherType;
        const char* expected;
    } cases[] = {
        {"sdk refuses", true, false, CallbackType::LOGIN, false, "sdk:1,ui:3:1"},
        {"sdk agrees", true, true, CallbackType::LOGIN, false, "sdk:1,host:1:u9,ui:3:1"},
        {"no sdk callback", false, false, CallbackType::LOGIN, false, "host:1:u9,ui:3:1"},
        {"slot of another record type", true, true, CallbackType::LOGIN, true, "sdk:1,ui:3:1"},
        {"slot NONE", true, true, CallbackType::NONE, false, "sdk:1,ui:0:1"},
    };
    for (const Case& c : cases) {
        std::string log;
        auto slots = std::make_shared<UserCallbackMap>();
        // The map is still empty here. The chain shares it and finds the host's delegate at
        // OnFinish, so a copy of the contents taken now would miss it.
        CommonCallback<LoginInfo> chain(
            slots, c.slot,
            c.hasSdk ? DelegateSdkCallback<ResponseInfo>(
                           [&](RillErrorCode code, const std::shared_ptr<ResponseInfo>&) {
                               log += "sdk:" + std::to_string(static_cast<int>(code)) + ",";
                               return c.sdkAnswer;
                           })
                     : nullptr,
            [&](CallbackType type, RillErrorCode code) {
                log += "ui:" + std::to_string(static_cast<int>(type)) + ":" +
                       std::to_string(static_cast<int>(code));
            });
        // Registered after the chain was made, as a host may do while the request runs.
        if (c.otherType)
            (*slots)[CallbackType::LOGIN] = DelegateUserCallback<OtherInfo>(
                [&](RillErrorCode, const std::shared_ptr<OtherInfo>&) { log += "wrong,"; });
        else
            (*slots)[CallbackType::LOGIN] = DelegateUserCallback<LoginInfo>(
                [&](RillErrorCode code, const std::shared_ptr<LoginInfo>& info) {
                    log += "host:" + std::to_string(static_cast<int>(code)) + ":" + info->openID + ",";
                });
        auto info = std::make_shared<LoginInfo>();
        info->openID = "u9";
        chain.OnFinish(RillErrorCode::ERROR_COMMON_FAIL, info);
        EXPECT_EQ(log, c.expected) << c.name;
    }
    // With no map and no callbacks, finishing has to be a quiet no-op.
    std::string log;
    CommonCallback<LoginInfo>(nullptr, CallbackType::NONE, nullptr, nullptr)
        .OnFinish(RillErrorCode::COMMON_SUCC, std::make_shared<LoginInfo>());
    EXPECT_EQ(log, "");
}

TEST_F(SingletonsAndChainTest, MonoSingletonIsFoundOrMadeAndGoneForGoodOnceDestroyed) {
    Engine::GameObject& holder = Engine::GameObject::Create("Holder");
    Keeper& placed = holder.AddComponent<Keeper>();
    // A component already placed in the scene is taken as the instance, and no second one is made.
    EXPECT_EQ(Keeper::Instance(), &placed);
    EXPECT_TRUE(Keeper::HasInstance());
    Engine::Object::DestroyImmediate(&holder);
    EXPECT_TRUE(Keeper::IsDestroyed());
    // After destruction the accessor gives null and does not make a replacement, so callers have
    // to expect null.
    EXPECT_EQ(Keeper::Instance(), nullptr);

    // Clears the destroyed mark; without this the next call would still give null. With no
    // component placed, the accessor now makes an object named after TypeName().
    Keeper::ResetForTests();
    Keeper* made = Keeper::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "RillSDK.Keeper");
    EXPECT_EQ(Keeper::Instance(), made);
    // Quitting retires the instance the same way destruction does.
    made->OnApplicationQuit();
    EXPECT_EQ(Keeper::Instance(), nullptr);

    Counter& once = NonMonoSingleton<Counter>::Instance();
    ++once.made;
    // Both calls refer to one object, so the increment made through the first reference is seen
    // through the second.
    EXPECT_EQ(&NonMonoSingleton<Counter>::Instance(), &once);
    EXPECT_EQ(NonMonoSingleton<Counter>::Instance().made, 1);
}
