/*
 * Checks how widget events and controller members appear to Lua scripts. A typical test opens a
 * window, publishes it as the global ctrl, registers script functions through it, then drives the
 * widget from C++ with direct calls and stepped frames. The script functions write to a log with
 * Log, and Calls() returns the entries gathered since the previous read, joined by commas. An
 * empty string therefore proves that nothing was reported in between, so the order of the Calls()
 * checks matters.
 */
#include "UIControllerFixture.h"
#include "engine/anim/Animation.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/script/LuaException.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Button.h"
#include "ui/ButtonMate.h"
#include "ui/ScrollRectLoopHorizontal.h"
#include "ui/ScrollRectLoopVertical.h"
#include "ui/UIAni.h"
#include "ui/UITypeDef.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using Engine::GameObject;
using Quern::UI::UIAni;
using Quern::UI::UIController;

class WidgetBindingTest : public UIControllerFixture {
protected:
    void SetUp() override { UIControllerFixture::SetUp(); }

    // Makes the new window the global ctrl, so a second Open in the same test redirects later
    // scripts to the newer window. The name given here is what Log prints for the window, such as
    // "w".
    UIController& Open(const char* name) {
        UIController& c = Clone("Window");
        c.OnInit(Window(name), ++ids, 0);
        SetGlobal("ctrl", &c);
        // Drops whatever opening the window logged, so the first expectation starts from an empty
        // log.
        Calls();
        return c;
    }

    // A clip of `length` seconds whose end calls `method` with the state's name.
    std::shared_ptr<Engine::AnimationClip> Clip(float length, const std::string& method,
                                                const std::string& name) {
        auto clip = std::make_shared<Engine::AnimationClip>(length);
        Engine::AnimationEvent e;
        e.functionName = method;
        e.stringParameter = name;
        e.time = length;
        clip->AddEvent(std::move(e));
        // Callers dereference the returned pointer as a temporary, which is gone at the end of
        // their AddClip statement. This copy keeps the clip alive as long as the fixture.
        clips.push_back(clip);
        return clip;
    }

    // A widget under the window's panel with the states "Pop" and "Spin" and a UIAni.
    UIAni& Widget(UIController& c) {
        GameObject& go = GameObject::Create("Fx");
        // Hanging the object below Panel is what makes the path "Panel/Fx" resolve.
        go.GetTransform().SetParent(&Find(c, "Panel")->GetTransform(), false);
        auto& ani = go.AddComponent<Engine::Animation>();
        ani.AddClip(*Clip(0.5f, "finishAniEndCallback", "Pop"), "Pop");
        ani.AddClip(*Clip(1.0f, "finishAniEndCallback", "Spin"), "Spin");
        return go.AddComponent<UIAni>();
    }

    // Gives null when the path leads nowhere or to another type. Callers dereference the result at
    // once, so the path has to exist in the window.
    static GameObject* Find(UIController& c, const char* uri) {
        return dynamic_cast<GameObject*>(c.GetControl("GameObject", uri));
    }

    std::vector<std::shared_ptr<Engine::AnimationClip>> clips;
    // Incremented before use, so the first window of a test gets id 1 and the second id 2.
    int ids = 0;
};

TEST_F(WidgetBindingTest, ClipWidgetReportsEndsAndInterruptions) {
    UIController& c = Open("w");
    UIAni& widget = Widget(c);
    auto& ani = *widget.GetGameObject().GetComponent<Engine::Animation>();
    EXPECT_EQ(c.GetControl(18, "Panel/Fx"), &widget);
    SetGlobal("fx", &widget);
    Run(R"(
      ctrl:AddAniOnFinish(fx, function(self, a, name) Log('finish', self, a == fx, name) end)
      ctrl:AddAniOnInterrupt(fx, function(self, a, name) Log('cut', self, name) end)
      fx:startAni('Pop', true)
      fx:startAni('Missing', false))");
    EXPECT_TRUE(ani.IsPlaying("Pop"));
    // Passing true samples the state at once. The request for the missing state passes false and
    // leaves Pop playing.
    EXPECT_EQ(ani.SampleCount(), 1);
    // Twenty frames have to outlast Pop's 0.5 seconds, so that its end event reaches
    // finishAniEndCallback and from there the script.
    Frames(20);
    EXPECT_EQ(Calls(), "finish w true Pop");

    // The state playing when the widget is disabled is reported, then everything stops.
    Run("fx:startAniLoop('Spin') fx:startAniLoop('Missing')");
    EXPECT_EQ(ani.wrapMode, Engine::WrapMode::Loop);
    widget.SetEnabled(false);
    EXPECT_EQ(Calls(), "cut w Spin");
    EXPECT_FALSE(ani.IsPlaying());
    widget.SetEnabled(true);
    widget.GetGameObject().SetActive(false);

    // A request while inactive waits for the widget, without sampling; it plays with the clip's own wrap.
    Run("fx:startAni('Pop', true)");
    EXPECT_FALSE(ani.IsPlaying("Pop"));
    widget.GetGameObject().SetActive(true);
    EXPECT_TRUE(ani.IsPlaying("Pop"));
    // Still the one sample from the first request: a postponed start ignores the true flag.
    EXPECT_EQ(ani.SampleCount(), 1);
    EXPECT_EQ(ani.wrapMode, Engine::WrapMode::Default);
    Run("fx:stopAni('Pop')");
    EXPECT_FALSE(ani.IsPlaying("Pop"));
    // Stopping a state by request counts neither as a finish nor as an interruption, so both
    // listeners stay silent.
    EXPECT_EQ(Calls(), "");

    // Clean-up removes both listeners of the exact widget type.
    c.clear();
    EXPECT_EQ(widget.onFinish.GetListenerCount(), 0);
    EXPECT_EQ(widget.onInterrupt.GetListenerCount(), 0);
}

TEST_F(WidgetBindingTest, WindowClipRunsOnlyItsLatestCompletionFunction) {
    UIController& c = Clone("Window");
    // The animation and its clip are in place before OnInit runs, an order that Open does not
    // allow.
    auto& ani = c.GetGameObject().AddComponent<Engine::Animation>();
    ani.AddClip(*Clip(0.5f, "finishAniEndCallback", "Shake"), "Shake");
    c.OnInit(Window("w"), 1, 0);
    SetGlobal("ctrl", &c);
    Calls();
    Run(R"(
      weak = setmetatable({}, {__mode = 'v'})
      local first = function() Log('first') end
      weak.first = first
      ctrl:startAni('Shake', first)
      ctrl:startAni('Shake', function() Log('second') end, true)
      ctrl:startAni('Missing', function() Log('never') end))");
    Run("collectgarbage('collect')");
    // The weak table does not keep its value alive and the local ended with its chunk. Had the
    // controller held on to the replaced function, it would have survived the collection.
    EXPECT_EQ(*Run("return tostring(weak.first)")[0].AsString(), "nil");
    EXPECT_EQ(ani.SampleCount(), 1);
    Frames(20);
    // The request for the missing state came last, yet it neither displaced the second function
    // nor ran its own.
    EXPECT_EQ(Calls(), "second");
    c.finishAniEndCallback("Shake"); // consumed
    EXPECT_EQ(Calls(), "");
    EXPECT_THROW(Run("ctrl:startAni('Shake')"), Engine::LuaException);
}

TEST_F(WidgetBindingTest, HoldClickFiresOncePerPressAfterTheDelay) {
    UIController& c = Open("w");
    Engine::Button& ok = *c.GetControl<Engine::Button>("Ok");
    Engine::Button& bell = *c.GetControl<Engine::Button>("Bell");
    auto& mate = ok.GetGameObject().AddComponent<Quern::UI::ButtonMate>();
    SetGlobal("ok", &ok);
    SetGlobal("bell", &bell);
    Run(R"(
      ctrl:AddButtonOnHoldClick(ok, function(self, b) Log('hold', self, b == ok) end)
      ctrl:AddButtonOnHoldClick(bell, function() Log('never') end))");
    Engine::PointerEventData e;
    Frames(1);
    const float t0 = Engine::Time::TimeSinceStart();
    mate.OnPointerDown(e);
    // Each frame up to and including 0.5 seconds must be silent. The loop ends on the first frame
    // beyond that, so the check after it ties the event to that very frame.
    for (Frames(1); Engine::Time::TimeSinceStart() - t0 <= 0.5f; Frames(1)) {
        EXPECT_EQ(Calls(), "");
    }
    EXPECT_EQ(Calls(), "hold w true");
    // The button is still down here; holding on does not fire again.
    Frames(30);
    EXPECT_EQ(Calls(), "");
    mate.OnPointerUp(e);

    // Leaving the button before the delay cancels the press.
    mate.OnPointerDown(e);
    // Five frames must stay short of the 0.5 second delay, while the thirty after the exit run
    // well past it.
    Frames(5);
    mate.OnPointerExit(e);
    Frames(30);
    EXPECT_EQ(Calls(), "");

    Run("ctrl:ClearButtonOnHoldClick(ok)");
    EXPECT_EQ(mate.onHoldClick.GetListenerCount(), 0);
}

TEST_F(WidgetBindingTest, AcceleratingRepeatShortensItsPeriod) {
    UIController& c = Open("w");
    Engine::Button& ok = *c.GetControl<Engine::Button>("Ok");
    auto& mate = ok.GetGameObject().AddComponent<Quern::UI::ButtonMate>();
    // In this mode the repeats arrive through the button's ordinary onClick, which is where the
    // test listens.
    mate.holdClick = false;
    mate.holdMultiQuickClick = true;
    std::vector<float> clicks;
    ok.onClick.AddListener([&] { clicks.push_back(Engine::Time::TimeSinceStart()); });
    Engine::PointerEventData e;
    Frames(1);
    const float t0 = Engine::Time::TimeSinceStart();
    mate.OnPointerDown(e);
    // The eight expected periods add up to 2.65 seconds. The remaining 0.35 absorbs clicks that
    // each land up to a frame late.
    while (Engine::Time::TimeSinceStart() - t0 < 3.0f) {
        Frames(1);
    }
    ASSERT_GE(clicks.size(), 8u);
    // The period starts at 0.5 and loses 0.05 with each click until it stays at 0.2.
    const float expected[] = {0.5f, 0.45f, 0.4f, 0.35f, 0.3f, 0.25f, 0.2f, 0.2f};
    float last = t0;
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Measured from the previous actual click, so one late click does not count against the
        // next period.
        const float period = clicks[i] - last;
        EXPECT_GT(period, expected[i] - 1e-4f) << i;
        EXPECT_LT(period, expected[i] + 0.05f) << i; // within a frame
        last = clicks[i];
    }
}

TEST_F(WidgetBindingTest, LoopListEventsReachTheScript) {
    UIController& c = Open("w");
    GameObject& panel = *Find(c, "Panel");
    auto& vertical = panel.AddComponent<ScrollRectLoopVertical>();
    EXPECT_EQ(c.GetControl(13, "Panel"), &vertical);
    // The two codes are not interchangeable: 12 finds nothing on an object that holds the vertical
    // form.
    EXPECT_EQ(c.GetControl(12, "Panel"), nullptr);
    SetGlobal("list", static_cast<ScrollRectLoop*>(&vertical));
    Run(R"(
      ctrl:AddScrollRectOnCellChanged(list, function(self, l, cell, index) Log('cell', self, l == list, cell, index) end)
      ctrl:AddScrollRectLoopVOnValueChanged(list, function(self, l, x, y) Log('moved', self, x, y) end))");

    // From here ctrl is the row's controller. The listeners registered earlier belong to c and
    // still report "w".
    UIController& cell = Open("row");
    GameObject& bare = GameObject::Create("Bare");
    vertical.onCellChanged.Invoke(4, &cell.GetGameObject());
    vertical.onCellChanged.Invoke(5, &bare);
    vertical.onCellChanged.Invoke(6, nullptr);
    // The script receives the cell's controller before the index, the reverse of the event's
    // order. An object without a controller and a null object both arrive as nil, and the event is
    // still delivered.
    EXPECT_EQ(Calls(), "cell w true row 4,cell w true nil 5,cell w true nil 6");
    // Scripts get whole hundredths cut towards zero: 0.257 becomes 25, not 26, and -0.999 becomes
    // -99, not -100.
    vertical.onValueChanged.Invoke({0.257f, -0.999f});
    EXPECT_EQ(Calls(), "moved w 25 -99");

    // Clean-up by exact type: the two forms lose both listeners, the plain list keeps its own.
    auto& plain = GameObject::Create("Plain").AddComponent<ScrollRectLoop>();
    SetGlobal("plain", &plain);
    Run("ctrl:AddScrollRectOnCellChanged(plain, function() end)");
    c.clear();
    EXPECT_EQ(vertical.onCellChanged.GetListenerCount(), 0);
    EXPECT_EQ(vertical.onValueChanged.GetListenerCount(), 0);
    EXPECT_EQ(plain.onCellChanged.GetListenerCount(), 1);

    auto& horizontal = GameObject::Create("Row").AddComponent<ScrollRectLoopHorizontal>();
    c.OnInit(Window("again"), 9, 0);
    SetGlobal("row", static_cast<ScrollRectLoop*>(&horizontal));
    Run(R"(
      ctrl:AddScrollRectLoopVOnValueChanged(row, function() end)
      ctrl:ClearScrollRectLoopVOnValueChanged(row)
      ctrl:AddScrollRectOnCellChanged(row, function() end)
      ctrl:ClearScrollRectLoopOnCellChanged(row))");
    EXPECT_EQ(horizontal.onValueChanged.GetListenerCount(), 0);
    EXPECT_EQ(horizontal.onCellChanged.GetListenerCount(), 0);
}

TEST_F(WidgetBindingTest, BaseMembersAsScriptsSeeThem) {
    UIController& c = Open("w");
    // Cached object access reads as properties that cannot be assigned.
    Run(R"(
      result = tostring(ctrl.CachedGameObject == ctrl.gameObject) .. ',' ..
        tostring(ctrl.CachedTransform == ctrl.transform) .. ',' ..
        tostring(pcall(function() ctrl.CachedTransform = ctrl.transform end)))");
    EXPECT_EQ(*Run("return result")[0].AsString(), "true,true,false");

    // By type name, from the search root's path lookup: exactly five arguments.
    Run(R"(
      local ok = ctrl:GetControlByType('Button', 'Ok', nil, false)
      result = tostring(pcall(ctrl.GetControl, ctrl, 'Button', 'Ok')) .. ',' ..
        ctrl:GetControlByType('GameObject', 'Ok', ctrl.transform, true).name .. ',' ..
        tostring(ctrl:GetControlByType('Button', 'Missing', nil, false)) .. ',' ..
        tostring(pcall(ctrl.GetControlByType, ctrl, 'Button', 'Ok')))");
    // The five arguments include ctrl itself, so the last pcall passes only three and fails. A
    // path that is not found is no error and gives nil.
    EXPECT_EQ(*Run("return result")[0].AsString(), "false,Ok,nil,false") << "GetControl takes only a code";
    EXPECT_NE(c.GetControlByType("Button", "Ok", nullptr, false), nullptr);

    // The quit callback is one plain settable function.
    Run("quits = 0\nQBehaviour.ApplicationQuitEvent = function() quits = quits + 1 end");
    ASSERT_TRUE(QBehaviour::ApplicationQuitEvent);
    QBehaviour::ApplicationQuitEvent();
    Run("QBehaviour.ApplicationQuitEvent()");
    // One call came from C++ and one from Lua, both through the same stored function.
    EXPECT_EQ(*Run("return quits")[0].AsNumber(), 2);
    // The callback is static and would outlive this test, still holding a function from its
    // script.
    QBehaviour::ApplicationQuitEvent = nullptr;
}

} // namespace
