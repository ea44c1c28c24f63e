/*
 * Translates SDL events into the engine's input injections. Each frame calls SetSize, then
 * BeginFrame, then Handle for each pending event, and finally Flush; Window::PumpEvents keeps that
 * order. Keys, buttons, scrolling and fingers are injected while the event is handled, but mouse
 * motion waits for Flush, and a touch lifted in the frame it began waits for the next BeginFrame.
 * Open controllers, finger ids and the last axis values live on between frames, so that later
 * events can be matched with earlier ones.
 */
#include "engine/platform/window/WindowInput.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Engine key codes of SDL keys outside the printable ASCII range, which both number alike.
constexpr std::array<std::pair<SDL_Keycode, int>, 53> kKeys{{
    {SDLK_PAUSE, 19},       {SDLK_KP_0, 256},        {SDLK_KP_1, 257},         {SDLK_KP_2, 258},
    {SDLK_KP_3, 259},       {SDLK_KP_4, 260},        {SDLK_KP_5, 261},         {SDLK_KP_6, 262},
    {SDLK_KP_7, 263},       {SDLK_KP_8, 264},        {SDLK_KP_9, 265},         {SDLK_KP_PERIOD, 266},
    {SDLK_KP_DIVIDE, 267},  {SDLK_KP_MULTIPLY, 268}, {SDLK_KP_MINUS, 269},     {SDLK_KP_PLUS, 270},
    {SDLK_KP_ENTER, 271},   {SDLK_KP_EQUALS, 272},   {SDLK_UP, 273},           {SDLK_DOWN, 274},
    {SDLK_RIGHT, 275},      {SDLK_LEFT, 276},        {SDLK_INSERT, 277},       {SDLK_HOME, 278},
    {SDLK_END, 279},        {SDLK_PAGEUP, 280},      {SDLK_PAGEDOWN, 281},     {SDLK_F1, 282},
    {SDLK_F2, 283},         {SDLK_F3, 284},          {SDLK_F4, 285},           {SDLK_F5, 286},
    {SDLK_F6, 287},         {SDLK_F7, 288},          {SDLK_F8, 289},           {SDLK_F9, 290},
    {SDLK_F10, 291},        {SDLK_F11, 292},         {SDLK_F12, 293},          {SDLK_F13, 294},
    {SDLK_F14, 295},        {SDLK_F15, 296},         {SDLK_NUMLOCKCLEAR, 300}, {SDLK_CAPSLOCK, 301},
    {SDLK_SCROLLLOCK, 302}, {SDLK_RSHIFT, 303},      {SDLK_LSHIFT, 304},       {SDLK_RCTRL, 305},
    {SDLK_LCTRL, 306},      {SDLK_RALT, 307},        {SDLK_LALT, 308},         {SDLK_RGUI, 309},
    {SDLK_LGUI, 310},
}};

// Handle adds ButtonOf's result to this, so the joystick key codes must be consecutive: Start
// gives 7 and is injected as JoystickButton0 + 7.
constexpr int kJoystickButton0 = static_cast<int>(KeyCode::JoystickButton0);

// Joystick button numbers of the controller buttons, in KeyCode's order.
int ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return 0;
    case SDL_CONTROLLER_BUTTON_B:
        return 1;
    case SDL_CONTROLLER_BUTTON_X:
        return 2;
    case SDL_CONTROLLER_BUTTON_Y:
        return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return 5;
    case SDL_CONTROLLER_BUTTON_BACK:
        return 6;
    case SDL_CONTROLLER_BUTTON_START:
        return 7;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return 8;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return 9;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return 10;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return 11;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return 12;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return 13;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return 14;
    default:
        // Handle injects results of 0 or more, so any other button is consumed without a key.
        return -1;
    }
}

// SDL's mouse buttons as the engine's: left 0, right 1, middle 2.
int MouseButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // MouseButton returns at once on -1, so an extra button neither moves the pointer nor
        // presses anything.
        return -1;
    }
}

} // namespace

WindowInput::WindowInput() = default;

// Window's destructor calls this before it shuts the controller subsystem down, and this class's
// own destructor calls it again. Emptying the map makes the second call do nothing, so no handle
// is closed twice.
void WindowInput::CloseControllers() {
    for (auto& [id, controller] : controllers) {
        SDL_GameControllerClose(controller);
    }
    controllers.clear();
}

// Printable keys and the four control keys listed here keep their SDL number: SDLK_a is 97 in
// both. The others go through the table, where F1 becomes 282. Handle injects no key for a result
// of 0.
int WindowInput::KeyCodeOf(SDL_Keycode key) {
    if ((key >= SDLK_SPACE && key <= SDLK_DELETE) || key == SDLK_BACKSPACE || key == SDLK_TAB ||
        key == SDLK_RETURN || key == SDLK_ESCAPE) {
        return static_cast<int>(key);
    }
    const auto* it = std::ranges::find(kKeys, key, &std::pair<SDL_Keycode, int>::first);
    return it == kKeys.end() ? 0 : it->second;
}

// The same name can mean different directions: "Right_4" is the right stick's horizontal axis on
// the desktop and its vertical one on Android. The name is also the key under which ControllerAxis
// remembers the last value.
std::string WindowInput::AxisNameOf(SDL_GameControllerAxis axis, bool desktop) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return "Horizontal";
    case SDL_CONTROLLER_AXIS_LEFTY:
        return "Vertical";
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return desktop ? "Right_4" : "Right_3";
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return desktop ? "Right_5" : "Right_4";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return "LeftTrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return "RightTrigger";
    default:
        return {};
    }
}

// Sizes are held at 1 or more because ToScreen divides by the window size, which could otherwise
// be 0.
void WindowInput::SetSize(int w, int h, int pw, int ph) {
    windowWidth = std::max(w, 1);
    windowHeight = std::max(h, 1);
    pixelWidth = std::max(pw, 1);
    pixelHeight = std::max(ph, 1);
}

// SDL counts rows from the top; the engine's pixels count from the bottom row, 0 .. height - 1.
Vector2 WindowInput::ToScreen(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
    // With an 800x600 window and 1600x1200 pixels both scales are 2: the point (10, 0) becomes
    // (20, 1199), the top row, and y = 599 becomes 1199 - 1198 = 1. Rounding down before the
    // subtraction keeps the result on whole pixels.
    return {std::floor(x * sx), static_cast<float>(pixelHeight - 1) - std::floor(y * sy)};
}

// The result tells whether the event's type is an input type, not whether something was injected:
// a mouse event that SDL made from a touch is dropped and still returns true.
bool WindowInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return true; // the finger itself is given as a touch
        }
        // Each motion overwrites the one before, so Flush sends just the latest position.
        pendingMouse = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        if (mouseFingerDown) {
            mouseFingerAt = *pendingMouse;
            mouseFingerMoved = true;
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A click that SDL made from a touch is dropped, since Finger already reports that touch
        // and it would count twice.
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            MouseButton(event.button);
        }
        return true;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
        // SDL reports flipped ("natural") scrolling with reversed signs, and this turns them back:
        // a flipped y of -1 is injected as 120.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::InjectScroll({static_cast<float>(event.wheel.x) * WheelNotch * flip,
                             static_cast<float>(event.wheel.y) * WheelNotch * flip});
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int code = KeyCodeOf(event.key.keysym.sym);
        const bool down = event.type == SDL_KEYDOWN;
        // Backspace reaches text fields as typed text, once per press and per repeat.
        if (down && code == static_cast<int>(KeyCode::Backspace)) {
            Input::InjectText("\b");
        }
        // A held key sends repeated down events, which are filtered here so that the engine sees
        // one press and one release.
        if (code != 0 && event.key.repeat == 0) {
            Input::InjectKey(static_cast<KeyCode>(code), down);
        }
        return true;
    }
    case SDL_TEXTINPUT:
        // Typed characters come from SDL's text events instead of key codes, so they follow the
        // user's keyboard layout.
        Input::InjectText(event.text.text);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        Finger(event.tfinger);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        ControllerAxis(event.caxis);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const int button = ButtonOf(event.cbutton.button); button >= 0) {
            Input::InjectKey(static_cast<KeyCode>(kJoystickButton0 + button),
                             event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return true;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        ControllerDevice(event.cdevice);
        return true;
    default:
        return false;
    }
}

void WindowInput::MouseButton(const SDL_MouseButtonEvent& e) {
    const int button = MouseButtonOf(e.button);
    if (button < 0) {
        return;
    }
    const Vector2 at = ToScreen(static_cast<float>(e.x), static_cast<float>(e.y));
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    // The press lands where the pointer is at that moment, before later motions.
    pendingMouse.reset();
    // The position goes in before the button, so that the button change is met with the pointer
    // already in place. The older pending motion is dropped first, or Flush would move the pointer
    // back to it.
    Input::InjectMousePosition(at);
    Input::InjectMouseButton(button, down);
    // From here on the left button acts as a finger. A second press without a release, or a
    // release without a press, matches the current state and leaves the touch as it is.
    if (button != 0 || down == mouseFingerDown) {
        return;
    }
    if (down) {
        mouseFingerDown = true;
        mouseFingerMoved = false;
        // Recorded so that EndTouch can tell a click that ends within this same frame.
        begunThisFrame.push_back(MouseFinger);
        Input::InjectTouch(MouseFinger, at, TouchPhase::Began);
    } else {
        mouseFingerDown = false;
        mouseFingerMoved = false;
        EndTouch(MouseFinger, at);
    }
}

// SDL identifies a finger by device and finger id, and the map turns that pair into a small id
// that stays the same from down to up. SDL gives finger positions as fractions of the window, so
// they are multiplied by the window size before ToScreen.
void WindowInput::Finger(const SDL_TouchFingerEvent& e) {
    const auto key = std::make_pair(e.touchId, e.fingerId);
    const Vector2 at =
        ToScreen(e.x * static_cast<float>(windowWidth), e.y * static_cast<float>(windowHeight));
    auto it = fingers.find(key);
    if (e.type == SDL_FINGERDOWN) {
        if (it == fingers.end()) {
            // Takes the lowest free id above the mouse's: with 1 and 3 in use, a new finger gets
            // 2.
            int id = MouseFinger + 1;
            while (std::ranges::any_of(fingers, [id](const auto& f) { return f.second == id; })) {
                ++id;
            }
            it = fingers.emplace(key, id).first;
        }
        begunThisFrame.push_back(it->second);
        Input::InjectTouch(it->second, at, TouchPhase::Began);
        return;
    }
    if (it == fingers.end()) {
        return; // a finger that went down before the window had the focus
    }
    // Copied out because the erase below invalidates the iterator.
    const int id = it->second;
    if (e.type == SDL_FINGERUP) {
        fingers.erase(it);
        EndTouch(id, at);
    } else {
        Input::InjectTouch(id, at, TouchPhase::Moved);
    }
}

// Checks the ids begun since BeginFrame. A match is queued with the position where it lifted, and
// otherwise the end is injected now.
void WindowInput::EndTouch(int finger, Vector2 at) {
    if (std::ranges::find(begunThisFrame, finger) != begunThisFrame.end()) {
        endNextFrame.emplace_back(finger, at);
    } else {
        Input::InjectTouch(finger, at, TouchPhase::Ended);
    }
}

// Must run before the frame's first Handle. Clearing the begun ids first marks earlier touches as
// old, so their release is injected directly from now on; then the queued ends go out at the
// positions stored with them.
void WindowInput::BeginFrame() {
    begunThisFrame.clear();
    for (const auto& [finger, at] : endNextFrame) {
        Input::InjectTouch(finger, at, TouchPhase::Ended);
    }
    endNextFrame.clear();
}

// Turns a raw axis value into a named one and injects it when it differs from the last value under
// that name. Values are kept by name alone, so several controllers share one value per axis.
void WindowInput::ControllerAxis(const SDL_ControllerAxisEvent& e) {
    const bool desktop = Application::Platform() != RuntimePlatform::Android;
    const auto axis = static_cast<SDL_GameControllerAxis>(e.axis);
    const std::string name = AxisNameOf(axis, desktop);
    if (name.empty()) {
        return;
    }
    // SDL's range is -32768 to 32767, so the lowest value would come out slightly below -1 without
    // the clamp.
    float value = std::clamp(static_cast<float>(e.value) / 32767.0f, -1.0f, 1.0f);
    // Values outside the dead zone are not rescaled: a raw 4915 reads as 0, while 4916 reads as
    // about 0.15.
    if (std::abs(value) < StickDeadZone) {
        value = 0;
    }
    // The left stick reads up as positive, as the keys' vertical does.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // A centred stick may become -0.0 here, which still compares equal to 0 in the check
        // below.
        value = -value;
    }
    // The first value of an axis is stored and injected even when it is 0, since there is nothing
    // to compare it with.
    auto [it, added] = axes.try_emplace(name, value);
    if (!added && it->second == value) {
        return; // a stick resting in its dead zone sends many events
    }
    it->second = value;
    Input::InjectAxis(name, value);
}

// SDL's `which` is a device index when a controller is added but an instance id when one is
// removed. The instance id is therefore asked for after opening and used as the map key.
void WindowInput::ControllerDevice(const SDL_ControllerDeviceEvent& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* controller = SDL_GameControllerOpen(e.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // Opening a controller that is already open adds a reference in SDL. Closing it here
            // gives that reference back, and the map keeps one per controller.
            if (!controllers.emplace(id, controller).second) {
                SDL_GameControllerClose(controller);
            }
        }
        return;
    }
    if (auto it = controllers.find(e.which); it != controllers.end()) {
        SDL_GameControllerClose(it->second);
        controllers.erase(it);
        // A controller pulled out leaves no stick held.
        for (auto& [name, value] : axes) {
            // The stored value is reset along with the injected one, so that the next real stick
            // movement is compared with 0 and not with the old position.
            if (value != 0) {
                value = 0;
                Input::InjectAxis(name, 0);
            }
        }
    }
}

// Runs after the frame's last event. Both pending states are cleared once sent, so a frame without
// motion injects nothing here.
void WindowInput::Flush() {
    if (pendingMouse) {
        Input::InjectMousePosition(*pendingMouse);
        pendingMouse.reset();
    }
    // A press or a release clears the moved flag, so a click without motion gives no Moved phase.
    if (mouseFingerDown && mouseFingerMoved) {
        Input::InjectTouch(MouseFinger, mouseFingerAt, TouchPhase::Moved);
        mouseFingerMoved = false;
    }
}

} // namespace Engine
