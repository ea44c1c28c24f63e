/*
 * Builds an OpenGL ES 3 context that needs no window, and makes it current before handing it out.
 * Create gets the process-wide display from Display, chooses a configuration, creates the context,
 * adds a tiny pbuffer where EGL cannot go without a surface, and ends in MakeCurrent. A failing
 * step puts its reason in the error string and returns null, and the destructor then releases
 * whatever had been made so far. The display is shared by all contexts and outlives them.
 */
#include "engine/render/device/gles/HeadlessEglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdio>

namespace Engine {

namespace {

// Pads to four hex digits, the form EGL headers use for error codes: 12291 gives "0x3003".
std::string Hex(EGLint code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(code));
    return text;
}

// Looks for a whole word in a space-separated list. A null list, which eglQueryString returns on
// failure, counts as having no extensions.
bool HasExtension(const char* list, std::string_view name) {
    if (list == nullptr) {
        return false;
    }
    const std::string_view all(list);
    // A hit inside a longer name is skipped and the search goes on one character later:
    // "EGL_KHR_surfaceless" is found at the start of "EGL_KHR_surfaceless_context", but the next
    // character is '_' and not a space, so it does not count.
    for (size_t at = all.find(name); at != std::string_view::npos; at = all.find(name, at + 1)) {
        const bool starts = at == 0 || all[at - 1] == ' ';
        const bool ends = at + name.size() == all.size() || all[at + name.size()] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// The surfaceless display when the client library offers it, else the default one; initialised once.
EGLDisplay Display(bool& surfaceless, std::string& error) {
    static EGLDisplay display = EGL_NO_DISPLAY;
    static bool isSurfaceless = false;
    static std::string failure;
    // The initialiser of a static local runs once, even with several threads calling. Its outcome
    // stays in the statics above, so a failed first attempt is reported again by later calls and
    // not retried.
    static const bool done = [] {
        // Querying without a display asks for the client extensions, which are known before any
        // display exists.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            isSurfaceless = display != EGL_NO_DISPLAY;
        }
        if (display == EGL_NO_DISPLAY) {
            display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        }
        if (display == EGL_NO_DISPLAY) {
            failure = "no EGL display";
            return true;
        }
        EGLint major = 0, minor = 0;
        if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
            failure = "eglInitialize failed (" + Hex(eglGetError()) + ")";
            // Resetting the display makes a failed initialisation look like a missing display, the
            // one case callers test for.
            display = EGL_NO_DISPLAY;
        }
        return true;
    }();
    (void)done;
    surfaceless = isSurfaceless;
    error = failure;
    return display;
}

} // namespace

std::unique_ptr<HeadlessEglContext> HeadlessEglContext::Create(std::string& error) {
    bool surfaceless = false;
    EGLDisplay display = Display(surfaceless, error);
    if (display == EGL_NO_DISPLAY) {
        return nullptr;
    }
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        error = "OpenGL ES is not available through EGL";
        return nullptr;
    }
    // Pbuffer support is asked for even on the surfaceless path, so the same configuration serves
    // if a surface turns out to be needed.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // eglChooseConfig can succeed with no match, so the count is checked as well.
    if (eglChooseConfig(display, configAttributes, &config, 1, &found) != EGL_TRUE || found == 0) {
        error = "no EGL configuration for OpenGL ES 3";
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    std::unique_ptr<HeadlessEglContext> out(new HeadlessEglContext());
    out->display = display;
    out->context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (out->context == EGL_NO_CONTEXT) {
        error = "eglCreateContext failed (" + Hex(eglGetError()) + ")";
        // Null is what the destructor tests for, so it makes no EGL calls for a context that was
        // never created.
        out->context = nullptr;
        return nullptr;
    }
    // A context can be current without a surface on the surfaceless platform or with this
    // extension; otherwise a 1 by 1 pbuffer stands in.
    const bool needsSurface =
        !surfaceless && !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    if (needsSurface) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        out->surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (out->surface == EGL_NO_SURFACE) {
            error = "eglCreatePbufferSurface failed (" + Hex(eglGetError()) + ")";
            out->surface = nullptr;
            return nullptr;
        }
    }
    if (!out->MakeCurrent()) {
        // The error code is read before the return destroys the context, since the destructor's
        // own EGL calls would replace it.
        error = "eglMakeCurrent failed (" + Hex(eglGetError()) + ")";
        return nullptr;
    }
    return out;
}

HeadlessEglContext::~HeadlessEglContext() {
    if (context != nullptr) {
        // EGL puts off destroying a context that is still current, so it is released first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
    if (surface != nullptr) {
        eglDestroySurface(display, surface);
    }
}

bool HeadlessEglContext::MakeCurrent() {
    EGLSurface s = surface != nullptr ? surface : EGL_NO_SURFACE;
    return eglMakeCurrent(display, s, s, context) == EGL_TRUE;
}

} // namespace Engine
