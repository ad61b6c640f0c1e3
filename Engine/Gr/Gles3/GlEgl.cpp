// EGL configuration, context and surfaces of an OpenGL ES 3 device.
#include "Engine/Gr/Gles3/GlEgl.h"

#include "Base/Os/OsWindow.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Window/GrWindow.h"

#include <EGL/eglext.h>

#include <algorithm>
#include <iterator>
#include <vector>

// The answer has to agree with the window later given to GlEglCreateSurface, which asks IsHeadless
// again: a configuration picked for pbuffers need not support window surfaces, nor the other way
// round.
GlDisplayKind GlEglKindForWindow(GrWindow* window) {
    return window->IsHeadless() ? GL_DISPLAY_HEADLESS : GL_DISPLAY_DESKTOP;
}

namespace {

// The device's kind of configuration; with sampleBuffers, one with a
// multisample buffer.
void ConfigAttribs(const GlEglTarget& target, bool sampleBuffers, EGLint out[20]) {
    const EGLint surfaceBit = target.kind == GL_DISPLAY_HEADLESS ? EGL_PBUFFER_BIT : EGL_WINDOW_BIT;
    // EGL treats the colour, depth and stencil sizes as minimums, so a configuration with 10-bit
    // channels also matches a request for 8.
    const EGLint attribs[] = {
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
        EGL_COLOR_BUFFER_TYPE, EGL_RGB_BUFFER,
        EGL_RED_SIZE, 8,
        EGL_GREEN_SIZE, 8,
        EGL_BLUE_SIZE, 8,
        EGL_DEPTH_SIZE, 24,
        EGL_STENCIL_SIZE, 8,
        EGL_SURFACE_TYPE, surfaceBit,
        EGL_SAMPLE_BUFFERS, sampleBuffers ? 1 : 0,
        EGL_NONE,
    };
    // Nine pairs and the terminator take 19 of the 20 slots. A tenth pair would need 21, and then
    // the array in MatchingConfigs must grow too, since the parameter's size is not checked
    // against the caller's array.
    static_assert(sizeof(attribs) / sizeof(attribs[0]) <= 20);
    std::copy(std::begin(attribs), std::end(attribs), out);
}

// Every configuration of the device's kind (with sampleBuffers, those with
// a multisample buffer), in EGL's order; empty when there is none.
std::vector<EGLConfig> MatchingConfigs(const GlEglTarget& target, bool sampleBuffers) {
    EGLint attribs[20];
    ConfigAttribs(target, sampleBuffers, attribs);
    EGLint count = 0;
    // With no output array EGL only reports how many configurations match. Finding none is still a
    // success, hence the separate test of the count.
    if (!eglChooseConfig(target.display, attribs, nullptr, 0, &count) || count < 1)
        return {};
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    if (!eglChooseConfig(target.display, attribs, configs.data(), count, &count) || count < 1)
        return {};
    // The second call writes back how many handles it really stored; trimming to that leaves no
    // null entries at the end.
    configs.resize(static_cast<size_t>(count));
    return configs;
}

// The first configuration (in EGL's order) whose colour channels are
// exactly 8 bits, else EGL's first match; null without any. EGL sorts
// deeper colour first, so Mesa's first match for an off-screen surface is
// 10 bits a channel, a format no window on an ordinary 24-bit display has:
// off-screen pictures would then be drawn (and converted on every pixel
// write) unlike the window's.
EGLConfig ChooseExactColourConfig(const GlEglTarget& target) {
    const std::vector<EGLConfig> configs = MatchingConfigs(target, false);
    if (configs.empty())
        return nullptr;
    for (EGLConfig config : configs) {
        EGLint red = 0, green = 0, blue = 0;
        // A configuration whose attributes cannot be read is passed over like one of the wrong
        // depth. Alpha is not compared.
        if (eglGetConfigAttrib(target.display, config, EGL_RED_SIZE, &red) &&
            eglGetConfigAttrib(target.display, config, EGL_GREEN_SIZE, &green) &&
            eglGetConfigAttrib(target.display, config, EGL_BLUE_SIZE, &blue) && red == 8 && green == 8 && blue == 8)
            return config;
    }
    return configs.front();
}

}  // namespace

uint32_t GlEglMultisampleCaps(const GlEglTarget& target) {
    if (target.display == EGL_NO_DISPLAY)
        return 0;
    uint32_t caps = 0;
    for (EGLConfig config : MatchingConfigs(target, true)) {
        EGLint samples = 0;
        if (!eglGetConfigAttrib(target.display, config, EGL_SAMPLES, &samples))
            continue;
        // Each sample count adds its own bit, so configurations with 2 and 4 samples together give
        // 0xC00; duplicates change nothing and other counts add no bit.
        caps |= samples == 2 ? 0x400u : samples == 4 ? 0x800u : samples == 8 ? 0x1000u : samples == 16 ? 0x2000u : 0u;
    }
    return caps;
}

// EGL applies the interval to the surface current on the calling thread, so this belongs after a
// successful GlEglCreateSurface on that same thread. A refusal is only logged.
void GlEglSetVsync(const GlEglTarget& target, bool on) {
    if (target.display == EGL_NO_DISPLAY || target.surface == EGL_NO_SURFACE)
        return;
    if (!eglSwapInterval(target.display, on ? 1 : 0)) {
        // eglGetError clears the error as it returns it, so it is read once and kept for both the
        // number and the name.
        const EGLint error = eglGetError();
        LogWrite(2, "EGL: the display keeps its own vertical sync (0x%x, %s)", unsigned(error), GlEglErrorName(error));
    }
}

// Takes display, configuration and context in that order, each needing the one before. The context
// is not made current here; GlEglCreateSurface does that. After a failure the target keeps what it
// got so far, which GlEglDestroy can handle.
bool GlEglCreateContext(GlEglTarget* target) {
    target->display = GlBindGetDisplay(target->kind);
    if (target->display == EGL_NO_DISPLAY)
        return false;
    target->config = ChooseExactColourConfig(*target);
    // Having no match is not an EGL error, so the code logged here can be EGL_SUCCESS.
    if (!target->config) {
        EGLint error = eglGetError();
        GlBindNoteFailure("EGL: no RGB888 D24S8 configuration for OpenGL ES 3 (0x%x, %s)", unsigned(error),
                          GlEglErrorName(error));
        return false;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    target->context = eglCreateContext(target->display, target->config, EGL_NO_CONTEXT, contextAttribs);
    if (target->context == EGL_NO_CONTEXT) {
        EGLint error = eglGetError();
        GlBindNoteFailure("EGL: cannot create an OpenGL ES 3 context (0x%x, %s)", unsigned(error),
                          GlEglErrorName(error));
        return false;
    }
    return true;
}

// Can be called again for a new surface: the context is kept, and with it the GL objects it owns.
bool GlEglCreateSurface(GlEglTarget* target, GrWindow* window) {
    if (target->surface != EGL_NO_SURFACE) {
        // EGL puts off destroying a surface that is still current, and a native window can carry
        // only one EGL surface at a time, so the old one is released before it is destroyed.
        eglMakeCurrent(target->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(target->display, target->surface);
        // Without this reset, a window with no native handle would leave the destroyed surface in
        // the target and pass the check below.
        target->surface = EGL_NO_SURFACE;
    }
    if (window->IsHeadless()) {
        MathRectI area = window->GetClientArea();
        const EGLint attribs[] = {EGL_WIDTH, area.x1 - area.x0, EGL_HEIGHT, area.y1 - area.y0, EGL_NONE};
        target->surface = eglCreatePbufferSurface(target->display, target->config, attribs);
    } else {
        auto native = static_cast<EGLNativeWindowType>(OsWindowGetNativeWindow(window->GetHandle()));
        if (native)
            target->surface = eglCreateWindowSurface(target->display, target->config, native, nullptr);
    }
    if (target->surface == EGL_NO_SURFACE) {
        EGLint error = eglGetError();
        GlBindNoteFailure("EGL: cannot create the %s surface (0x%x, %s)", window->IsHeadless() ? "off-screen" : "window",
                          unsigned(error), GlEglErrorName(error));
        return false;
    }
    // On failure here the new surface stays in the target, to be destroyed by the next call or by
    // GlEglDestroy.
    if (!eglMakeCurrent(target->display, target->surface, target->surface, target->context)) {
        EGLint error = eglGetError();
        GlBindNoteFailure("EGL: cannot make the context current (0x%x, %s)", unsigned(error),
                          GlEglErrorName(error));
        return false;
    }
    // The size is the one EGL gave the surface, not the one requested; a call that failed earlier
    // leaves the previous width and height in place.
    eglQuerySurface(target->display, target->surface, EGL_WIDTH, &target->width);
    eglQuerySurface(target->display, target->surface, EGL_HEIGHT, &target->height);
    return true;
}

void GlEglDestroy(GlEglTarget* target) {
    if (target->display == EGL_NO_DISPLAY)
        return;
    // A context or surface that is still current would only be marked for deletion, so both are
    // released first.
    eglMakeCurrent(target->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (target->surface != EGL_NO_SURFACE)
        eglDestroySurface(target->display, target->surface);
    if (target->context != EGL_NO_CONTEXT)
        eglDestroyContext(target->display, target->context);
    // Clearing the handles makes a second call harmless. The display is neither terminated nor
    // cleared.
    target->surface = EGL_NO_SURFACE;
    target->context = EGL_NO_CONTEXT;
}
