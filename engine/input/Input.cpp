#include "engine/input/Input.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <utility>

namespace Engine {

namespace {

// Registered again after a player loop reset, which drops every system.
int inputSystem = 0;

} // namespace

void Input::EnsureScheduled() {
    if (!PlayerLoop::HasSystem(inputSystem)) {
        inputSystem = PlayerLoop::AddSystem(PlayerLoop::Phase::Input, [] { BeginFrame(); });
    }
}

bool Input::AnyKeyDown() {
    return !down.empty() ||
           std::ranges::any_of(touches, [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

void Input::InjectTouch(int fingerId, Vector2 position, TouchPhase phase) {
    pendingTouches.push_back({fingerId, position, phase});
    EnsureScheduled();
}

void Input::InjectMousePosition(Vector2 position) {
    pendingMouse = position;
    EnsureScheduled();
}

void Input::InjectMouseButton(int button, bool pressed) {
    InjectKey(MouseKey(button), pressed);
}

void Input::InjectKey(KeyCode key, bool pressed) {
    if (pressed) {
        pendingHeld.insert(key);
        pendingDown.insert(key);
    } else {
        pendingHeld.erase(key);
        pendingUp.insert(key);
    }
    EnsureScheduled();
}

void Input::InjectScroll(Vector2 delta) {
    pendingScroll += delta;
    EnsureScheduled();
}

void Input::InjectText(std::string_view characters) {
    pendingText += characters;
    EnsureScheduled();
}

void Input::InjectAcceleration(Vector3 value) {
    pendingAcceleration = value;
    EnsureScheduled();
}

void Input::InjectAxis(std::string_view name, float value) {
    pendingAxes.insert_or_assign(std::string(name), value);
    EnsureScheduled();
}

float Input::GetAxis(std::string_view name) {
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

void Input::SetFeed(std::function<void()> source) {
    feed = std::move(source);
    EnsureScheduled();
}

void Input::BeginFrame() {
    if (feed) {
        auto source = feed; // the source may remove itself
        source();
    }
    inputString = std::exchange(pendingText, {});
    mousePosition = pendingMouse;
    scrollDelta = pendingScroll;
    acceleration = pendingAcceleration;
    axes = pendingAxes;
    pendingScroll = {};
    held = pendingHeld;
    down = std::exchange(pendingDown, {});
    up = std::exchange(pendingUp, {});

    // Fingers lifted last frame are gone; the rest stay where they were unless moved now.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (const TouchEvent& e : std::exchange(pendingTouches, {})) {
        auto it = std::ranges::find(touches, e.fingerId, &Touch::fingerId);
        if (it == touches.end()) {
            touches.push_back({e.fingerId, e.position, {}, TouchPhase::Began, 1});
            continue;
        }
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // A finger that began this frame keeps that phase through its moves.
        if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended ||
            e.phase == TouchPhase::Canceled) {
            it->phase = e.phase == TouchPhase::Began ? TouchPhase::Moved : e.phase;
        }
    }
}

void Input::Reset() {
    touches.clear();
    mousePosition = pendingMouse = scrollDelta = pendingScroll = {};
    held.clear();
    down.clear();
    up.clear();
    pendingHeld.clear();
    pendingDown.clear();
    pendingUp.clear();
    pendingTouches.clear();
    inputString.clear();
    pendingText.clear();
    acceleration = pendingAcceleration = {};
    axes.clear();
    pendingAxes.clear();
    feed = nullptr;
}

} // namespace Engine

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add("Engine::Input", [] { Engine::Input::Reset(); });

} // namespace
