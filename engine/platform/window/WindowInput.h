#pragma once

#include "engine/core/math/Vector2.h"

#include <SDL.h>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// Turns the window's SDL events into the engine's input injections: the mouse (screen pixels from the
// bottom-left corner; the left button also drives finger 0, so that touch controls answer a mouse), keys by
// the engine's key codes and typed text, fingers of touch screens and trackpads (ids from 1 up), and game
// controllers through SDL's controller mapping as named axes and joystick buttons.
class WindowInput {
public:
    WindowInput();
    ~WindowInput() { CloseControllers(); }
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // The finger that the left mouse button drives.
    static constexpr int MouseFinger = 0;
    // Stick values closer to the centre than this read as 0.
    static constexpr float StickDeadZone = 0.15f;
    // Scroll units of one wheel notch.
    static constexpr float WheelNotch = 120;

    // The window's size in SDL's event coordinates and its drawable size in pixels.
    void SetSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Starts the events of a new frame: lifts the fingers whose touch ended in the frame it began.
    void BeginFrame();
    // Gives one event to the input; false when it carries no input.
    bool Handle(const SDL_Event& event);
    // Injects the mouse position and the mouse finger's move of the events handled since the last call,
    // once, however many motions came.
    void Flush();
    // Lets go of the open game controllers; before SDL ends.
    void CloseControllers();

    // The engine's key code of an SDL key; 0 for a key the engine has no code for.
    static int KeyCodeOf(SDL_Keycode key);
    // The axis an SDL controller axis reads as; empty for none. The right stick takes the names the
    // platform's camera reads ("Right_4" and "Right_5" on the desktop, "Right_3" and "Right_4" on Android).
    static std::string AxisNameOf(SDL_GameControllerAxis axis, bool desktop);

private:
    Vector2 ToScreen(float x, float y) const;
    void MouseButton(const SDL_MouseButtonEvent& e);
    void Finger(const SDL_TouchFingerEvent& e);
    void ControllerAxis(const SDL_ControllerAxisEvent& e);
    void ControllerDevice(const SDL_ControllerDeviceEvent& e);
    // A finger lifted in the frame it went down lifts in the next, so that the frame sees it down (a
    // click is shorter than a frame).
    void EndTouch(int finger, Vector2 at);

    int windowWidth = 1, windowHeight = 1, pixelWidth = 1, pixelHeight = 1;
    std::optional<Vector2> pendingMouse;
    bool mouseFingerDown = false;
    bool mouseFingerMoved = false;
    Vector2 mouseFingerAt;
    // (touch device, finger) -> the finger id given to the input.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    std::vector<int> begunThisFrame;
    std::vector<std::pair<int, Vector2>> endNextFrame;
    // Open controllers by instance id, and the last value given per axis name.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    std::map<std::string, float, std::less<>> axes;
};

} // namespace Engine
