#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaTable.h"
#include "kits/touch/Gesture.h"

#include <memory>

class Joystick;

namespace BrixFramework {

// The bridge between the gesture library and the scripts' touch manager table: forwards eight gesture
// events to the table's functions and decides what a finger is for. A drag starting in the left third of
// the lower half places the floating joystick under the finger; any other drag orbits the camera through
// the camera manager; a pinch takes the camera for zooming. A finger holds at most one role, and only
// touch-ups of fingers without a role reach the scripts, while no joystick finger exists.
class TouchDelegate {
public:
    using GesturePtr = TouchKit::Gesture::GesturePtr;
    using TouchUpHandler = TouchKit::Gesture::Gesture::TouchUpHandler;

    explicit TouchDelegate(Engine::LuaTable table) : TouchManager(std::move(table)) {}

    // The process's bridge: created on the first call, later calls swap its table; the table's functions
    // are read again either way.
    static std::shared_ptr<TouchDelegate> GetInstance(Engine::LuaTable table);
    static const std::shared_ptr<TouchDelegate>& Instance() { return _Instance; }
    // Forgets the bridge and its subscriptions.
    static void Reset();

    void UpdateLuaFunction();
    // Sets the library's enable flag; the first enabling subscribes the handlers.
    void SetEnable(bool isEnable);
    // Removes the handlers for good: a later SetEnable(true) subscribes nothing again.
    void unregistEvent();

    void OnCheckDragOpera(const GesturePtr& gesture);
    void OnPinchRaise(const GesturePtr& gesture);
    void MoveTowardsDest(const GesturePtr& gesture);
    // Raises a touch-up for the joystick finger, when there is one.
    static void ForceReleaseJoystick();

    // opFlag < 0 removes, otherwise adds.
    static void DelegateTouchUpEvent(const TouchUpHandler& handler, int opFlag);
    // opFlag < 0 clears, otherwise replaces the handler run after the scripts' "OnTouchUp".
    static void DelegateRefineTouchUpEvent(const TouchUpHandler& handler, int opFlag);

    float GetLastTouchTime() const;
    float GetTimeSinceLastTouch() const;

    int JoystickFinger() const { return _JoystickFinger; }
    int CameraRotateFinger() const { return _CameraRotateFinger; }
    int PinchingTouch() const { return mPinchingTouch; }
    bool IsRegistered() const { return isRegist; }
    Engine::Vector2 DestPos() const { return destPos; }

    static Joystick* JoystickControl() { return joystickControl.Get(); }
    static void SetJoystickControl(Joystick* control) { joystickControl = control; }

    Engine::LuaTable TouchManager;

private:
    void registEvent();
    // Adds or removes the eight gesture handlers.
    void subscribe(bool add);
    void unsubscribeAll();
    void Call(const Engine::LuaFunction& fn, const GesturePtr& gesture) const;
    // The joystick control when it exists and has a root canvas; null otherwise.
    static Joystick* JoystickOnCanvas();

    void TouchSolution_On_TouchDown(const GesturePtr& gesture);
    void TouchSolution_On_TouchUp(const GesturePtr& gesture);
    void TouchSolution_On_SimpleTap(const GesturePtr& gesture);
    void TouchSolution_On_PinchIn(const GesturePtr& gesture);
    void TouchSolution_On_PinchOut(const GesturePtr& gesture);
    void TouchSolution_On_Swipe(const GesturePtr& gesture);
    void TouchSolution_On_Drag_Start(const GesturePtr& gesture);
    void TouchSolution_On_LongTap(const GesturePtr& gesture);

    static inline std::shared_ptr<TouchDelegate> _Instance;
    static inline Engine::Ref<Joystick> joystickControl;

    Engine::LuaFunction _SimpleTapFunc;
    Engine::LuaFunction _LongTapFunc;
    Engine::LuaFunction _TouchDownFunc;
    Engine::LuaFunction _PinchInFunc;
    Engine::LuaFunction _PinchOutFunc;
    Engine::LuaFunction _SwipeFunc;
    Engine::LuaFunction _DragStartFunc;
    Engine::LuaFunction _TouchUpFunc;
    int _JoystickFinger = -1;
    int _CameraRotateFinger = -1;
    int mPinchingTouch = 0;
    bool isRegist = false;
    // Whether MoveTowardsDest is subscribed to the touch-held event.
    bool following = false;
    Engine::Vector2 destPos;
    TouchUpHandler refineTouchUpFunc;
};

} // namespace BrixFramework
