/*
 * Turns gesture events into finger roles and script calls. GetInstance caches the table's
 * functions, SetEnable subscribes the handlers, and each event then passes through its
 * TouchSolution method to Call. OnCheckDragOpera is not among the subscribed handlers, so a drag
 * gets a role only when something calls it, for example a script through the binding. The roles
 * live in _JoystickFinger and _CameraRotateFinger, where -1 means none, and in mPinchingTouch,
 * where 0 means no pinch; TouchSolution_On_TouchUp gives them back.
 */
#include "camera/touch/TouchDelegate.h"

#include "camera/BrixCameraManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/canvas/RectTransform.h"
#include "kits/touch/Joystick.h"
#include "kits/touch/TouchGestures.h"

#include <algorithm>

namespace BrixFramework {

using TouchKit::Gesture::GestureHandler;
using TouchKit::Gesture::TouchGestures;

// The library's long-tap time once the handlers are subscribed.
constexpr float kLongTapTime = 0.5f;

std::shared_ptr<TouchDelegate> TouchDelegate::GetInstance(Engine::LuaTable table) {
    if (!_Instance) {
        _Instance = std::make_shared<TouchDelegate>(std::move(table));
    } else {
        // Swapping the table keeps the object, so its subscriptions and current finger roles carry
        // over to the new scripts.
        _Instance->TouchManager = std::move(table);
    }
    _Instance->UpdateLuaFunction();
    return _Instance;
}

void TouchDelegate::Reset() {
    if (_Instance) {
        // The handlers are built on the raw this pointer, so they must go before the reference is
        // dropped. A shared_ptr held elsewhere can still keep the object itself alive.
        _Instance->unsubscribeAll();
    }
    _Instance.reset();
    joystickControl = nullptr;
}

void TouchDelegate::UpdateLuaFunction() {
    const auto read = [this](const char* name) {
        // A name the table lacks becomes an empty LuaFunction, and Call tests IsAlive before using
        // it, so scripts may define just the events they need.
        return TouchManager.Get<Engine::LuaFunction>(name).value_or(Engine::LuaFunction());
    };
    _SimpleTapFunc = read("OnSimpleTap");
    _LongTapFunc = read("OnLongTap");
    // The keys must match the table's spelling exactly; this is the only one with an underscore.
    _TouchDownFunc = read("On_TouchStart");
    _PinchInFunc = read("OnPinchIn");
    _PinchOutFunc = read("OnPinchOut");
    _SwipeFunc = read("OnSwipe");
    _DragStartFunc = read("OnDragStart");
    _TouchUpFunc = read("OnTouchUp");
}

void TouchDelegate::SetEnable(bool isEnable) {
    TouchGestures::SetEnabled(isEnable);
    // Disabling leaves the handlers subscribed and isRegist true, so switching off and on again
    // does not add a second set that would deliver each event twice.
    if (isEnable && !isRegist) {
        registEvent();
        isRegist = true;
    }
}

void TouchDelegate::registEvent() {
    subscribe(true);
    TouchGestures::SetLongTapTime(kLongTapTime);
}

void TouchDelegate::unregistEvent() {
    subscribe(false);
}

void TouchDelegate::subscribe(bool add) {
    using Handler = void (TouchDelegate::*)(const GesturePtr&);
    // One table serves both adding and removing, so the two cannot drift apart; a new gesture
    // needs just one row here.
    const std::pair<TouchKit::Gesture::GestureEvent& (*)(), Handler> handlers[] = {
        {&TouchGestures::TouchStart, &TouchDelegate::TouchSolution_On_TouchDown},
        {&TouchGestures::TouchUp, &TouchDelegate::TouchSolution_On_TouchUp},
        {&TouchGestures::SimpleTap, &TouchDelegate::TouchSolution_On_SimpleTap},
        {&TouchGestures::PinchIn, &TouchDelegate::TouchSolution_On_PinchIn},
        {&TouchGestures::PinchOut, &TouchDelegate::TouchSolution_On_PinchOut},
        {&TouchGestures::Swipe, &TouchDelegate::TouchSolution_On_Swipe},
        {&TouchGestures::DragStart, &TouchDelegate::TouchSolution_On_Drag_Start},
        {&TouchGestures::LongTapStart, &TouchDelegate::TouchSolution_On_LongTap},
    };
    for (const auto& [event, handler] : handlers) {
        if (add) {
            event().Add(GestureHandler(this, handler));
        } else {
            // The handler is built afresh for removal, so finding the subscribed one relies on
            // matching by object and method.
            event().Remove(GestureHandler(this, handler));
        }
    }
}

void TouchDelegate::unsubscribeAll() {
    if (isRegist) {
        unregistEvent();
    }
    // MoveTowardsDest is outside the table in subscribe, being added per joystick drag, so it
    // needs its own removal.
    if (following) {
        TouchGestures::TouchDown().Remove(GestureHandler(this, &TouchDelegate::MoveTowardsDest));
        following = false;
    }
}

void TouchDelegate::Call(const Engine::LuaFunction& fn, const GesturePtr& gesture) const {
    if (fn.IsAlive()) {
        fn.Call(gesture);
    }
}

Joystick* TouchDelegate::JoystickOnCanvas() {
    Joystick* stick = joystickControl.Get();
    return stick != nullptr && stick->RootCanvas() != nullptr ? stick : nullptr;
}

void TouchDelegate::OnCheckDragOpera(const GesturePtr& gesture) {
    // While a pinch is counted, its fingers must not also start a joystick or camera drag.
    if (mPinchingTouch > 0) {
        return;
    }
    const Engine::Vector2 pos = gesture->position;
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // Multiplying avoids a division: on a 1920 x 1080 screen the joystick zone is x below 640 and
    // y below 540. A drag at exactly x = 640 gives 1920 < 1920, which is false, and goes to the
    // camera.
    if (pos.x * 3 < width && pos.y * 2 < height) {
        // A second drag in the zone is dropped while the joystick is held, and does not fall
        // through to the camera. With no touches down, a recorded finger is out of date and may be
        // replaced.
        if (Engine::Input::TouchCount() > 0 && _JoystickFinger >= 0) {
            return;
        }
        // Holds the screen position first and is overwritten with the canvas position if the
        // conversion below succeeds. Without a usable joystick the method ends here and the finger
        // gets no role.
        destPos = pos;
        Joystick* stick = JoystickOnCanvas();
        if (stick == nullptr) {
            return;
        }
        stick->SetVisible(true);
        if (auto local = stick->ScreenToCanvasPoint(pos)) {
            destPos = *local;
            stick->Rect().SetAnchoredPosition(destPos);
        }
        stick->Recenter();
        // Subscribed once, however many joystick drags are accepted.
        if (!following) {
            TouchGestures::TouchDown().Add(GestureHandler(this, &TouchDelegate::MoveTowardsDest));
            following = true;
        }
        // MoveTowardsDest compares with this index, so only the finger that placed the joystick
        // can drag it along.
        _JoystickFinger = gesture->fingerIndex;
        return;
    }
    _CameraRotateFinger = gesture->fingerIndex;
    BrixCameraManager::RegEvent(gesture->fingerIndex);
}

void TouchDelegate::MoveTowardsDest(const GesturePtr& gesture) {
    Joystick* stick = JoystickOnCanvas();
    // The event arrives for other held fingers too, so they are filtered out here.
    if (gesture->fingerIndex != _JoystickFinger || stick == nullptr) {
        return;
    }
    if (auto local = stick->ScreenToCanvasPoint(gesture->position)) {
        destPos = *local;
    }
    Engine::RectTransform& rect = stick->Rect();
    const Engine::Vector2 anchored = rect.AnchoredPosition();
    // Inside the radius the joystick stays where it is; it starts to follow once the finger is at
    // least that far from its anchored position.
    if ((destPos - anchored).Magnitude() < stick->radius) {
        return;
    }
    // Each axis is capped at 0 after the distance test, so a target of (30, -200) becomes (0,
    // -200).
    destPos.x = std::min(destPos.x, 0.0f);
    destPos.y = std::min(destPos.y, 0.0f);
    // Covers a share of the remaining distance each frame, so the motion slows as it closes in.
    // With a frame time of 0.02 s the share is 7 * 0.02 = 0.14, and a gap of 100 shrinks to 86.
    rect.SetAnchoredPosition(anchored + (destPos - anchored) * 7 * Engine::Time::DeltaTime());
    stick->Recenter();
}

void TouchDelegate::OnPinchRaise(const GesturePtr& gesture) {
    // The joystick has priority: while it is held, a pinch takes no role, though the pinch
    // handlers still call the scripts.
    if (_JoystickFinger != -1) {
        return;
    }
    // Pinch events repeat, so the camera is registered only on the first. A finger already
    // rotating it is released before that, since its later touch-up must count towards the pinch
    // instead.
    if (mPinchingTouch <= 0) {
        if (_CameraRotateFinger != -1) {
            _CameraRotateFinger = -1;
            BrixCameraManager::UnRegEvent();
        }
        BrixCameraManager::RegEvent(-1);
    }
    // Refreshed on each pinch event and counted down by touch-ups: from 2, the first lift leaves 1
    // and the second reaches 0 and unregisters the camera.
    mPinchingTouch = gesture->touchCount;
}

void TouchDelegate::ForceReleaseJoystick() {
    if (!_Instance || _Instance->_JoystickFinger == -1) {
        return;
    }
    // The made-up gesture carries just the finger index, the field TouchSolution_On_TouchUp needs
    // to pick the joystick branch, so a forced release takes the same path as a real one.
    auto gesture = std::make_shared<TouchKit::Gesture::Gesture>();
    gesture->fingerIndex = _Instance->_JoystickFinger;
    TouchGestures::RaiseTouchUp(gesture);
}

void TouchDelegate::DelegateTouchUpEvent(const TouchUpHandler& handler, int opFlag) {
    if (opFlag < 0) {
        // These handlers sit directly on the library's event, so unlike the scripts' OnTouchUp
        // they are not filtered by finger role.
        TouchGestures::TouchUp().Remove(GestureHandler(handler));
    } else {
        TouchGestures::TouchUp().Add(GestureHandler(handler));
    }
}

void TouchDelegate::DelegateRefineTouchUpEvent(const TouchUpHandler& handler, int opFlag) {
    if (!_Instance) {
        return;
    }
    _Instance->refineTouchUpFunc = opFlag < 0 ? TouchUpHandler() : handler;
}

float TouchDelegate::GetLastTouchTime() const {
    return TouchGestures::LastTouchTime();
}

float TouchDelegate::GetTimeSinceLastTouch() const {
    return Engine::Time::TimeSinceStart() - TouchGestures::LastTouchTime();
}

void TouchDelegate::TouchSolution_On_TouchUp(const GesturePtr& gesture) {
    const int f = gesture->fingerIndex;
    // The order of the branches matters: the joystick and camera fingers are matched by index
    // first, and during a pinch any other finger counts as one of the pinch's. What remains is
    // reported to the scripts.
    if (_JoystickFinger != -1 && f == _JoystickFinger) {
        if (Joystick* stick = joystickControl.Get(); stick != nullptr && stick->IsVisible()) {
            stick->SetVisible(false);
        }
        if (following) {
            TouchGestures::TouchDown().Remove(GestureHandler(this, &TouchDelegate::MoveTowardsDest));
            following = false;
        }
        _JoystickFinger = -1;
    } else if (_CameraRotateFinger != -1 && f == _CameraRotateFinger) {
        BrixCameraManager::UnRegEvent();
        _CameraRotateFinger = -1;
    } else if (mPinchingTouch > 0) {
        if (--mPinchingTouch == 0) {
            BrixCameraManager::UnRegEvent();
        }
    } else if (_JoystickFinger == -1 && _TouchUpFunc.IsAlive()) {
        Call(_TouchUpFunc, gesture);
        // Reached only when the scripts have a live OnTouchUp. The field is read after that call,
        // so a handler set by the script during it already applies.
        if (refineTouchUpFunc) {
            // The copy keeps the running handler alive if it replaces or clears refineTouchUpFunc
            // itself.
            const TouchUpHandler refine = refineTouchUpFunc;
            refine(gesture);
        }
    }
}

void TouchDelegate::TouchSolution_On_TouchDown(const GesturePtr& gesture) {
    Call(_TouchDownFunc, gesture);
}
void TouchDelegate::TouchSolution_On_SimpleTap(const GesturePtr& gesture) {
    Call(_SimpleTapFunc, gesture);
}
void TouchDelegate::TouchSolution_On_PinchIn(const GesturePtr& gesture) {
    // Roles are settled before the script function runs, so it sees the camera already switched to
    // the pinch.
    OnPinchRaise(gesture);
    Call(_PinchInFunc, gesture);
}
void TouchDelegate::TouchSolution_On_PinchOut(const GesturePtr& gesture) {
    OnPinchRaise(gesture);
    Call(_PinchOutFunc, gesture);
}
void TouchDelegate::TouchSolution_On_Swipe(const GesturePtr& gesture) {
    Call(_SwipeFunc, gesture);
}
void TouchDelegate::TouchSolution_On_Drag_Start(const GesturePtr& gesture) {
    Call(_DragStartFunc, gesture);
}
void TouchDelegate::TouchSolution_On_LongTap(const GesturePtr& gesture) {
    Call(_LongTapFunc, gesture);
}

} // namespace BrixFramework
