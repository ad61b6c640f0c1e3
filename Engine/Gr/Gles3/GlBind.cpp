// The EGL displays of the OpenGL ES back-end.
#include "Engine/Gr/Gles3/GlBind.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <EGL/eglext.h>

#include <cstdarg>
#include <cstdlib>

namespace {

// Keeps one record per display kind and opens the display behind it on demand. GlBindAcquire and
// GlBindGetDisplay both pass through GlBindInit, which makes one attempt and remembers that it was
// made, whether or not it succeeded. The record holds a display only after eglInitialize has
// accepted it, so EGL_NO_DISPLAY stands for every kind of failure. Each failed step leaves its
// reason in s_failure through GlBindNoteFailure. The release that brings the count to 0 clears the
// record, and the next use tries again.
struct GlDisplayBinding {
    EGLDisplay display = EGL_NO_DISPLAY;
    unsigned m_refCount = 0;
    bool tried = false;
};

// Indexed directly by GlDisplayKind, so GL_DISPLAY_KINDS itself is out of range; the public
// functions assert this.
GlDisplayBinding s_binding[GL_DISPLAY_KINDS];
char s_failure[256];

// Gets a display handle that is not yet initialised; GlBindInit does that next. Each path that
// returns EGL_NO_DISPLAY has noted its reason first.
EGLDisplay GlOpenDisplay(GlDisplayKind kind) {
    if (kind == GL_DISPLAY_HEADLESS) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            GlBindNoteFailure("EGL: no platform displays (eglGetPlatformDisplayEXT missing)");
            return EGL_NO_DISPLAY;
        }
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) {
            // eglGetError also resets the error, so it is read once and kept for both the number
            // and the name.
            EGLint error = eglGetError();
            GlBindNoteFailure("EGL: no off-screen (surfaceless) display, error 0x%x (%s)", unsigned(error),
                              GlEglErrorName(error));
        }
        return display;
    }
    if (!getenv("DISPLAY")) {
        GlBindNoteFailure("EGL: no desktop display (DISPLAY is not set)");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) {
        EGLint error = eglGetError();
        GlBindNoteFailure("EGL: no display for the desktop, error 0x%x (%s)", unsigned(error),
                          GlEglErrorName(error));
    }
    return display;
}

void GlBindInit(GlDisplayKind kind) {
    GlDisplayBinding& binding = s_binding[kind];
    if (binding.tried)
        return;
    // Set before the outcome is known: after a failure later calls return at once instead of
    // logging the same error again.
    binding.tried = true;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        // Without any vendor library (a missing or broken EGL installation)
        // even the API cannot be chosen.
        EGLint error = eglGetError();
        GlBindNoteFailure("EGL: OpenGL ES is not available, error 0x%x (%s)", unsigned(error),
                          GlEglErrorName(error));
        return;
    }
    EGLDisplay display = GlOpenDisplay(kind);
    if (display == EGL_NO_DISPLAY)
        return;
    // A display that is already initialised may be initialised again without harm. This matters
    // after a full release, which leaves the display running in EGL.
    if (!eglInitialize(display, nullptr, nullptr)) {
        EGLint error = eglGetError();
        GlBindNoteFailure("EGL: eglInitialize failed, error 0x%x (%s)", unsigned(error), GlEglErrorName(error));
        return;
    }
    binding.display = display;
}

}  // namespace

void GlBindNoteFailure(const char format[], ...) {
    va_list args;
    va_start(args, format);
    StrPrintfV(s_failure, sizeof(s_failure), format, args);
    va_end(args);
    // The text goes through "%s" because a percent sign in it would otherwise be read as a format.
    LogWrite(LOG_ERROR, "%s", s_failure);
}

// Points into the static buffer, so the next failure overwrites the text; a later success does not
// clear it.
const char* GlBindGetFailure() {
    return s_failure;
}

// Each call needs its GlBindRelease, also when it returns false. After two failed calls the count
// is 2, and only the second release permits a new attempt.
bool GlBindAcquire(GlDisplayKind kind) {
    ASSERT(kind < GL_DISPLAY_KINDS);
    GlBindInit(kind);
    ++s_binding[kind].m_refCount;
    return s_binding[kind].display != EGL_NO_DISPLAY;
}

void GlBindRelease(GlDisplayKind kind) {
    ASSERT(kind < GL_DISPLAY_KINDS);
    GlDisplayBinding& binding = s_binding[kind];
    ASSERT(binding.m_refCount);
    if (--binding.m_refCount == 0) {
        // Forgotten, not terminated: other users of the desktop's EGL (and
        // Mesa's own exit handlers) may still hold it.
        binding.display = EGL_NO_DISPLAY;
        binding.tried = false;
    }
}

// With no reference held, a failed attempt still sticks until an acquire and release pair brings
// the count back to 0.
EGLDisplay GlBindGetDisplay(GlDisplayKind kind) {
    ASSERT(kind < GL_DISPLAY_KINDS);
    GlBindInit(kind);
    return s_binding[kind].display;
}

const char* GlEglErrorName(EGLint error) {
    switch (error) {
        case EGL_SUCCESS: return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
        case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
        case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
        default: return "unknown EGL error";
    }
}
