/*
 * Checks how drags, pinches and touch-ups are shared out between the joystick, the orbit camera
 * and a script table. Touch injects a raw touch and runs a frame, so gesture recognition takes
 * part; At builds a gesture that a test hands straight to a bridge method or raises as a touch-up.
 * The place where a drag starts picks its role, and the touch-up of that finger ends it. Roles
 * live in the one bridge instance, so a test has to release a finger before it can expect a fresh
 * start. Script handlers append to the list `calls`, which the tests compare as one string, order
 * included.
 */
#include "touch/TouchDelegate.h"

#include "camera/CameraFixture.h"
#include "camera/FreeForm.h"
#include "camera/TargetControllerNode.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "kits/touch/Joystick.h"
#include "kits/touch/TouchGestures.h"
#include "support/BoundLuaState.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using BrixFramework::TouchDelegate;
using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector2;
using TouchKit::Gesture::Gesture;
using TouchKit::Gesture::GesturePtr;
using TouchKit::Gesture::TouchGestures;

// The scripts' touch manager in a real script state, logging its calls; an active orbit node; a floating
// joystick of radius 100 on an overlay canvas over a 1200 x 720 screen (canvas centre (600, 360)).
class TouchDelegateTest : public CameraFixture {
protected:
    // The order matters: the resolution comes before the canvas is laid out, and the joystick
    // exists before the script assigns it to the bridge.
    void SetUp() override {
        CameraFixture::SetUp();
        Engine::Screen::SetResolution(1200, 720);
        Manager::Init("Cameras/Rig.prefab");
        const int key = Manager::AddControllerNode("Cameras/Orbit.prefab", NodeType::TargetController);
        orbit = static_cast<BrixFramework::TargetControllerNode*>(Manager::GetNode(key))->Orbit();
        Manager::SwitchToNode(0, key);
        Engine::GameObject& canvasGo = Engine::GameObject::Create("Canvas");
        canvasGo.AddComponent<Engine::Canvas>();
        Engine::Canvas::ForceUpdateCanvases();
        Engine::GameObject& stickGo = Engine::GameObject::Create("Joystick");
        stick = &stickGo.AddComponent<Joystick>();
        stickGo.GetTransform().SetParent(&canvasGo.GetTransform(), false);
        stick->SetVisible(false);
        lua.emplace();
        lua->SetGlobal<TouchControl>("joystick", stick);
        // `log` builds handlers that write their name and the finger, such as "tap2". OnSwipe is a
        // number, so the bridge has to accept a table entry that cannot be called. OnDragStart
        // looks `bridge` up when it runs, which is why it may be defined before `bridge` is
        // assigned; it passes the drag back, and this is how injected drags get a role.
        lua->Lua(R"(
            calls = {}
            local function log(name)
                return function(g) calls[#calls + 1] = name .. g.fingerIndex end
            end
            tm = {OnSimpleTap = log('tap'), OnLongTap = log('long'), On_TouchStart = log('start'),
                  OnPinchIn = log('in'), OnPinchOut = log('out'), OnSwipe = 5, OnTouchUp = log('up')}
            tm.OnDragStart = function(g) calls[#calls + 1] = 'drag' .. g.fingerIndex; bridge:OnCheckDragOpera(g) end
            bridge = BrixFramework.TouchDelegate.GetInstance(tm)
            BrixFramework.TouchDelegate.joystickControl = joystick
            bridge:SetEnable(true)
        )");
    }
    void TearDown() override {
        // Reverse order of SetUp: the script state, whose globals refer to scene objects, goes
        // before the camera fixture.
        lua.reset();
        CameraFixture::TearDown();
    }

    // Needs the instance that the script in SetUp creates; the pointer is not checked.
    TouchDelegate& Bridge() const { return *TouchDelegate::Instance(); }
    // One frame per event, so Began and the phase after it are never handed over in the same
    // frame.
    void Touch(int finger, float x, float y, TouchPhase phase) {
        Input::InjectTouch(finger, {x, y}, phase);
        Frames(1);
    }
    // Positions are screen pixels. The pinches below use finger -1 and a count of 2, as a pinch
    // belongs to no single finger.
    static GesturePtr At(int finger, float x, float y, int count = 1) {
        auto g = std::make_shared<Gesture>();
        g->fingerIndex = finger;
        g->touchCount = count;
        g->position = {x, y};
        return g;
    }
    // Whether the orbit camera has taken the gestures (its pinch handler beside the bridge's).
    static bool OrbitRegistered() { return TouchGestures::PinchIn().Count() == 2; }

    // Plain pointers into the scene, valid from SetUp to TearDown; the fixture does not own them.
    Varlow::FreeForm* orbit = nullptr;
    Joystick* stick = nullptr;
    std::optional<BoundLuaState> lua;
};

// The limits are 1200 / 3 = 400 and 720 / 2 = 360, and both are exclusive: (399, 359) is inside,
// while x = 400 or y = 360 alone is enough to make the drag a camera drag.
TEST_F(TouchDelegateTest, TheJoystickZoneEndsAtAThirdOfTheWidthAndHalfTheHeight) {
    struct Case {
        float x, y;
        bool joystick;
    };
    for (const Case c :
         {Case{399, 359, true}, Case{0, 0, true}, Case{400, 359, false}, Case{399, 360, false}}) {
        Bridge().OnCheckDragOpera(At(4, c.x, c.y));
        EXPECT_EQ(Bridge().JoystickFinger(), c.joystick ? 4 : -1) << c.x << "," << c.y;
        EXPECT_EQ(Bridge().CameraRotateFinger(), c.joystick ? -1 : 4) << c.x << "," << c.y;
        EXPECT_EQ(stick->IsVisible(), c.joystick);
        EXPECT_EQ(OrbitRegistered(), !c.joystick);
        // Ends the role, so the next case starts with neither finger set.
        TouchGestures::RaiseTouchUp(At(4, c.x, c.y));
        EXPECT_EQ(Bridge().JoystickFinger(), -1);
        EXPECT_EQ(Bridge().CameraRotateFinger(), -1);
        EXPECT_FALSE(stick->IsVisible());
        EXPECT_FALSE(OrbitRegistered());
    }
    EXPECT_EQ(lua->Calls(), ""); // role touch-ups never reach the scripts
}

TEST_F(TouchDelegateTest, OnlyTouchUpsOfFingersWithoutARoleReachTheScripts) {
    lua->Lua(R"(BrixFramework.TouchDelegate.DelegateRefineTouchUpEvent(
        TouchKit.Gesture.Gesture.TouchUpHandler(function(g) calls[#calls + 1] = 'refine' .. g.fingerIndex end), 0))");
    // Finger 0 moves 30 pixels inside the joystick zone, which is enough to be recognised as a
    // drag.
    Touch(0, 100, 100, TouchPhase::Began);
    Touch(0, 130, 100, TouchPhase::Moved); // a joystick drag
    Touch(1, 900, 500, TouchPhase::Began);
    Touch(1, 950, 500, TouchPhase::Moved); // an orbit drag, and two fingers apart: a pinch, not counted
    EXPECT_EQ(Bridge().JoystickFinger(), 0);
    EXPECT_EQ(Bridge().CameraRotateFinger(), 1);
    EXPECT_EQ(Bridge().PinchingTouch(), 0);
    EXPECT_EQ(orbit->fingerIndex, 1);
    // The tap is logged as start2 and tap2, but no up2 follows.
    Touch(2, 600, 600, TouchPhase::Began);
    Touch(2, 600, 600, TouchPhase::Ended); // a tap, but the joystick finger holds back its touch-up
    Touch(1, 950, 500, TouchPhase::Ended);
    EXPECT_FALSE(OrbitRegistered());
    Touch(0, 130, 100, TouchPhase::Ended);
    EXPECT_FALSE(stick->IsVisible());
    // The follow handler was subscribed for the joystick drag and must go with it.
    EXPECT_EQ(TouchGestures::TouchDown().Count(), 0);
    // No finger has a role any more, so this touch-up is passed on, first to OnTouchUp and then to
    // the refine handler.
    Touch(3, 600, 600, TouchPhase::Began);
    Touch(3, 600, 600, TouchPhase::Ended);
    EXPECT_EQ(lua->Calls(), "start0,drag0,start1,drag1,out-1,start2,tap2,start3,tap3,up3,refine3");
    EXPECT_EQ(TouchGestures::LongTapTime(), 0.5f);
    // Touch runs a single frame, so the time recorded for the last touch is still the current
    // time.
    EXPECT_FLOAT_EQ(Bridge().GetLastTouchTime(), Engine::Time::TimeSinceStart());
}

// A pinch sets the count to 2 and each touch-up takes one off, whichever finger it names: finger 0
// never appeared before, yet its touch-up ends the pinch. The orbit camera stays registered until
// the count is 0.
TEST_F(TouchDelegateTest, APinchReleasesTheOrbitFingerAndEndsWithItsSecondTouchUp) {
    Bridge().OnCheckDragOpera(At(1, 900, 500));
    ASSERT_EQ(Bridge().CameraRotateFinger(), 1);
    Bridge().OnPinchRaise(At(-1, 0, 0, 2));
    EXPECT_EQ(Bridge().CameraRotateFinger(), -1);
    EXPECT_EQ(Bridge().PinchingTouch(), 2);
    EXPECT_TRUE(OrbitRegistered());
    EXPECT_EQ(orbit->fingerIndex, -1);          // the orbit camera takes the pinch
    Bridge().OnCheckDragOpera(At(2, 900, 500)); // no drag ownership while pinching
    EXPECT_EQ(Bridge().CameraRotateFinger(), -1);
    TouchGestures::RaiseTouchUp(At(1, 0, 0));
    EXPECT_EQ(Bridge().PinchingTouch(), 1);
    EXPECT_TRUE(OrbitRegistered());
    TouchGestures::RaiseTouchUp(At(0, 0, 0));
    EXPECT_EQ(Bridge().PinchingTouch(), 0);
    EXPECT_FALSE(OrbitRegistered());
    EXPECT_EQ(lua->Calls(), "");

    // While the joystick is held a pinch is not counted, so touch-ups wait for the joystick finger to go.
    Bridge().OnCheckDragOpera(At(5, 100, 100));
    // Finger 5 holds the joystick, so the count stays 0. The touch-up of 6 is held back, that of 5
    // ends the role, and 7 is the first to reach the scripts.
    Bridge().OnPinchRaise(At(-1, 0, 0, 2));
    EXPECT_EQ(Bridge().PinchingTouch(), 0);
    EXPECT_FALSE(OrbitRegistered());
    TouchGestures::RaiseTouchUp(At(6, 0, 0));
    TouchGestures::RaiseTouchUp(At(5, 0, 0));
    TouchGestures::RaiseTouchUp(At(7, 0, 0));
    EXPECT_EQ(lua->Calls(), "up7");
}

// Anchored positions count from the canvas centre, so a finger at (200, 200) puts the base at (200
// - 600, 200 - 360) = (-400, -160). Each call then moves the base by 7 * dt of the way to its
// destination.
TEST_F(TouchDelegateTest, TheJoystickBaseFollowsTheFingerBeyondOneRadiusUpToTheCentreLines) {
    // The steps scale with DeltaTime, so a frame has to pass first; with a dt of 0 the base would
    // never move.
    Frames(1);
    Bridge().OnCheckDragOpera(At(0, 200, 200));
    const Vector2 base{-400, -160};
    EXPECT_EQ(stick->Rect().AnchoredPosition(), base);
    EXPECT_EQ(stick->CenterScreenPosition(), (Vector2{200, 200}));
    const float dt = Engine::Time::DeltaTime();
    ASSERT_GT(dt, 0);

    Bridge().MoveTowardsDest(At(0, 290, 200)); // 0.9 radius: the base stays
    EXPECT_EQ(stick->Rect().AnchoredPosition(), base);
    Bridge().MoveTowardsDest(At(1, 400, 200)); // another finger
    EXPECT_EQ(stick->Rect().AnchoredPosition(), base);
    // The finger is at -300 on the canvas, 100 from the base. With a dt of 0.02, for example, the
    // step is 100 * 7 * 0.02 = 14, which gives -386.
    Bridge().MoveTowardsDest(At(0, 300, 200)); // one radius: it moves
    Vector2 moved = stick->Rect().AnchoredPosition();
    EXPECT_FLOAT_EQ(moved.x, -400 + 100 * 7 * dt);
    EXPECT_FLOAT_EQ(moved.y, -160);
    // On the canvas the finger is at (400, 240); both coordinates are cut to 0, so the base never
    // aims past the centre lines.
    Bridge().MoveTowardsDest(At(0, 1000, 600)); // right of and above the centre: pulled to (0, 0) only
    EXPECT_EQ(Bridge().DestPos(), Vector2::Zero());
    const Vector2 after = stick->Rect().AnchoredPosition();
    EXPECT_FLOAT_EQ(after.x, moved.x - moved.x * 7 * dt);
    EXPECT_FLOAT_EQ(after.y, moved.y - moved.y * 7 * dt);
    // The screen centre has to move along with the base, or later distances to the finger would be
    // measured from the old place.
    EXPECT_NEAR(stick->CenterScreenPosition().x, after.x + 600, 1e-3);
    EXPECT_NEAR(stick->CenterScreenPosition().y, after.y + 360, 1e-3);

    // Without a joystick control the zone gives no role.
    TouchGestures::RaiseTouchUp(At(0, 0, 0));
    lua->Lua("BrixFramework.TouchDelegate.joystickControl = nil");
    // The destination is still recorded, here as the plain screen position.
    Bridge().OnCheckDragOpera(At(3, 50, 60));
    EXPECT_EQ(Bridge().JoystickFinger(), -1);
    EXPECT_EQ(Bridge().DestPos(), (Vector2{50, 60}));
}

TEST_F(TouchDelegateTest, ForcedReleaseReachesEveryTouchUpSubscriberAndFollowIsSubscribedOnce) {
    // `up` stays a global because the same handler object is needed again to unsubscribe it; 1
    // adds it and -1 removes it.
    lua->Lua(
        R"(up = TouchKit.Gesture.Gesture.TouchUpHandler(function(g) calls[#calls + 1] = 'own' .. g.fingerIndex end)
                BrixFramework.TouchDelegate.DelegateTouchUpEvent(up, 1))");
    TouchDelegate::ForceReleaseJoystick(); // no joystick finger: nothing
    EXPECT_EQ(lua->Calls(), "");
    // No touch on the screen: a second joystick drag is accepted, but follows the finger once a frame.
    Bridge().OnCheckDragOpera(At(2, 100, 100));
    Bridge().OnCheckDragOpera(At(3, 150, 100));
    // The later finger takes the role over from finger 2.
    EXPECT_EQ(Bridge().JoystickFinger(), 3);
    EXPECT_EQ(TouchGestures::TouchDown().Count(), 1);
    TouchDelegate::ForceReleaseJoystick();
    EXPECT_EQ(Bridge().JoystickFinger(), -1);
    EXPECT_FALSE(stick->IsVisible());
    EXPECT_EQ(TouchGestures::TouchDown().Count(), 0);
    // The release is raised as a touch-up of finger 3. Direct subscribers get it, but OnTouchUp
    // does not, because the finger had a role.
    EXPECT_EQ(lua->Calls(), "own3");
    lua->Lua("BrixFramework.TouchDelegate.DelegateTouchUpEvent(up, -1)");
    TouchGestures::RaiseTouchUp(At(8, 0, 0));
    // Reading the calls also empties the list, so own3 does not show up again.
    EXPECT_EQ(lua->Calls(), "up8");
}

TEST_F(TouchDelegateTest, SubscriptionsTablesAndTheScriptSurface) {
    // Enabling again keeps one subscription; unsubscribing is for good.
    lua->Lua("bridge:SetEnable(false); bridge:SetEnable(true)");
    EXPECT_EQ(TouchGestures::TouchUp().Count(), 1);
    EXPECT_TRUE(TouchGestures::IsEnabled());
    // A table without "OnTouchUp" never runs the refine handler.
    EXPECT_EQ(lua->Lua(R"(
        local t = {On_TouchStart = function(g) calls[#calls + 1] = 'other' .. g.fingerIndex end}
        local same = BrixFramework.TouchDelegate.GetInstance(t)
        BrixFramework.TouchDelegate.DelegateRefineTouchUpEvent(
            TouchKit.Gesture.Gesture.TouchUpHandler(function(g) calls[#calls + 1] = 'refine' end), 0)
        local fresh = BrixFramework.TouchDelegate.New(tm)
        return tostring(rawequal(same.TouchManager, t)) .. ',' .. tostring(fresh.TouchManager == tm) .. ',' ..
               tostring(same:GetTimeSinceLastTouch() >= 0))"),
              "true,true,true");
    Touch(1, 600, 600, TouchPhase::Began);
    Touch(1, 600, 600, TouchPhase::Ended);
    // Only the new table hears the tap. The bridge made by New holds `tm` but was never enabled,
    // so no start1 or tap1 is logged.
    EXPECT_EQ(lua->Calls(), "other1");
    EXPECT_FLOAT_EQ(Bridge().GetTimeSinceLastTouch(),
                    Engine::Time::TimeSinceStart() - Bridge().GetLastTouchTime());
    lua->Lua("bridge:unregistEvent(); bridge:SetEnable(true)");
    EXPECT_EQ(TouchGestures::TouchUp().Count(), 0);
    // The flag still reads true with no subscription left, so it does not tell whether events
    // arrive.
    EXPECT_TRUE(Bridge().IsRegistered());
}

} // namespace
