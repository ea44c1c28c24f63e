/*
 * Gathers injected input and publishes it once per frame. The Inject functions write to pending
 * state and tell the observer if one is set. BeginFrame, run by the player loop in its input
 * phase, lets the feeds add more, then moves or copies the pending state into what the game reads.
 * All of it is shared static state, so readers see one steady picture between two BeginFrame
 * calls.
 */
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
    // Mouse buttons count too, since InjectMouseButton stores them in the same key sets.
    return !down.empty() ||
           std::ranges::any_of(touches, [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

InputEvent Input::Of(InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    // The count before the frame that applies the event: one stamped 5 takes effect in the
    // BeginFrame that raises framesApplied to 6.
    e.frame = framesApplied;
    return e;
}

void Input::Observe(InputEvent event) {
    // Callers check that an observer is set; calling an empty std::function throws.
    observer(event);
}

void Input::InjectTouch(int fingerId, Vector2 position, TouchPhase phase) {
    pendingTouches.push_back({fingerId, position, phase});
    if (observer) {
        InputEvent e = Of(InputEvent::Kind::Touch);
        e.id = fingerId;
        e.position = position;
        e.phase = phase;
        Observe(std::move(e));
    }
    EnsureScheduled();
}

void Input::InjectMousePosition(Vector2 position) {
    pendingMouse = position;
    if (observer) {
        InputEvent e = Of(InputEvent::Kind::Mouse);
        e.position = position;
        Observe(std::move(e));
    }
    EnsureScheduled();
}

void Input::InjectMouseButton(int button, bool pressed) {
    if (observer) {
        InputEvent e = Of(InputEvent::Kind::Button);
        e.id = button;
        e.pressed = pressed;
        Observe(std::move(e));
    }
    // Goes to SetKey rather than InjectKey, so the observer gets one Button event and no second
    // Key event.
    SetKey(MouseKey(button), pressed);
}

void Input::InjectKey(KeyCode key, bool pressed) {
    if (observer) {
        InputEvent e = Of(InputEvent::Kind::Key);
        e.id = static_cast<int>(key);
        e.pressed = pressed;
        Observe(std::move(e));
    }
    SetKey(key, pressed);
}

void Input::SetKey(KeyCode key, bool pressed) {
    if (pressed) {
        pendingHeld.insert(key);
        // A press followed by a release within one frame leaves the key in both pendingDown and
        // pendingUp, so a short tap is still seen though `held` misses it.
        pendingDown.insert(key);
    } else {
        pendingHeld.erase(key);
        pendingUp.insert(key);
    }
    EnsureScheduled();
}

void Input::InjectScroll(Vector2 delta) {
    // Adds up, so two scrolls of 1 between frames read as 2.
    pendingScroll += delta;
    if (observer) {
        InputEvent e = Of(InputEvent::Kind::Scroll);
        e.position = delta;
        Observe(std::move(e));
    }
    EnsureScheduled();
}

void Input::InjectText(std::string_view characters) {
    pendingText += characters;
    if (observer) {
        InputEvent e = Of(InputEvent::Kind::Text);
        e.text = std::string(characters);
        Observe(std::move(e));
    }
    EnsureScheduled();
}

void Input::InjectAcceleration(Vector3 value) {
    pendingAcceleration = value;
    if (observer) {
        InputEvent e = Of(InputEvent::Kind::Acceleration);
        e.acceleration = value;
        Observe(std::move(e));
    }
    EnsureScheduled();
}

void Input::InjectAxis(std::string_view name, float value) {
    // The last value set wins and lasts until the next one, as BeginFrame copies the axes without
    // clearing them.
    pendingAxes.insert_or_assign(std::string(name), value);
    if (observer) {
        InputEvent e = Of(InputEvent::Kind::Axis);
        e.value = value;
        e.text = std::string(name);
        Observe(std::move(e));
    }
    EnsureScheduled();
}

float Input::GetAxis(std::string_view name) {
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

int Input::AddFeed(std::function<void()> source) {
    feeds.emplace_back(nextFeed, std::move(source));
    EnsureScheduled();
    return nextFeed++;
}

void Input::RemoveFeed(int id) {
    std::erase_if(feeds, [id](const auto& f) { return f.first == id; });
}

void Input::SetObserver(std::function<void(const InputEvent&)> source) {
    observer = std::move(source);
}

void Input::BeginFrame() {
    // A source may remove itself or another while it runs; sources added now start next frame.
    static std::vector<int> due;
    due.clear();
    for (const auto& f : feeds) {
        due.push_back(f.first);
    }
    for (int id : due) {
        auto it = std::ranges::find(feeds, id, &decltype(feeds)::value_type::first);
        if (it != feeds.end()) {
            // Called through a copy, because a source that removes itself would otherwise destroy
            // the function while it runs.
            auto source = it->second;
            source();
        }
    }
    // Read only after the feeds have run, so what they inject counts in this frame.
    inputString = std::exchange(pendingText, {});
    mousePosition = pendingMouse;
    scrollDelta = pendingScroll;
    acceleration = pendingAcceleration;
    axes = pendingAxes;
    pendingScroll = {};
    // Copied, as a key can stay held over many frames; the pending down and up sets are emptied so
    // that each entry lasts for one.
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
        // Moves add up: going from x 10 to 12 to 15 gives a delta of 5.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // A finger that began this frame keeps that phase through its moves.
        if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended ||
            e.phase == TouchPhase::Canceled) {
            // A second Began for a finger still down from an earlier frame reads as a move.
            it->phase = e.phase == TouchPhase::Began ? TouchPhase::Moved : e.phase;
        }
    }
    ++framesApplied;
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
    // nextFeed isn't reset, so an id handed out before can't remove a later feed.
    feeds.clear();
    observer = nullptr;
    framesApplied = 0;
}

} // namespace Engine

namespace {

// Initialising this constant registers the reset, so no other code has to call for it.
const bool resetRegistered = Engine::ResetRegistry::Add("Engine::Input", [] { Engine::Input::Reset(); });

} // namespace
