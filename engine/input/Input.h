#pragma once

#include "engine/core/math/Vector3.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Touches, mouse, keys, axes and the accelerometer as seen during the current frame. Injected input is
// collected between frames and takes effect at the start of the next one, so "down" and "up" hold for
// exactly one frame; axis values and the acceleration keep their last injected value.
class Input {
public:
    static int TouchCount() { return static_cast<int>(touches.size()); }
    static const Touch& GetTouch(int index) { return touches.at(static_cast<size_t>(index)); }
    static const std::vector<Touch>& Touches() { return touches; }

    static Vector2 MousePosition() { return mousePosition; }
    static Vector2 MouseScrollDelta() { return scrollDelta; }
    static bool GetMouseButton(int button) { return GetKey(MouseKey(button)); }
    static bool GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
    static bool GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
    static bool GetKey(KeyCode key) { return held.contains(key); }
    static bool GetKeyDown(KeyCode key) { return down.contains(key); }
    static bool GetKeyUp(KeyCode key) { return up.contains(key); }
    // Any key or mouse button held, or any finger down.
    static bool AnyKey() { return !held.empty() || !touches.empty(); }
    static bool AnyKeyDown();
    // Characters typed this frame; '\b' for a backspace, '\n' for return.
    static const std::string& InputString() { return inputString; }
    // The device's acceleration in g; zero where there is no accelerometer.
    static Vector3 Acceleration() { return acceleration; }
    // A named axis (a gamepad stick), -1..1; 0 for an axis never set.
    static float GetAxis(std::string_view name);

    // Injection, for tests and the replay file.
    static void InjectTouch(int fingerId, Vector2 position, TouchPhase phase);
    static void InjectMousePosition(Vector2 position);
    static void InjectMouseButton(int button, bool pressed);
    static void InjectKey(KeyCode key, bool pressed);
    static void InjectScroll(Vector2 delta);
    static void InjectText(std::string_view characters);
    static void InjectAcceleration(Vector3 value);
    static void InjectAxis(std::string_view name, float value);

    // Sources asked for their injections at the start of each frame, before they are applied (a replay,
    // the window's events), in the order they were added. Returns the id RemoveFeed takes.
    static int AddFeed(std::function<void()> source);
    static void RemoveFeed(int id);
    // Told of every injection as it is made, with the frame counted by FramesApplied it takes effect in
    // (a recorder); none to stop.
    static void SetObserver(std::function<void(const InputEvent&)> observer);
    // Frames whose input has been applied since the process started (or the last reset).
    static int FramesApplied() { return framesApplied; }

    // Applies the injected input; runs at the start of each frame.
    static void BeginFrame();
    static void Reset();
    // Schedules the per-frame step; systems that read the input in the same phase call it first so they
    // run after it.
    static void EnsureScheduled();

private:
    static KeyCode MouseKey(int button) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
    }
    struct TouchEvent {
        int fingerId;
        Vector2 position;
        TouchPhase phase;
    };

    static inline std::vector<Touch> touches;
    static inline Vector2 mousePosition;
    static inline Vector2 scrollDelta;
    static inline std::set<KeyCode> held, down, up;
    static inline std::string inputString;
    static inline Vector3 acceleration;
    static inline std::map<std::string, float, std::less<>> axes;

    static inline std::vector<TouchEvent> pendingTouches;
    static inline Vector2 pendingMouse;
    static inline Vector2 pendingScroll;
    static inline std::string pendingText;
    static inline Vector3 pendingAcceleration;
    static inline std::map<std::string, float, std::less<>> pendingAxes;
    // An event of `kind` in the frame the pending input takes effect in, for the observer.
    static InputEvent Of(InputEvent::Kind kind);
    static void Observe(InputEvent event);
    static void SetKey(KeyCode key, bool pressed);

    static inline std::vector<std::pair<int, std::function<void()>>> feeds;
    static inline int nextFeed = 1;
    static inline std::function<void(const InputEvent&)> observer;
    static inline int framesApplied = 0;
    static inline std::set<KeyCode> pendingHeld, pendingDown, pendingUp;
};

} // namespace Engine
