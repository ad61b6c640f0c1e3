// The EGL display of the OpenGL ES back-end, shared by every device and
// reference-counted. Two kinds exist: the desktop's display (X11), whose
// window surfaces show in the game window, and the surfaceless display of
// Mesa, whose off-screen surfaces serve headless devices (tests, machines
// without a desktop). The display is initialised on first use and never
// terminated.
#pragma once

#include <EGL/egl.h>

enum GlDisplayKind : unsigned {
    GL_DISPLAY_DESKTOP = 0,
    GL_DISPLAY_HEADLESS = 1,
    GL_DISPLAY_KINDS = 2,
};

// Takes a reference on the display, initialising it if needed; whether a
// display exists. The reference is taken even when it does not.
bool GlBindAcquire(GlDisplayKind kind);
void GlBindRelease(GlDisplayKind kind);
// The display, initialised on demand without a reference; EGL_NO_DISPLAY
// when there is none.
EGLDisplay GlBindGetDisplay(GlDisplayKind kind);
// Logs why the back-end could not make a display, context or surface (error
// severity) and keeps the line as the latest failure, so that the program can
// name the reason when it gives up on graphics.
void GlBindNoteFailure(const char format[], ...);
// The latest failure noted, "" when none.
const char* GlBindGetFailure();

// A short name of an EGL error code, for log lines.
const char* GlEglErrorName(EGLint error);
