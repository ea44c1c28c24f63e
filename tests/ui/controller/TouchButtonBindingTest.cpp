/*
 * Drives an on-screen touch button with injected mouse input and checks which script functions the
 * controller calls for press and release. SetUp puts a TouchButton on the window's Ok object and
 * hands it to scripts as tb, beside the controller as ctrl. Each test binds functions through
 * ctrl, moves the pointer, presses, and compares the recorded calls. Input takes effect only when
 * a frame runs, so the helpers inject and then run one.
 */
#include "UIControllerFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/widgets/Button.h"
#include "kits/touch/TouchButton.h"
#include "ui/UIToLuaBridge.h"
#include "ui/UITypeDef.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Quern::UI::UIController;

// An on-screen touch button on the window's middle button, pressed with the left mouse button.
class TouchButtonBindingTest : public UIControllerFixture {
protected:
    void SetUp() override {
        UIControllerFixture::SetUp();
        bridge.InitBridge();
        UIController& c = Clone("Window");
        c.OnInit(Window("w"), 1, 0);
        controller = &c;
        button = &c.GetControl<Engine::Button>("Ok")->GetGameObject().AddComponent<TouchButton>();
        SetGlobal("ctrl", &c);
        SetGlobal("tb", button);
        // Reading the calls also empties the list, so this drops what OnInit recorded.
        Calls();
    }

    static void MoveTo(Engine::Vector2 at) {
        Engine::Input::InjectMousePosition(at);
        Engine::PlayerLoop::RunFrame();
    }

    static void Down(bool down) {
        Engine::Input::InjectMouseButton(0, down);
        Engine::PlayerLoop::RunFrame();
    }

    // Presses and releases, then lets frames pass until `seconds` of game time have gone by since the press.
    static void Tap(float seconds) {
        // The press and the release take one frame each, and the loop then fills up the rest.
        // Tap(0) runs just those two frames.
        const float t0 = Engine::Time::TimeSinceStart();
        Down(true);
        Down(false);
        while (Engine::Time::TimeSinceStart() - t0 < seconds) {
            Engine::PlayerLoop::RunFrame();
        }
    }

    Quern::UI::UIToLuaBridge bridge;
    UIController* controller = nullptr;
    TouchButton* button = nullptr;
};

TEST_F(TouchButtonBindingTest, PressAndReleaseReachTheScriptWithTheCooldownOnPress) {
    Run(R"(
      ctrl:AddButtonOnDown(tb, function(self, b) Log('down', self, b == tb) end, 1.0)
      ctrl:AddButtonOnUp(tb, function(self, b) Log('up', self, b == tb) end))");
    MoveTo({640, 360});
    Down(true);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(Calls(), "down w true");
    Down(false);
    EXPECT_EQ(Calls(), "up w true");

    // A second press within the cooldown calls nothing on press; the release has no cooldown.
    Tap(1.0f);
    EXPECT_EQ(Calls(), "up w true");
    // The first accepted press was two frames and one second earlier, about 1.07 s, so the
    // cooldown of 1.0 has passed and the press is reported again.
    Tap(0.1f);
    EXPECT_EQ(Calls(), "down w true,up w true");

    // A press elsewhere reaches nothing.
    MoveTo({10, 10});
    Tap(2.0f);
    EXPECT_EQ(Calls(), "");
}

TEST_F(TouchButtonBindingTest, ClearOperationsAndClearRemoveTheListeners) {
    // A nil button or a nil function binds nothing, and clearing nil does nothing, so each event
    // ends up with one listener.
    Run(R"(
      ctrl:AddButtonOnDown(tb, function() Log('down') end, 0)
      ctrl:AddButtonOnUp(tb, function() Log('up') end)
      ctrl:AddButtonOnDown(nil, function() end, 0)
      ctrl:AddButtonOnUp(tb, nil)
      ctrl:ClearButtonOnDown(nil))");
    EXPECT_EQ(button->onDown.GetListenerCount(), 1);
    EXPECT_EQ(button->onUp.GetListenerCount(), 1);
    Run("ctrl:ClearButtonOnDown(tb)");
    MoveTo({640, 360});
    Tap(0);
    EXPECT_EQ(Calls(), "up");
    Run("ctrl:ClearButtonOnUp(tb)");
    Tap(0);
    EXPECT_EQ(Calls(), "");

    // The records stay after the Clear... calls: clear removes the listeners added again and releases
    // every function.
    Run(R"(
      weak = setmetatable({}, {__mode = 'v'})
      weak.down = function() Log('down') end
      weak.up = function() Log('up') end
      ctrl:AddButtonOnDown(tb, weak.down, 0)
      ctrl:AddButtonOnUp(tb, weak.up))");
    // This listener was not added through the controller, yet the count of 0 after clear shows
    // that it goes too.
    button->onUp.AddListener([] {});
    controller->clear();
    EXPECT_FALSE(controller->isAlive);
    EXPECT_EQ(button->onDown.GetListenerCount(), 0);
    EXPECT_EQ(button->onUp.GetListenerCount(), 0);
    Tap(0);
    EXPECT_EQ(Calls(), "");
    // The weak table does not keep its values alive, so "nil,nil" means that the controller has
    // let go of both functions.
    Run("collectgarbage() collectgarbage() result = tostring(weak.down) .. ',' .. tostring(weak.up)");
    EXPECT_EQ(*lua->State().DoString("return result")[0].AsString(), "nil,nil");
}

TEST_F(TouchButtonBindingTest, FoundByItsTypeCode) {
    EXPECT_EQ(Quern::UITypeDef::ControlType().at(24), &Engine::ComponentType::Of<TouchButton>());
    // Bell has a Button but no TouchButton, so code 24 gives nil there.
    Run(R"(result = tostring(ctrl:GetControl(24, 'Ok') == tb) .. ',' .. tostring(ctrl:GetControl(24, 'Bell'))
      .. ',' .. ctrl:CheckControl(24, 'Ok'))");
    EXPECT_EQ(*lua->State().DoString("return result")[0].AsString(), "true,nil,1");
}

} // namespace
