/*
 * Numbers keys and mouse buttons in one range so that they share the input's key sets; replay
 * files store these values, and Input::MouseKey needs Mouse0 to Mouse2 consecutive.
 */
#pragma once

namespace Engine {

// Keys and mouse buttons by the engine's numbers.
enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    A = 97,
    Z = 122,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Home = 278,
    End = 279,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightCommand = 309,
    LeftCommand = 310,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
};

} // namespace Engine
