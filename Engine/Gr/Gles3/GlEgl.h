// EGL configuration, context and surfaces of an OpenGL ES 3 device: an ES 3
// context on an RGB888 configuration with 24 bits of depth and 8 of stencil,
// drawing either into the game window or, for a headless window, into an
// off-screen surface of the window's client size.
#pragma once

#include "Engine/Gr/Gles3/GlBind.h"

class GrWindow;

struct GlEglTarget {
    GlDisplayKind kind = GL_DISPLAY_DESKTOP;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    int width = 0;
    int height = 0;
};

// The display kind a window needs.
GlDisplayKind GlEglKindForWindow(GrWindow* window);
// Chooses the configuration and creates the context; false (with a log line
// naming the EGL error) when either fails. The display must be bound.
bool GlEglCreateContext(GlEglTarget* target);
// (Re)creates the surface for the window and makes it current with the
// context; false with a log line on failure (the old surface is gone then).
bool GlEglCreateSurface(GlEglTarget* target, GrWindow* window);
// The multisample levels the display offers with the device's kind of
// configuration: capability bits 0x400 (2 samples), 0x800 (4), 0x1000 (8)
// and 0x2000 (16). The display must be bound.
uint32_t GlEglMultisampleCaps(const GlEglTarget& target);
// Waits for the display's vertical blank at each swap (on) or not; a
// display that refuses keeps its own setting (logged).
void GlEglSetVsync(const GlEglTarget& target, bool on);
// Destroys surface and context (either may be absent).
void GlEglDestroy(GlEglTarget* target);
