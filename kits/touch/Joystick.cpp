/*
 * Turns the walking keys, a controller stick or one held finger into an axis at most 1 long, and
 * raises start, move and end events from it. Unless a finger is held, each update tries the keys
 * first and then looks for a finger. Both paths share `moving`, so a start is followed by one end
 * whichever of them drives the stick, and Release ends the run for either.
 */
#include "kits/touch/Joystick.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/widgets/InputField.h"

#include <algorithm>
#include <utility>

using Engine::Input;
using Engine::Touch;
using Engine::TouchPhase;
using Engine::Vector2;

namespace {

bool Down(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

// Whether a focused text field has the keys.
bool Typing() {
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    const Engine::GameObject* selected = events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
    const auto* field = selected != nullptr ? selected->GetComponent<Engine::InputField>() : nullptr;
    return field != nullptr && field->IsFocused();
}

// The push of the walking keys and the controller's left stick, at most 1 long.
Vector2 KeyAxis() {
    using Engine::KeyCode;
    auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
    Vector2 value{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
    // Only the key checks are skipped while a text field has focus; the axis values count either
    // way.
    if (!Typing()) {
        value.x += held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow);
        value.y += held(KeyCode::W, KeyCode::UpArrow) - held(KeyCode::S, KeyCode::DownArrow);
    }
    // D and W together give (1, 1), about 1.41 long, which becomes about (0.71, 0.71), so
    // diagonals are no faster.
    if (const float length = value.Magnitude(); length > 1) {
        value = value / length;
    }
    return value;
}

} // namespace

void Joystick::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("Joystick") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<Joystick>("Joystick");
    R::AddField(type, "radius", &Joystick::radius);
    R::AddField(type, "deadZone", &Joystick::deadZone);
}

void Joystick::RemoveAllListeners() {
    onMove.Clear();
    onMoveStart.Clear();
    onMoveEnd.Clear();
}

void Joystick::Recenter() {
    if (auto screen = ScreenPosition()) {
        center = *screen;
    }
}

// Hiding has to let go here, because a hidden joystick's update returns before it would notice the
// finger lifting.
void Joystick::SetVisible(bool value) {
    TouchControl::SetVisible(value);
    if (!value) {
        Release();
    }
}

void Joystick::Update() {
    // Comes before the visibility check so that the keys work while the joystick is hidden. A held
    // finger shuts the keys out.
    if (finger < 0 && UpdateFromKeys()) {
        return;
    }
    if (!IsVisible()) {
        return;
    }
    // Guards the division by the radius below; written this way it also catches a NaN radius.
    if (!(radius > 0)) {
        Release();
        return;
    }
    const auto& touches = Input::Touches();
    auto held = std::ranges::find(touches, finger, &Touch::fingerId);
    if (finger >= 0 && (held == touches.end() || !Down(*held))) {
        Release();
        return;
    }
    if (finger < 0) {
        held = std::ranges::find_if(touches, [this](const Touch& t) {
            return Down(t) && (t.position - center).Magnitude() <= radius;
        });
        if (held == touches.end()) {
            return;
        }
        finger = held->fingerId;
    }
    // With radius 100 and centre (200, 200), a finger at (350, 200) gives (1.5, 0), cut to (1, 0).
    Vector2 value = (held->position - center) / radius;
    if (const float length = value.Magnitude(); length > 1) {
        value = value / length;
    }
    // The finger stays held inside the dead zone, so it can push out again without being picked
    // anew.
    if (value.Magnitude() <= deadZone) {
        axis = {};
        if (std::exchange(moving, false)) {
            onMoveEnd.Invoke();
        }
        return;
    }
    axis = value;
    if (!std::exchange(moving, true)) {
        onMoveStart.Invoke();
    }
    onMove.Invoke(axis);
}

bool Joystick::UpdateFromKeys() {
    const Vector2 value = KeyAxis();
    if (value.Magnitude() <= deadZone) {
        // On the first frame without a push the stick is let go and the frame still counts as
        // handled, so fingers are looked for from the next one.
        if (!std::exchange(keyDriven, false)) {
            return false;
        }
        Release();
        return true;
    }
    keyDriven = true;
    axis = value;
    if (!std::exchange(moving, true)) {
        onMoveStart.Invoke();
    }
    onMove.Invoke(axis);
    return true;
}

// The finger and axis are cleared before the event, so listeners already see a centred stick.
// Calling it again raises nothing.
void Joystick::Release() {
    finger = -1;
    axis = {};
    if (std::exchange(moving, false)) {
        onMoveEnd.Invoke();
    }
}
