/*
 * Keeps a small state per finger between frames and turns each frame's touches into gesture
 * events. Reaching an event through its accessor puts Step into the player loop; Step passes each
 * touch to StepFinger and then runs StepPinch. The pinch step marks its fingers, and the finger
 * step reads that mark from the next frame on to withhold taps. The state lives in variables
 * shared by all callers, which Reset puts back to their defaults.
 */
#include "kits/touch/TouchGestures.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <map>

namespace TouchKit::Gesture {

using Engine::Input;
using Engine::Touch;
using Engine::TouchPhase;
using Engine::Vector2;

namespace {

// Registered again after a player loop reset, which drops every system.
int gestureSystem = 0;

// Kept from the first frame a finger is seen until it lifts. The flags only ever turn true, which
// is what limits drag start and long-tap start to one per touch.
struct Finger {
    Vector2 start;
    float startTime = 0;
    bool moved = false;
    bool longTapped = false;
    bool pinched = false;
};

// The pair being measured, by finger id, with -1 for none. `lastDistance` is the distance at the
// last raised event, or the starting one before that.
struct Pinch {
    int first = -1, second = -1;
    float startDistance = 0;
    float lastDistance = 0;
    bool running = false;
};

struct Events {
    GestureEvent touchStart, touchDown, touchUp, simpleTap, longTapStart, dragStart, drag, dragEnd,
        swipeStart, swipe, pinchIn, pinchOut;
};

Events events;
std::map<int, Finger> fingers;
Pinch pinch;
std::vector<TouchGestures::PickCamera> cameras;
bool enabled = true;
bool alwaysSendSwipe = false;
float longTapTime = TouchGestures::kDefaultLongTapTime;
float lastTouchTime = 0;

// Must be called while the finger's state still exists. A finger that went from (100, 100) to
// (130, 140) gets the swipe vector (30, 40) and the length 50.
Gesture Record(const Touch& touch, const Finger& finger) {
    Gesture g;
    g.fingerIndex = touch.fingerId;
    g.touchCount = Input::TouchCount();
    g.startPosition = finger.start;
    g.position = touch.position;
    g.deltaPosition = touch.deltaPosition;
    g.actionTime = Engine::Time::UnscaledTime() - finger.startTime;
    g.deltaTime = Engine::Time::UnscaledDeltaTime();
    g.swipeVector = touch.position - finger.start;
    g.swipeLength = g.swipeVector.Magnitude();
    return g;
}

// Each handler gets its own copy of the record.
void Raise(const GestureEvent& event, const Gesture& record) {
    event.Invoke(std::make_shared<Gesture>(record));
}

bool Lifted(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

} // namespace

GestureEvent& TouchGestures::Scheduled(GestureEvent& event) {
    // The input reads the touches first in the same phase.
    Input::EnsureScheduled();
    // Asks the loop instead of trusting the stored id, so repeated calls add one system and a
    // dropped one is replaced.
    if (!Engine::PlayerLoop::HasSystem(gestureSystem)) {
        gestureSystem = Engine::PlayerLoop::AddSystem(Engine::PlayerLoop::Phase::Input, [] { Step(); });
    }
    return event;
}

GestureEvent& TouchGestures::TouchStart() {
    return Scheduled(events.touchStart);
}
GestureEvent& TouchGestures::TouchDown() {
    return Scheduled(events.touchDown);
}
GestureEvent& TouchGestures::TouchUp() {
    return Scheduled(events.touchUp);
}
GestureEvent& TouchGestures::SimpleTap() {
    return Scheduled(events.simpleTap);
}
GestureEvent& TouchGestures::LongTapStart() {
    return Scheduled(events.longTapStart);
}
GestureEvent& TouchGestures::DragStart() {
    return Scheduled(events.dragStart);
}
GestureEvent& TouchGestures::Drag() {
    return Scheduled(events.drag);
}
GestureEvent& TouchGestures::DragEnd() {
    return Scheduled(events.dragEnd);
}
GestureEvent& TouchGestures::SwipeStart() {
    return Scheduled(events.swipeStart);
}
GestureEvent& TouchGestures::Swipe() {
    return Scheduled(events.swipe);
}
GestureEvent& TouchGestures::PinchIn() {
    return Scheduled(events.pinchIn);
}
GestureEvent& TouchGestures::PinchOut() {
    return Scheduled(events.pinchOut);
}

bool TouchGestures::IsEnabled() {
    return enabled;
}
float TouchGestures::LongTapTime() {
    return longTapTime;
}
void TouchGestures::SetLongTapTime(float seconds) {
    longTapTime = seconds;
}
bool TouchGestures::AlwaysSendSwipe() {
    return alwaysSendSwipe;
}
void TouchGestures::SetAlwaysSendSwipe(bool value) {
    alwaysSendSwipe = value;
}
const std::vector<TouchGestures::PickCamera>& TouchGestures::Cameras() {
    return cameras;
}
float TouchGestures::LastTouchTime() {
    return lastTouchTime;
}

// Schedules the library for its side effect alone; the event passed does not matter. Tracked
// fingers are dropped by the next step that finds the library disabled, with no drag end or touch
// up raised for them.
void TouchGestures::SetEnabled(bool value) {
    enabled = value;
    Scheduled(events.touchStart);
}

// A camera already listed only has its flag changed, and null never makes a new entry.
void TouchGestures::AddCamera(Engine::Camera* camera, bool guiCamera) {
    auto it = std::ranges::find(cameras, camera, [](const PickCamera& c) { return c.camera.Get(); });
    if (it != cameras.end()) {
        it->guiCamera = guiCamera;
    } else if (camera != nullptr) {
        cameras.push_back({camera, guiCamera});
    }
}

void TouchGestures::RemoveCamera(Engine::Camera* camera) {
    std::erase_if(cameras, [camera](const PickCamera& c) { return c.camera.Get() == camera; });
}

// Hands on the caller's own record, not a copy, and leaves the tracked fingers as they are.
void TouchGestures::RaiseTouchUp(const GesturePtr& gesture) {
    events.touchUp.Invoke(gesture);
}

void TouchGestures::Reset() {
    // Assigned in place, so references given out by the accessors stay valid, though their
    // handlers are gone.
    events = {};
    fingers.clear();
    pinch = {};
    cameras.clear();
    enabled = true;
    alwaysSendSwipe = false;
    longTapTime = kDefaultLongTapTime;
    lastTouchTime = 0;
}

void TouchGestures::Step() {
    if (!enabled) {
        fingers.clear();
        pinch = {};
        return;
    }
    for (const Touch& touch : Input::Touches()) {
        // Set before the finger's events, so a handler that asks for the time gets this frame's.
        lastTouchTime = Engine::Time::TimeSinceStart();
        StepFinger(touch);
    }
    StepPinch();
}

void TouchGestures::StepFinger(const Touch& touch) {
    const float now = Engine::Time::UnscaledTime();
    // Leaves an existing entry alone, so the start point and time stay those of the first
    // sighting.
    auto [it, isNew] = fingers.try_emplace(touch.fingerId, Finger{touch.position, now});
    Finger& f = it->second;
    if (isNew) {
        // Also a finger first seen after the library was enabled while it was down.
        Raise(events.touchStart, Record(touch, f));
        // A finger that has just gone down gets touch start alone. One first seen in a later phase
        // carries on, so if it is already lifting it still gets its touch up.
        if (touch.phase == TouchPhase::Began) {
            return;
        }
    }
    const bool lifted = Lifted(touch);
    if (!lifted) {
        Raise(events.touchDown, Record(touch, f));
    }
    // Also tested on the lifting frame, so a last jump counts as a drag, not a tap. From (100,
    // 100) to (106, 108) is exactly 10 pixels and is enough. Moving back afterwards does not undo
    // it.
    if (!f.moved && (touch.position - f.start).Magnitude() >= kSwipeThreshold) {
        f.moved = true;
        Raise(events.dragStart, Record(touch, f));
        Raise(events.swipeStart, Record(touch, f));
    }
    if (f.moved && touch.deltaPosition != Vector2::Zero()) {
        Raise(events.drag, Record(touch, f));
        if (alwaysSendSwipe) {
            Raise(events.swipe, Record(touch, f));
        }
    }
    // Raised while the finger is still down. Setting the flag also rules out a simple tap on the
    // lift, but the finger may still start a drag later.
    if (!lifted && !f.moved && !f.longTapped && !f.pinched && now - f.startTime >= longTapTime) {
        f.longTapped = true;
        Raise(events.longTapStart, Record(touch, f));
    }
    if (!lifted) {
        return;
    }
    const bool ended = touch.phase == TouchPhase::Ended;
    // A cancelled drag still gets its drag end, so handlers can clean up, but no closing swipe.
    if (f.moved) {
        Raise(events.dragEnd, Record(touch, f));
        if (!alwaysSendSwipe && ended) {
            Raise(events.swipe, Record(touch, f));
        }
    } else if (ended && !f.longTapped && !f.pinched) {
        Raise(events.simpleTap, Record(touch, f));
    }
    // The record is made first because erasing destroys the state it reads. Touch up is then
    // raised with the finger already forgotten.
    const Gesture up = Record(touch, f);
    fingers.erase(it);
    Raise(events.touchUp, up);
}

void TouchGestures::StepPinch() {
    const Touch* pair[2] = {nullptr, nullptr};
    int found = 0;
    for (const Touch& t : Input::Touches()) {
        if (!Lifted(t) && found < 2) {
            pair[found++] = &t;
        }
    }
    // With fewer than two fingers down the pinch is forgotten, so the next pair has to pass the
    // threshold again.
    if (found < 2) {
        pinch = {};
        return;
    }
    const float distance = (pair[0]->position - pair[1]->position).Magnitude();
    // A new pair, or one whose fingers changed, only sets the starting distance. Otherwise
    // swapping a finger would look like a sudden pinch.
    if (pinch.first != pair[0]->fingerId || pinch.second != pair[1]->fingerId) {
        pinch = {pair[0]->fingerId, pair[1]->fingerId, distance, distance, false};
        return;
    }
    // Measured from the starting distance, so slow changes add up: from 200, a frame at 203 does
    // nothing and one at 206 starts the pinch. As `lastDistance` is still 200, that first event
    // carries a change of 6.
    if (!pinch.running && std::abs(distance - pinch.startDistance) >= kPinchThreshold) {
        pinch.running = true;
        for (const Touch* t : pair) {
            if (auto f = fingers.find(t->fingerId); f != fingers.end()) {
                f->second.pinched = true;
            }
        }
    }
    if (!pinch.running || distance == pinch.lastDistance) {
        return;
    }
    // Position and movement are the averages of the two fingers; the start position, action time
    // and swipe keep their defaults.
    Gesture g;
    g.fingerIndex = -1;
    g.touchCount = Input::TouchCount();
    g.position = (pair[0]->position + pair[1]->position) * 0.5f;
    g.deltaPosition = (pair[0]->deltaPosition + pair[1]->deltaPosition) * 0.5f;
    g.deltaTime = Engine::Time::UnscaledDeltaTime();
    g.deltaPinch = std::abs(distance - pinch.lastDistance);
    // Worked out before `lastDistance` is overwritten, as the direction would be lost afterwards.
    const bool apart = distance > pinch.lastDistance;
    pinch.lastDistance = distance;
    Raise(apart ? events.pinchOut : events.pinchIn, g);
}

} // namespace TouchKit::Gesture

namespace {

// The constant exists so that the reset is registered during static initialisation.
const bool resetRegistered = Engine::ResetRegistry::Add("TouchKit::Gesture::TouchGestures",
                                                        [] { TouchKit::Gesture::TouchGestures::Reset(); });

} // namespace
