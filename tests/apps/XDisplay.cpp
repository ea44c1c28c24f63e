/*
 * Each function opens its own connection to the named display, does one job on a window created by
 * another process, and closes the connection again, so no state is kept between calls and a
 * display that cannot be opened comes back as false or as an empty image.
 */
#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace XDisplay {

bool RequestClose(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) {
        return false;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. A non-zero
    // result means only that the event could be encoded for sending, so a caller must still wait
    // for the window's process to react.
    const bool sent = XSendEvent(x, window, False, NoEventMask, &e) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

Image Capture(const std::string& display, unsigned long window) {
    Image image;
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) {
        return image;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x, window, &attributes) != 0) {
        // From the root window: what is on the screen where the window is.
        int rootX = 0, rootY = 0;
        Window child = 0;
        // The attributes give a position relative to the parent, which may be a window manager's
        // frame, so the window's own corner is translated to root coordinates instead.
        XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &rootX, &rootY, &child);
        if (XImage* shot =
                XGetImage(x, DefaultRootWindow(x), rootX, rootY, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
            image.width = attributes.width;
            image.height = attributes.height;
            for (int row = 0; row < image.height; ++row) {
                for (int col = 0; col < image.width; ++col) {
                    const unsigned long p = XGetPixel(shot, col, row);
                    // The shifts fit a pixel with red in bits 16 to 23, green in 8 to 15 and blue
                    // in 0 to 7: 0x336699 is stored as 0x33, 0x66, 0x99.
                    image.rgb.push_back(static_cast<std::uint8_t>((p & shot->red_mask) >> 16));
                    image.rgb.push_back(static_cast<std::uint8_t>((p & shot->green_mask) >> 8));
                    image.rgb.push_back(static_cast<std::uint8_t>(p & shot->blue_mask));
                }
            }
            XDestroyImage(shot);
        }
    }
    XCloseDisplay(x);
    return image;
}

} // namespace XDisplay
