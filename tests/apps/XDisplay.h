#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the window tests ask of the X server directly, kept apart from the tests because Xlib's macros
// clash with GoogleTest's names.
namespace XDisplay {

// Asks `window` to close, as a window manager's close button does.
bool RequestClose(const std::string& display, unsigned long window);

// The window's pixels as RGB rows from the top, read from the screen; empty when it cannot be read.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};
Image Capture(const std::string& display, unsigned long window);

} // namespace XDisplay
