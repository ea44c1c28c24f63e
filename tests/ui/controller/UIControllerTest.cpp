/*
 * Exercises the window controller from start to end: init, open, close, sounds, bindings, lookups
 * and clear, mostly as a script would use it. Tests clone a template, call OnInit with a recording
 * table, act through Lua or native calls, and compare the recorded text. Time moves only with
 * frames of 1/30 s, so cooldowns, clips and sounds are timed by counting frames. Audio, the code
 * table and the time scale are shared state, which some tests reset themselves. The last part
 * repeats a click with the window manager in charge.
 */
#include "UIControllerFixture.h"
#include "engine/anim/Animation.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "ui/UIModule.h"
#include "ui/UIState.h"
#include "ui/UIToLuaBridge.h"
#include "ui/UITypeDef.h"

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;
using Quern::UI::UIController;

class UIControllerTest : public UIControllerFixture {
protected:
    // The result is dereferenced unchecked, so the path must name an object that has a Button.
    Engine::Button& ButtonOf(UIController& c, const char* path) {
        return *c.GetControl<Engine::Button>(path);
    }

    // A left click at the screen point: moved there, pressed and released in three frames; the game time
    // of the release.
    static float Click(Engine::Vector2 at) {
        Engine::Input::InjectMousePosition(at);
        Engine::PlayerLoop::RunFrame();
        Engine::Input::InjectMouseButton(0, true);
        Engine::PlayerLoop::RunFrame();
        Engine::Input::InjectMouseButton(0, false);
        Engine::PlayerLoop::RunFrame();
        return Engine::Time::TimeSinceStart();
    }
};

TEST_F(UIControllerTest, LifeCycleWithoutClipsReportsOpenEndFirstAndHidesOnClose) {
    UIController& c = Clone("Window");
    // Hidden before OnInit, so that the active state checked below can only come from OnOpen.
    c.GetGameObject().SetActive(false);
    c.OnInit(Window(), 7, 12);
    EXPECT_EQ(Calls(), "OnCtorEnd:7:true,OnInitEnd");
    EXPECT_EQ(c.ID(), 7);
    EXPECT_EQ(c.SortOrder(), 12);
    EXPECT_EQ(c.GetGameObject().GetComponent<Engine::Canvas>()->SortingOrder(), 12);
    EXPECT_FLOAT_EQ(c.CanvasWidth, 1280);
    EXPECT_FLOAT_EQ(c.CanvasHeight, 720);

    c.OnOpen();
    EXPECT_TRUE(c.GetGameObject().ActiveSelf());
    // With no clip to wait for, OnOpen reports the end itself, and does so before it reports the
    // start.
    EXPECT_EQ(Calls(), "OnOpenEnd,OnOpenStart");
    EXPECT_EQ(PlayingSound(), UIController::DEFAULT_OPEN_PATH);

    c.OnClose();
    EXPECT_FALSE(c.GetGameObject().ActiveSelf());
    EXPECT_EQ(Calls(), "OnCloseEnd");
    EXPECT_EQ(PlayingSound(), UIController::DEFAULT_CLOSE_PATH);

    // Without a close clip a script's close of a hidden window still reports its end.
    c.PlayCloseAni();
    EXPECT_EQ(Calls(), "OnCloseEnd");
}

TEST_F(UIControllerTest, OpenAndCloseClipsAreChosenByNameAndReportThroughTheirEvent) {
    // Each clip lasts 0.5 s, which is 15 frames, so the Frames(20) calls below run safely past the
    // end.
    auto shared = std::make_shared<Engine::AnimationClip>(0.5f);
    auto out = std::make_shared<Engine::AnimationClip>(0.5f);
    auto slide = std::make_shared<Engine::AnimationClip>(0.5f);
    auto withClips = [&](UIController& c, bool slideFirst) -> Engine::Animation& {
        auto& ani = c.GetGameObject().AddComponent<Engine::Animation>();
        // Set to true so that the check for false below proves that OnInit switches it off.
        ani.animatePhysics = true;
        if (slideFirst) {
            ani.AddClip(*slide, "SlideIn");
        }
        ani.AddClip(*shared, "PanelIn");
        ani.AddClip(*out, "PanelOut");
        return ani;
    };
    UIController& first = Clone("Window");
    Engine::Animation& ani = withClips(first, true);
    // The second window uses the same clip objects but lacks SlideIn, so OnInit meets a PanelIn
    // clip that already carries the end event.
    UIController& second = Clone("Window");
    withClips(second, false);
    first.GetGameObject().SetActive(false);
    first.OnInit(Window("a"), 1, 0);
    second.OnInit(Window("b"), 2, 0);
    Calls();
    // One end event per shared clip; every qualifying clip gets one; the close clip none.
    ASSERT_EQ(shared->Events().size(), 1u);
    EXPECT_EQ(shared->Events()[0].functionName, "OnAnimEvent");
    EXPECT_EQ(shared->Events()[0].stringParameter, "onUIOpenEnd");
    EXPECT_FLOAT_EQ(shared->Events()[0].time, 0.5f);
    EXPECT_EQ(slide->Events().size(), 1u);
    EXPECT_TRUE(out->Events().empty());
    EXPECT_FALSE(ani.animatePhysics);

    first.OnOpen();
    EXPECT_EQ(Calls(), "OnOpenStart");
    EXPECT_TRUE(ani.IsPlaying("PanelIn")); // the later "In" state wins
    // One sample right after OnOpen, before any frame has run, means that the clip's first pose is
    // applied at once.
    EXPECT_EQ(ani.SampleCount(), 1);
    Frames(20);
    EXPECT_EQ(Calls(), "onUIOpenEnd");

    first.OnClose();
    EXPECT_TRUE(ani.IsPlaying("PanelOut"));
    Frames(20);
    // The close clip carries no event, so neither OnCloseEnd nor the hiding follows when it ends.
    // Without a clip, OnClose does both itself.
    EXPECT_TRUE(first.GetGameObject().ActiveSelf());
    EXPECT_EQ(Calls(), "");
}

TEST_F(UIControllerTest, WithoutATableNothingIsCalledAndNothingSounds) {
    UIController& c = Clone("Window");
    // An empty table makes OnInit stop before it stores anything: the 4 and 9 passed in are not
    // kept. OnOpen still shows the object, but silently.
    c.OnInit(Engine::LuaTable(), 4, 9);
    EXPECT_EQ(c.ID(), 0);
    EXPECT_EQ(c.SortOrder(), 0);
    c.GetGameObject().SetActive(false);
    c.OnOpen();
    EXPECT_TRUE(c.GetGameObject().ActiveSelf());
    EXPECT_EQ(PlayingSound(), "");
    EXPECT_FALSE(c.CallLuaFunc("OnInitEnd"));
    EXPECT_EQ(Calls(), "");
}

TEST_F(UIControllerTest, OpenSoundComesFromSettingsOrTheCanvasDefault) {
    struct Case {
        const char* prefab;
        const char* sound;
    };
    // Empty paths in a settings component mean silence and do not fall back to the default sound.
    const Case cases[] = {
        {"Window", UIController::DEFAULT_OPEN_PATH}, // canvas, no settings
        {"Child", ""},                               // no canvas, no settings
        {"Quiet", ""},                               // settings with empty paths
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.prefab);
        // The UI sound source outlives each round, so a sound left from the round before would
        // hide a silent one.
        BrixFramework::AudioHub::StopUISfx();
        UIController& c = Clone(k.prefab);
        c.OnInit(Window(), 1, 0);
        c.OnOpen();
        EXPECT_EQ(PlayingSound(), k.sound);
        // Child has no Canvas to sort, so its order is -1 although OnInit received 0.
        EXPECT_EQ(c.SortOrder(), std::string(k.prefab) == "Child" ? -1 : 0);
    }
}

TEST_F(UIControllerTest, SettingsComponentsLoadFromTemplates) {
    UIController& c = Clone("Quiet");
    auto* config = c.GetGameObject().GetComponent<Quern::UI::UIConfigSet>();
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(config->duration, 2.5f);
    EXPECT_EQ(config->Properity, 4);
    // The template does not set UIType, so this is the component's default, while duration and
    // Properity differ from the defaults checked below and must have been loaded.
    EXPECT_EQ(config->UIType, Quern::UI::UITYPE::Window);
    EXPECT_EQ(c.GetGameObject().GetComponent<Quern::UI::UIWindowAsset>()->StringArgument, "arg");
    EXPECT_NE(c.GetGameObject().GetComponent<Quernkit::UILuaOutlet>(), nullptr);
    const Quern::UI::UIConfigSet defaults;
    EXPECT_FLOAT_EQ(defaults.duration, 1);
    EXPECT_EQ(defaults.Properity, -1);
}

TEST_F(UIControllerTest, TableFunctionsByNameAndScriptErrorsStopTheStep) {
    UIController& c = Clone("Window");
    Engine::LuaTable t = Window();
    c.OnInit(t, 1, 0);
    Calls();
    EXPECT_FALSE(c.CallLuaFunc("onRTInvalid"));
    // The function is added after OnInit and is still found, so names are looked up in the table
    // at each call.
    Run("last.onRTInvalid = function(self) calls[#calls + 1] = 'rt:' .. self.name end; last.flag = 3");
    EXPECT_TRUE(c.CallLuaFunc("onRTInvalid"));
    EXPECT_FALSE(c.CallLuaFunc("flag")); // not a function
    EXPECT_EQ(Calls(), "rt:w");

    // Without clips OnOpenEnd is the first function that OnOpen calls. Its error leaves OnOpen as
    // an exception, so OnOpenStart is not recorded and no sound starts.
    Run("last.OnOpenEnd = function() error('boom') end");
    c.GetGameObject().SetActive(false);
    EXPECT_THROW(c.OnOpen(), Engine::LuaException);
    EXPECT_EQ(PlayingSound(), "");
    EXPECT_EQ(Calls(), "");
}

TEST_F(UIControllerTest, ClicksThroughTheEventSystemPassTheCooldown) {
    Quern::UI::UIToLuaBridge bridge;
    bridge.InitBridge();
    UIController& c = Clone("Window");
    c.OnInit(Window("win"), 1, 0);
    SetGlobal("ok", &ButtonOf(c, "Ok"));
    // Both functions are bound to one button with a cooldown of 0.5 s each.
    Run(R"(
      last.ctrl:AddButtonOnClick(ok, function(self, btn) calls[#calls + 1] = 'a:' .. self.name .. ':' .. btn.gameObject.name end, 0.5)
      last.ctrl:AddButtonOnClick(ok, function(self) calls[#calls + 1] = 'b' end, 0.5))");
    Calls();

    const Engine::Vector2 centre{640, 360};
    const float t0 = Click(centre);
    EXPECT_EQ(Calls(), "a:win:Ok,b"); // both bindings of one click pass at the same time
    Frames(3);
    // Three idle frames and the three of the click make 6/30 = 0.2 s, which is within the
    // cooldown.
    EXPECT_NEAR(Click(centre) - t0, 0.2f, 1e-4);
    EXPECT_EQ(Calls(), "");
    Frames(9);
    // Twelve more frames bring the time to 0.6 s after the accepted click but only 0.4 s after the
    // refused one. The click passes, so a refused click does not restart the cooldown.
    EXPECT_NEAR(Click(centre) - t0, 0.6f, 1e-4);
    EXPECT_EQ(Calls(), "a:win:Ok,b");

    // Frozen game time: every click happens at the same instant and passes.
    Engine::Time::SetTimeScale(0);
    // An elapsed time of exactly zero passes the cooldown. The same rule lets the second binding
    // of a single click through.
    Click(centre);
    Click(centre);
    // The time scale is global, so it is set back before anything else relies on passing time.
    Engine::Time::SetTimeScale(1);
    EXPECT_EQ(Calls(), "a:win:Ok,b,a:win:Ok,b");
}

TEST_F(UIControllerTest, ClickSoundsYieldToWindowSounds) {
    Quern::UI::UIToLuaBridge bridge;
    bridge.InitBridge();
    UIController& c = Clone("Window");
    c.GetGameObject().SetActive(false);
    c.OnInit(Window(), 1, 0);
    Engine::Button& ok = ButtonOf(c, "Ok");
    Engine::Button& bell = ButtonOf(c, "Bell");
    // SetButtonProp adds the click sound as a listener on the button's click event.
    c.SetButtonProp(&ok);
    c.SetButtonProp(&bell);

    int clicks = 0;
    ok.onClick.AddListener([&] { ++clicks; });
    c.OnOpen();
    Click({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(PlayingSound(), UIController::DEFAULT_OPEN_PATH); // dropped while the open sound plays
    // Forty frames are 1.33 s, enough for the open sound to end.
    Frames(40);
    EXPECT_EQ(PlayingSound(), "");
    Click({640, 360});
    EXPECT_EQ(PlayingSound(), UIController::DEFAULT_CLICK_PATH);
    EXPECT_EQ(BrixFramework::AudioHub::Instance().UISFXProp, 1);
    // Pressed directly, because Bell's image is no raycast target and a click on the screen would
    // not reach it. Its sound takes over from the click sound still playing.
    bell.Press();
    EXPECT_EQ(PlayingSound(), "Audios/SFX/UI/bell.wav"); // the button's own settings
    c.OnClose();
    EXPECT_EQ(PlayingSound(), UIController::DEFAULT_CLOSE_PATH); // window sounds cut clicks off

    // Clearing the click listeners removes the sound as well.
    Frames(40);
    c.ClearButtonOnClick(&bell);
    bell.Press();
    EXPECT_EQ(PlayingSound(), "");
}

TEST_F(UIControllerTest, ControlsByTypeCodeAndPath) {
    UIController& c = Clone("Window");
    c.OnInit(Window(), 1, 0);
    // "Volume" and "Rich" sit below Panel and are found by name alone. Codes without an entry (0,
    // 31, -1), a control of another type and a missing object all give nil, where CheckControl
    // gives 0.
    Run(R"(
      local ctrl = last.ctrl
      result = table.concat({
        ctrl:GetControl(2, "Ok").gameObject.name, ctrl:GetControl(11, "Panel/Check").gameObject.name,
        ctrl:GetControl(10, "Volume").gameObject.name, ctrl:GetControl(17, "Rich").gameObject.name,
        ctrl:GetControl(1, "Rich").gameObject.name, -- rich text is a text
        ctrl:GetControl(23, "Panel").name,
        tostring(ctrl:GetControl(0, "Ok")), tostring(ctrl:GetControl(31, "Ok")),
        tostring(ctrl:GetControl(-1, "Ok")), tostring(ctrl:GetControl(2, "Panel")),
        tostring(ctrl:GetControl(2, "Missing")),
        ctrl:CheckControl(3, "Choice"), ctrl:CheckControl(3, "Check"), ctrl:CheckControl(31, "Ok"),
      }, ","))");
    EXPECT_EQ(*lua->State().DoString("return result")[0].AsString(),
              "Ok,Check,Volume,Rich,Rich,Panel,nil,nil,nil,nil,nil,1,0,0");
    auto& table = Quern::UITypeDef::ControlType();
    EXPECT_EQ(table.at(23), &Engine::ComponentType::GameObjectType());
    // The codes of the UI and what lies below it; the widgets and the world add theirs.
    for (int code = 1; code <= 30; ++code) {
        const bool above = code == 19 || code == 20 || code == 22 || code == 27 || code == 30;
        EXPECT_EQ(table.contains(code), !above) << code;
    }
    EXPECT_FALSE(table.contains(0));
    EXPECT_FALSE(table.contains(31));
}

TEST_F(UIControllerTest, CountsObjectsAndRaycastTargets) {
    UIController& window = Clone("Window");
    // Window, Ok, Bell and Panel make 4, and the seven objects under Panel bring it to 11.
    // Inactive objects count as well, as the repeated check shows.
    EXPECT_EQ(window.getGameObjCount(), 11);
    // Of the four graphics, Bell, Label and Rich switch raycastTarget off, which leaves Ok.
    EXPECT_EQ(window.getRaycastCount(), 1); // the Bell's image is no target
    window.GetControl<Engine::Toggle>("Check")->GetGameObject().SetActive(false);
    EXPECT_EQ(window.getGameObjCount(), 11);
    UIController& child = Clone("Child");
    EXPECT_EQ(child.getGameObjCount(), 2);
    EXPECT_EQ(child.getRaycastCount(), 0);
    // Given a transform, the count covers that subtree and not the controller's own window.
    EXPECT_EQ(window.getGameObjCount(&child.GetTransform()), 2);
}

TEST_F(UIControllerTest, ValueBindingsPassTheirValues) {
    UIController& c = Clone("Window");
    c.OnInit(Window(), 1, 0);
    SetGlobal("check", c.GetControl<Engine::Toggle>("Check"));
    SetGlobal("volume", c.GetControl<Engine::Slider>("Volume"));
    SetGlobal("choice", c.GetControl<Engine::Dropdown>("Choice"));
    SetGlobal("rich", c.GetControl<Quern::UI::EmojiText>("Rich"));
    SetGlobal("bar", c.GetControl<Engine::Scrollbar>("Bar"));
    SetGlobal("entry", c.GetControl<Engine::InputField>("Entry"));
    // The dropdown is filled before it is bound, so that the later check can show that binding
    // empties its options.
    Run(R"(
      local ctrl = last.ctrl
      local function log(...) local p = {...} for i = 1, #p do p[i] = tostring(p[i]) end calls[#calls + 1] = table.concat(p, " ") end
      ctrl:AddToggleOnValueChanged(check, function(self, t, on) log(t.gameObject.name, on) end)
      ctrl:AddSliderOnValueChanged(volume, function(self, s, v) log(s.gameObject.name, v) end)
      ctrl:AddTextOnClick(rich, function(self, t, content, info) log(t.gameObject.name, content, info) end)
      ctrl:AddToggleOnValueChanged(check, nil) -- nothing bound
      ctrl:AddScrollbarOnValueChanged(bar, function(self, b, v) log(b.gameObject.name, v) end)
      ctrl:AddInputFieldOnValueChanged(entry, function(self, f, text) log("changed", text) end)
      ctrl:AddInputFieldOnEndEdit(entry, function(self, f, text) log("ended", text) end)
      ctrl:SetDropdownItems(choice, {{text = "A"}, {text = 2}})
      ctrl:AddDropdownOnValueChanged(choice, function(self, d, i) log(d.gameObject.name, i) end))");
    Calls();
    c.GetControl<Engine::Toggle>("Check")->SetIsOn(false);
    c.GetControl<Engine::Slider>("Volume")->SetValue(0.25f);
    c.GetControl<Quern::UI::EmojiText>("Rich")->RaiseHrefClick("item", "42");
    c.GetControl<Engine::Scrollbar>("Bar")->SetValue(0.5f);
    c.GetControl<Engine::InputField>("Entry")->SetText("hi");
    // The end-edit function is bound too, but setting the text from code raises only the change
    // event, so there is no "ended" entry.
    EXPECT_EQ(Calls(), "Check false,Volume 0.25,Rich item 42,Bar 0.5,changed hi");
    c.ClearInputFieldOnValueChanged(c.GetControl<Engine::InputField>("Entry"));
    c.GetControl<Engine::InputField>("Entry")->SetText("again");
    EXPECT_EQ(Calls(), "");

    auto* choice = c.GetControl<Engine::Dropdown>("Choice");
    EXPECT_TRUE(choice->Options().empty()); // binding empties the options
    // Options have to be set after the binding. The number 2 arrives as the text "2".
    Run("last.ctrl:SetDropdownItems(choice, {{text = 'A'}, {text = 2}})");
    ASSERT_EQ(choice->Options().size(), 2u);
    EXPECT_EQ(choice->Options()[1].text, "2");
    choice->SetValue(1);
    EXPECT_EQ(Calls(), "Choice 1");
}

TEST_F(UIControllerTest, ScriptMembersOfTheLifeCycle) {
    UIController& c = Clone("Window");
    c.OnInit(Window(), 1, 0);
    Calls();
    // BeforeOpen calls the function it is given at once, so "doOpen" is recorded first. Writing
    // CanvasWidth leaves CanvasHeight at 720.
    Run(R"(
      local ctrl = last.ctrl
      ctrl:BeforeOpen({1, 2}, function() calls[#calls + 1] = "doOpen" end)
      ctrl.SortOrder = 40
      ctrl.CanvasWidth = 800
      calls[#calls + 1] = tostring(ctrl.SortOrder) .. "," .. tostring(ctrl.CanvasWidth) .. "," .. tostring(ctrl.CanvasHeight)
      calls[#calls + 1] = tostring(ctrl == last.ctrl)
      local d = System.Action_Quern_UI_UIController(function(x) end)
      calls[#calls + 1] = tostring(d ~= nil))");
    EXPECT_EQ(Calls(), "doOpen,40,800,720,true,true");
    EXPECT_EQ(c.SortOrder(), 40);

    // A reset table loses its binding; the id stays.
    Run("last.ctrl:ReloadLua()");
    EXPECT_FALSE(c.CallLuaFunc("OnInitEnd"));
    EXPECT_EQ(c.ID(), 1);
}

TEST_F(UIControllerTest, BindingErrorTexts) {
    UIController& c = Clone("Window");
    c.OnInit(Window(), 1, 0);
    SetGlobal("choice", c.GetControl<Engine::Dropdown>("Choice"));
    SetGlobal("ok", &ButtonOf(c, "Ok"));
    Run("last.ctrl:SetDropdownItems(choice, {{text = 'Keep'}})");
    struct Case {
        const char* call;
        const char* message;
    };
    // The controller before the colon counts as an argument: AddButtonOnClick(ok, f) passes 3 and
    // lacks the cooldown, and PlayOpenAni(1) passes 2 where 1 is expected.
    const Case cases[] = {
        {"last.ctrl:AddButtonOnClick(ok, function() end)", "expected 4 arguments, got 3"},
        {"last.ctrl:PlayOpenAni(1)", "expected 1 arguments, got 2"},
        {"last.ctrl:SetDropdownItems(choice, {{text = 'A'}, 'B'})", "item 2 is not a table"},
        {"last.ctrl:SetDropdownItems(choice, {{name = 'A'}})", "item 1 has no text"},
        {"last.ctrl.SortOrder = 'x'", "number"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.call);
        // pcall turns the script error into a returned text. If the call succeeded, e would be nil
        // and the text "nil" would match no message. Only a part is compared, so anything around
        // the message does not matter.
        auto out = Run(std::string("local ok, e = pcall(function() ") + k.call + " end) return tostring(e)");
        ASSERT_NE(out[0].AsString(), nullptr);
        EXPECT_NE(out[0].AsString()->find(k.message), std::string::npos) << *out[0].AsString();
    }
    auto* choice = c.GetControl<Engine::Dropdown>("Choice");
    // The first bad fill starts with a valid item 'A', so the whole list is checked before the old
    // options are replaced.
    ASSERT_EQ(choice->Options().size(), 1u); // a failed fill keeps the options
    EXPECT_EQ(choice->Options()[0].text, "Keep");
}

// The function bound below is a template argument and cannot capture anything, so it reaches its
// controller through this pointer, which must be set before the script runs.
UIController* clearing = nullptr;
void ClearController() {
    clearing->clear();
}

TEST_F(UIControllerTest, ClearReleasesFunctionsLoadersAndTheTable) {
    UIController& c = Clone("Window");
    c.OnInit(Window(), 1, 0);
    Calls();
    clearing = &c;
    // The calls must be nested and closed in this order. The unnamed module is the global scope,
    // so scripts see Probe.ClearController.
    Engine::LuaRegistrar r(lua->State());
    r.BeginModule("");
    r.BeginStaticLib("Probe");
    r.Function("ClearController", &Engine::LuaFunctionOf<&ClearController>);
    r.EndStaticLib();
    r.EndModule();
    Engine::Button& ok = ButtonOf(c, "Ok");
    SetGlobal("ok", &ok);
    SetGlobal("check", c.GetControl<Engine::Toggle>("Check"));
    // f1 and f2 are locals of this chunk, so once it has returned, only the controller's bindings
    // keep them alive. The weak table shows whether they still exist.
    Run(R"(
      weak = setmetatable({}, {__mode = "v"})
      local f1 = function(self) Probe.ClearController() calls[#calls + 1] = "cleared inside" end
      local f2 = function() end
      weak.click, weak.toggle = f1, f2
      last.ctrl:AddButtonOnClick(ok, f1, 0)
      last.ctrl:AddToggleOnValueChanged(check, f2))");
    auto loader = Quern::LoaderFactory::LoadObject("ui/child.prefab", Quern::LoaderMode::Sync);
    // Read before the controller gets the loader, so refs - 1 after clear means that the
    // controller gives back the reference taken by the load.
    const int refs = loader->RefCount;
    c.KeepImageLoader(*ok.GetGameObject().GetComponent<Engine::Image>(), loader);
    // Collects twice, because objects with finalisers can need a second pass, then tells for each
    // function whether it still exists.
    auto collect = [&] {
        Run("collectgarbage('collect'); collectgarbage('collect')");
        return *Run("return tostring(weak.click ~= nil) .. ',' .. tostring(weak.toggle ~= nil)")[0]
                    .AsString();
    };
    EXPECT_EQ(collect(), "true,true"); // the controller holds them

    // Cleared from inside the click: the running function is released once its call returns.
    ok.Press();
    EXPECT_EQ(Calls(), "cleared inside");
    EXPECT_FALSE(c.isAlive);
    // f1 was running when it was released. It could finish its call, and nothing holds it
    // afterwards.
    EXPECT_EQ(collect(), "false,false");
    EXPECT_EQ(ok.onClick.GetListenerCount(), 0);
    EXPECT_EQ(c.GetControl<Engine::Toggle>("Check")->onValueChanged.GetListenerCount(), 0);
    EXPECT_EQ(loader->RefCount, refs - 1);
    EXPECT_FALSE(c.CallLuaFunc("OnInitEnd"));
    c.clear(); // again: nothing more is released
    EXPECT_EQ(loader->RefCount, refs - 1);
    Quern::LoaderFactory::ReleaseLoader(loader, true);
}

TEST_F(UIControllerTest, ClearLeavesListenersOfDerivedControlTypes) {
    struct FancyButton : Engine::Button {};
    UIController& c = Clone("Window");
    c.OnInit(Window(), 1, 0);
    auto& fancy = c.GetControl<Engine::Toggle>("Check")->GetGameObject().AddComponent<FancyButton>();
    // The cast makes the script see a plain Button, which is the type that AddButtonOnClick
    // accepts.
    SetGlobal("fancy", static_cast<Engine::Button*>(&fancy));
    Run("last.ctrl:AddButtonOnClick(fancy, function() end, 0)");
    c.clear();
    // The object's real type is FancyButton, and clear leaves the listener on it, unlike on a
    // plain Button.
    EXPECT_EQ(fancy.onClick.GetListenerCount(), 1);
}

TEST_F(UIControllerTest, BridgeMakesOneEventSystemThatSurvivesSceneLoads) {
    Quern::UI::UIToLuaBridge first;
    first.InitBridge();
    Quern::UI::UIToLuaBridge second;
    // A second bridge takes over the existing event system and makes no other, so both references
    // are equal.
    second.InitBridge();
    ASSERT_TRUE(first.EventSystem);
    EXPECT_EQ(first.EventSystem.Get(), second.EventSystem.Get());
    EXPECT_EQ(first.EventSystem->GetGameObject().Name(), "QEventSystem");
    Engine::SceneManager::CreateScene("Next", Engine::LoadSceneMode::Single);
    // Destruction is completed by a frame, so only after one does a live reference prove that the
    // object survived the scene change.
    Frames(1);
    EXPECT_TRUE(first.EventSystem);
    EXPECT_EQ(GameObject::Find("QEventSystem"), &first.EventSystem->GetGameObject());

    GameObject& go = GameObject::Create("Plain");
    UIController* made = first.CreateUIController(go, "Plain");
    EXPECT_EQ(go.GetComponent<UIController>(), made);
}

} // namespace

namespace {

class UIControllerWindowTest : public UIControllerTest {
protected:
    void SetUp() override {
        UIControllerTest::SetUp();
        // Scripts open windows through this shared instance, so each test gets a new manager
        // without windows from the test before.
        Quern::UI::UIModule::Instance = std::make_shared<Quern::UI::UIModule>();
    }
};

// A script opens a window through the window manager, binds its button when initialised and destroys
// the window from inside the click.
TEST_F(UIControllerWindowTest, ScriptWindowClickedThroughTheEventSystemDestroysItself) {
    // OnCtorEnd runs before OnInitEnd and stores self.ctrl, which the replaced OnInitEnd needs for
    // the binding. The original is called first, so its entry is still recorded. The click
    // function is kept only in the weak table and by the binding.
    Run(R"(
      weak = setmetatable({}, {__mode = "v"})
      local t = MakeWindow("main")
      local onInit = t.OnInitEnd
      t.OnInitEnd = function(self)
        onInit(self)
        local f = function(self, btn)
          calls[#calls + 1] = "click"
          self.ctrl:DestroySelf()
        end
        weak.f = f
        self.ctrl:AddButtonOnClick(self.ctrl:GetControl(2, "Ok"), f, 1)
      end
      uid = Quern.UI.UIModule.CreateUIWindow("Window", t, true, 5))");
    EXPECT_EQ(Calls(), "OnCtorEnd:1:true,OnInitEnd");
    // This test sets up no bridge of its own, so the event system was made on the way to opening
    // the window.
    auto* es = Engine::EventSystem::Current();
    ASSERT_NE(es, nullptr);
    EXPECT_EQ(es->GetGameObject().Name(), "QEventSystem");
    Quern::UI::UIState* ui = Quern::UI::UIModule::Instance->GetUI(1);
    ASSERT_NE(ui, nullptr);
    // A checked reference, since the window destroys itself during the test and a plain pointer
    // could not show that.
    Engine::Ref<UIController> controller = ui->Controller;
    ASSERT_TRUE(controller);
    Engine::Button* ok = controller->GetControl<Engine::Button>("Ok");
    ASSERT_NE(ok, nullptr);
    // Where the button is drawn, through whatever camera the manager gave the window's canvas.
    const auto hits = [&](Engine::Vector2 at) {
        for (const auto& hit : es->RaycastAll(at)) {
            if (hit.gameObject.Get() == &ok->GetGameObject()) {
                return true;
            }
        }
        return false;
    };
    // The new window gets one frame to settle before its position on the screen is read.
    Engine::PlayerLoop::RunFrame();
    Engine::Canvas& canvas = ok->GetGameObject().GetComponentInParent<Engine::Canvas>()->RootCanvas();
    // An overlay canvas is drawn without a camera, so the conversion gets null in that case.
    const Engine::Camera* camera =
        canvas.renderMode == Engine::RenderMode::ScreenSpaceOverlay ? nullptr : canvas.worldCamera.Get();
    const Engine::Vector2 centre =
        Engine::RectTransformUtility::WorldToScreenPoint(camera, ok->GetTransform().Position());
    ASSERT_TRUE(hits(centre)) << centre.x << "," << centre.y;

    Click(centre);
    EXPECT_EQ(Calls(), "click");
    // The manager forgets the window during the click, while the controller object itself is gone
    // after a further frame. From then on ok and canvas must not be used.
    EXPECT_EQ(Quern::UI::UIModule::Instance->GetUI(1), nullptr);
    Frames(1);
    EXPECT_FALSE(controller);
    Run("collectgarbage('collect'); collectgarbage('collect')");
    // The function that destroyed its own window was released with the binding.
    EXPECT_EQ(*Run("return tostring(weak.f)")[0].AsString(), "nil");
}

} // namespace
