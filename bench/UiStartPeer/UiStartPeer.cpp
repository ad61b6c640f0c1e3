// The peer of the UI start benchmark: the least a program does to show one
// frame through the same stack as the client. SDL2 makes the window (when
// there is a display), EGL an OpenGL ES 3 context on it (or on a pbuffer
// without a display), one cleared frame is presented, and the program says
// so on stderr and waits to be ended, as the client does.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main() {
    const bool display = getenv("DISPLAY") && getenv("DISPLAY")[0];
    SDL_Window* window = nullptr;
    EGLNativeWindowType native = 0;
    EGLDisplay egl = EGL_NO_DISPLAY;
    if (display) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return 1;
        window = SDL_CreateWindow("peer", 0, 0, 1024, 768, SDL_WINDOW_SHOWN);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!window || !SDL_GetWindowWMInfo(window, &info))
            return 1;
        native = EGLNativeWindowType(info.info.x11.window);
        egl = eglGetDisplay(EGLNativeDisplayType(info.info.x11.display));
    } else {
        // Off screen, as the client draws without a display: Mesa's
        // surfaceless platform.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return 1;
        egl = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API))
        return 1;
    const EGLint config[] = {EGL_SURFACE_TYPE, display ? EGL_WINDOW_BIT : EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES3_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig chosen;
    EGLint count = 0;
    if (!eglChooseConfig(egl, config, &chosen, 1, &count) || count < 1)
        return 1;
    const EGLint pbuffer[] = {EGL_WIDTH, 1024, EGL_HEIGHT, 768, EGL_NONE};
    EGLSurface surface = display ? eglCreateWindowSurface(egl, chosen, native, nullptr)
                                 : eglCreatePbufferSurface(egl, chosen, pbuffer);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(egl, chosen, EGL_NO_CONTEXT, attributes);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT || !eglMakeCurrent(egl, surface, surface, context))
        return 1;
    glClearColor(0.11f, 0.16f, 0.24f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    eglSwapBuffers(egl, surface);
    glFinish();
    fprintf(stderr, "first frame shown\n");
    fflush(stderr);
    pause();
    return 0;
}
