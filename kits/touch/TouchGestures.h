#pragma once

#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "kits/touch/GestureEvent.h"

#include <vector>

namespace TouchKit::Gesture {

// The gesture library: recognises gestures from the engine's touches once a frame, right after the input
// is read, and raises its events with a fresh record each. Per frame: for each finger on the screen, in
// the engine's touch order, the last-touch time is set, then the finger's events (touch start; or held,
// drag start with swipe start, drag with the continuous swipe, long-tap start; and on the lift drag end,
// the swipe, the simple tap, touch up); then the two-finger pinch.
//
// Rules and thresholds:
// - A finger that has moved kSwipeThreshold pixels or more from where it went down drags: drag start and
//   swipe start once, then drag on every frame it moves, drag end when it lifts. Its swipe is raised on
//   every moving frame while the continuous-swipe option is on, otherwise once when it lifts.
// - A finger that has not moved that far is a tap: a long-tap start once it has been down for the long-tap
//   time (kDefaultLongTapTime unless set, unscaled seconds); a simple tap when it lifts before that. A long
//   tap, a cancelled touch or a pinch finger gives no simple tap.
// - Two fingers down (the first two in touch order) pinch once their distance has changed by
//   kPinchThreshold pixels or more since the second went down; from then on every frame the distance
//   changes raises pinch out (apart) or pinch in (closer) with finger index -1 and the change as a
//   positive deltaPinch. Pinch fingers still drag and swipe.
// - No gesture is held back over UI objects; the cameras are recorded for callers, not used for picking.
// - While disabled nothing is recognised, and fingers down at that time are forgotten.
class TouchGestures {
public:
    static constexpr float kSwipeThreshold = 10;
    static constexpr float kPinchThreshold = 5;
    static constexpr float kDefaultLongTapTime = 1;

    // The events; reaching one schedules the library.
    static GestureEvent& TouchStart();
    // Every frame after the first for each finger that stays down.
    static GestureEvent& TouchDown();
    static GestureEvent& TouchUp();
    static GestureEvent& SimpleTap();
    static GestureEvent& LongTapStart();
    static GestureEvent& DragStart();
    static GestureEvent& Drag();
    static GestureEvent& DragEnd();
    static GestureEvent& SwipeStart();
    static GestureEvent& Swipe();
    static GestureEvent& PinchIn();
    static GestureEvent& PinchOut();

    static bool IsEnabled();
    static void SetEnabled(bool value);
    static float LongTapTime();
    static void SetLongTapTime(float seconds);
    // One shared option: the last caller's setting holds.
    static bool AlwaysSendSwipe();
    static void SetAlwaysSendSwipe(bool value);

    struct PickCamera {
        Engine::Ref<Engine::Camera> camera;
        bool guiCamera = false;
    };
    // Adds a camera once; adding it again updates its flag.
    static void AddCamera(Engine::Camera* camera, bool guiCamera);
    static void RemoveCamera(Engine::Camera* camera);
    static const std::vector<PickCamera>& Cameras();

    // Game time of the last frame a finger was on the screen; 0 until then.
    static float LastTouchTime();

    // Raises touch up with a record made by the caller, for a finger that should count as lifted.
    static void RaiseTouchUp(const GesturePtr& gesture);

    // Handlers, options and fingers back to the start.
    static void Reset();

private:
    static GestureEvent& Scheduled(GestureEvent& event);
    static void Step();
    static void StepFinger(const Engine::Touch& touch);
    static void StepPinch();
};

} // namespace TouchKit::Gesture
