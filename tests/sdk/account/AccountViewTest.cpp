/*
 * Builds small object trees by hand and checks the account views on them: path lookup, event
 * dispatch, the parts a dialog state shows and the countdown on a button. These tests share a
 * fixture whose clock moves 0.5 s a frame, so a test passes time by running frames. The last test
 * needs no engine fixture and checks which of the SDK, host and UI callbacks a finished request
 * reaches, and in what order.
 */
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "sdk/account/CommonCallback.h"
#include "sdk/account/CommonCallbackInfo.h"
#include "sdk/account/CountdownButton.h"
#include "sdk/account/ResponseAccountInfo.h"
#include "sdk/account/RillUtils.h"
#include "sdk/account/UIBase.h"
#include "support/FrameworkFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace RillSDK;
using Engine::GameObject;

GameObject& Child(GameObject& parent, const char* name) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    return go;
}

class AccountViewTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(0.5));
        Engine::PlayerLoop::RunFrame();
    }
};

TEST_F(AccountViewTest, PathsResolveBySegments) {
    GameObject& root = GameObject::Create("Root");
    GameObject& a = Child(root, "A");
    GameObject& b = Child(a, "B");
    GameObject& c = Child(root, "C");
    // No path means the start object itself. Empty segments are skipped, so "A//B/" finds the same
    // object as "A/B" would.
    EXPECT_EQ(RillUtils::GetSceneObject(&root, std::nullopt), &root);
    EXPECT_EQ(RillUtils::GetSceneObject(&root, "A//B/"), &b);
    EXPECT_EQ(RillUtils::GetSceneObject(&a, "../C"), &c);
    EXPECT_EQ(RillUtils::GetSceneObject(&root, "A/X"), nullptr);
    // The root has no parent to climb to, so the lookup ends in null just as an unknown name does.
    EXPECT_EQ(RillUtils::GetSceneObject(&root, ".."), nullptr);
    // A relative path ends in a slash, which makes it usable as a control key such as "Btn/". The
    // same object gives an empty path, and an object outside the base's subtree gives no path at
    // all.
    EXPECT_EQ(RillUtils::GetRelativePath(&b, &root), "A/B/");
    EXPECT_EQ(RillUtils::GetRelativePath(&root, &root), "");
    EXPECT_EQ(RillUtils::GetRelativePath(&c, &a), std::nullopt);
    const auto all = RillUtils::GetChildren(&root);
    // Only A, B and C lie below the root, so a size of 4 means the root is in the map as well.
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all.at("A/B/"), &b);
}

TEST_F(AccountViewTest, EventsDispatchGeneralThenKeyed) {
    GameObject& root = GameObject::Create("Root");
    // A control declared as a transform node still raises clicks when its object has a button.
    auto& button = Child(root, "Btn").AddComponent<Engine::Button>();
    auto& input = Child(root, "In").AddComponent<Engine::InputField>();
    // "Missing/" is declared but has no object; creating the view still succeeds, and only the
    // lookup of its data comes back empty.
    auto ui = UIBase::Create(&root, std::nullopt, {},
                             {{"Btn/", FType::Trans}, {"In/", FType::Input}, {"Missing/", FType::Btn}});
    EXPECT_FALSE(ui->GetInteractorData("Missing/").has_value());
    EXPECT_TRUE(ui->GetInteractorData(std::nullopt).has_value());
    std::vector<std::string> calls;
    // The general handler hears an event before the keyed one. It answers false here, and the
    // keyed handler still runs.
    ui->SetEventHandler([&](EventType type, const std::string& name, const std::any&) {
        calls.push_back("general " + std::to_string(int(type)) + " " + name);
        return false;
    });
    ui->AddEventHandler(EventType::ON_CLICK, "Btn/", [&](const std::any&) {
        calls.push_back("first");
        return true;
    });
    // A second handler for the same event and name replaces the earlier one, which is why "first"
    // is missing from the expected calls.
    ui->AddEventHandler(EventType::ON_CLICK, "Btn/", [&](const std::any&) {
        calls.push_back("keyed");
        return true;
    });
    ui->AddEventHandler(EventType::ON_INPUT_CHANGE, "In/", [&](const std::any&) {
        calls.push_back("typed");
        return true;
    });
    button.Press();
    input.SetText("12");
    EXPECT_EQ(calls, (std::vector<std::string>{"general 0 Btn/", "keyed", "general 1 In/", "typed"}));
    EXPECT_TRUE(ui->OnEventCallback(EventType::ON_CLICK, "Btn/", {}));
    // Removing without a name drops the click handlers of the view. Only the general handler is
    // left, and its false becomes the result of the next click. The input handler belongs to
    // another event and stays.
    ui->RemoveEventHandler(EventType::ON_CLICK, std::nullopt);
    EXPECT_FALSE(ui->OnEventCallback(EventType::ON_CLICK, "Btn/", {}));
    calls.clear();
    input.SetText("123");
    EXPECT_EQ(calls.back(), "typed");
}

TEST_F(AccountViewTest, DisplaySetsShowOnlyManagedParts) {
    GameObject& root = GameObject::Create("Root");
    GameObject& panel = Child(root, "Panel");
    GameObject& sub = Child(panel, "Sub");
    GameObject& free = Child(root, "Free");
    GameObject& mark = Child(root, "Mark");
    std::vector<DialogState> hooks;
    auto subView = UIBase::Create(&root, "Panel/Sub/");
    subView->SetModifier([&](DialogState s) { hooks.push_back(s); });
    auto freeView = UIBase::Create(&root, "Free/");
    // The last argument maps a state to the parts it shows. "Panel/Sub/" and "Mark/" appear in a
    // set and are therefore switched on and off; "Free/" is a sub-view but appears in none.
    auto ui = UIBase::Create(
        &root, std::nullopt, {{"Panel/Sub/", subView}, {"Free/", freeView}}, {{"Mark/", FType::Trans}},
        {{DialogState::LOGIN_INPUT_PWD, {"Panel/Sub/", "Mark/"}}, {DialogState::LOGIN_SUCC, {}}});
    panel.SetActive(false);
    ui->ShowDialog(DialogState::LOGIN_INPUT_PWD);
    // The sub-dialog shows together with its hidden panel.
    EXPECT_TRUE(sub.ActiveInHierarchy());
    EXPECT_TRUE(mark.ActiveSelf());
    EXPECT_EQ(hooks, std::vector<DialogState>{DialogState::LOGIN_INPUT_PWD});
    // This state has an empty set, so both managed parts go dark while "Free/" keeps the active
    // flag it had.
    ui->ShowDialog(DialogState::LOGIN_SUCC);
    EXPECT_FALSE(sub.ActiveSelf());
    EXPECT_FALSE(mark.ActiveSelf());
    EXPECT_TRUE(free.ActiveSelf());
    EXPECT_EQ(ui->CurrentSubDialog(), DialogState::LOGIN_SUCC);
}

TEST_F(AccountViewTest, CountdownLocksTheButtonForItsDuration) {
    GameObject& go = GameObject::Create("Send");
    auto& button = go.AddComponent<Engine::Button>();
    auto& label = Child(go, "Text").AddComponent<Engine::Text>();
    label.SetText("send");
    auto& timer = go.AddComponent<CountdownButton>();
    int starts = 0, stops = 0, ticks = 0;
    timer.SetStartCallback([&] { ++starts; });
    timer.SetStopCallback([&] { ++stops; });
    timer.SetTickCallback([&] { ++ticks; });
    timer.InitTimer(60, 1);
    timer.StartTimer();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(label.GetText(), "60");
    EXPECT_FALSE(button.Interactable());
    EXPECT_FALSE(label.raycastTarget);
    // 61 frames of 0.5 s cover at most 30.5 s, which holds 30 whole intervals: the label reads 60
    // - 30 = 30.
    for (int i = 0; i < 61; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    EXPECT_EQ(label.GetText(), "30");
    // A 0.5 s step against a 1 s interval: one tick every second frame.
    EXPECT_EQ(ticks, 30);
    // The loop ends on the frame that stops the timer, so the checks see the state right after it.
    // The frame limit keeps a timer that never stops from hanging the test.
    for (int i = 0; i < 60 && stops == 0; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(label.GetText(), "send");
    EXPECT_TRUE(button.Interactable());
    // Only the button is unlocked and the old text put back; the label goes on ignoring raycasts
    // after the countdown.
    EXPECT_FALSE(label.raycastTarget);
    EXPECT_TRUE(timer.IsPaused());
}

TEST(AccountChain, HostHearsOnlyWhatTheSdkCallbackLetsThrough) {
    auto slots = std::make_shared<UserCallbackMap>();
    std::vector<std::string> calls;
    (*slots)[CallbackType::LOGIN] = DelegateUserCallback<ResponseAccountInfo>(
        [&](RillErrorCode, const std::shared_ptr<ResponseAccountInfo>&) { calls.push_back("host"); });
    (*slots)[CallbackType::LOGOUT] = DelegateUserCallback<CommonCallbackInfo>(
        [&](RillErrorCode, const std::shared_ptr<CommonCallbackInfo>&) { calls.push_back("wrong type"); });
    auto ui = [&](CallbackType type, RillErrorCode code) {
        calls.push_back("ui " + std::to_string(int(type)) + " " + std::to_string(int(code)));
    };
    struct Case {
        CallbackType slot;
        // Without a value the case runs with no SDK callback; otherwise this is the answer that
        // callback gives.
        std::optional<bool> sdk;
        std::vector<std::string> expected;
    };
    // LOGIN prints as 3, LOGOUT as 4 and the failure code as 1. An SDK answer of false keeps the
    // host out but not the UI. The LOGOUT slot holds a delegate for another record type than the
    // chain's, so it is passed over, and NONE has no slot entry to call.
    const Case cases[] = {
        {CallbackType::LOGIN, false, {"sdk", "ui 3 1"}},
        {CallbackType::LOGIN, true, {"sdk", "host", "ui 3 1"}},
        {CallbackType::LOGIN, std::nullopt, {"host", "ui 3 1"}},
        {CallbackType::LOGOUT, true, {"sdk", "ui 4 1"}},
        {CallbackType::NONE, true, {"sdk", "ui 0 1"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        // Left empty when the case has no answer, which lets the host be called just as an answer
        // of true does.
        DelegateSdkCallback<ResponseInfo> sdk;
        if (c.sdk) {
            sdk = [&, answer = *c.sdk](RillErrorCode, const std::shared_ptr<ResponseInfo>&) {
                calls.push_back("sdk");
                return answer;
            };
        }
        CommonCallback<ResponseAccountInfo>(slots, c.slot, sdk, ui)
            .OnFinish(RillErrorCode::ERROR_COMMON_FAIL, std::make_shared<ResponseAccountInfo>());
        EXPECT_EQ(calls, c.expected) << int(c.slot);
    }
}

} // namespace
