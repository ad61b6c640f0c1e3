// The OpenGL ES 3 device: creation with its window and EGL context, the
// window surface, changed settings, window events and the per-frame
// commands. Runs on the render thread only.
#include "Engine/Gr/Gles3/GlDev.h"

#include "Base/Os/OsWindow.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Window/GrWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace IGles3 {
namespace {

// The adapter's PCI vendor and device ids from the kernel's DRM devices;
// a software renderer has none (both 0).
uint32_t ReadHexFile(const char path[]) {
    FILE* file = fopen(path, "re");
    if (!file)
        return 0;
    unsigned value = 0;
    if (fscanf(file, "%x", &value) != 1)
        value = 0;
    fclose(file);
    return value;
}

void GlAdapterIds(uint32_t* vendorId, uint32_t* deviceId) {
    *vendorId = *deviceId = 0;
    if (GlIsSoftwareRenderer())
        return;
    *vendorId = ReadHexFile("/sys/class/drm/card0/device/vendor");
    *deviceId = ReadHexFile("/sys/class/drm/card0/device/device");
}


bool s_updating;

// Headless windows start at this size until the mode's metrics place them.
constexpr int32_t GL_HEADLESS_DEFAULT_WIDTH = 640;
constexpr int32_t GL_HEADLESS_DEFAULT_HEIGHT = 480;

uint32_t GlMetric(GlContext* context, uint32_t metric, uint32_t fallback = 0) {
    uint32_t value = fallback;
    context->callbacks->devQueryMetric(context->id, metric, &value);
    return value;
}

void GlPublishMetric(GlContext* context, uint32_t metric, uint32_t value, bool notify) {
    context->callbacks->devSetModeMetric(context->id, context->devMode, metric, value, notify);
}

// The size of what is drawn into: the render-target texture when one is
// bound and known, else the surface.
void GlTargetSize(GlContext* context, int32_t* width, int32_t* height) {
    *width = context->egl.width;
    *height = context->egl.height;
    if (context->framebufferBound && context->devRenderTarget != DDI_INVALID_ID) {
        uint32_t w = 0, h = 0, levels = 0, flags = 0;
        context->callbacks->textureGetInfo(context->devRenderTarget, &w, &h, &levels, &flags);
        if (w && h) {
            *width = int32_t(w);
            *height = int32_t(h);
        }
    }
}

}  // namespace

bool GlViewportPixels(GlContext* context, int32_t box[4], int32_t* width, int32_t* height) {
    GlTargetSize(context, width, height);
    if (*width < 0 || *height < 0) {
        LogWrite(LOG_ERROR, "rt 0x%x, width %u, height %u, bb width %u, bb height %u", context->devRenderTarget,
                 unsigned(*width), unsigned(*height), unsigned(context->egl.width), unsigned(context->egl.height));
        return false;
    }
    const float* v = context->viewport;
    const int32_t x0 = int32_t(std::lround(v[0] * *width)), y0 = int32_t(std::lround(v[1] * *height));
    const int32_t x1 = int32_t(std::lround(v[2] * *width)), y1 = int32_t(std::lround(v[3] * *height));
    box[0] = x0;
    box[1] = y0;
    box[2] = x1 - x0;
    box[3] = y1 - y0;
    return true;
}

namespace {

void GlApplyViewport(GlContext* context) {
    int32_t box[4], width, height;
    if (GlViewportPixels(context, box, &width, &height))
        glViewport(box[0], box[1], box[2], box[3]);
}

void GlApplyCursor(GlContext* context) {
    if (!context->devWindow)
        return;
    if (context->cursorTexture == DDI_INVALID_ID) {
        context->devWindow->ReleaseCursor();
        return;
    }
    uint8_t alpha[32 * 32];
    uint32_t color[32 * 32];
    if (!context->callbacks->textureBlt(context->cursorTexture, alpha, GR_FORMAT_A8, 32, 0) ||
        !context->callbacks->textureBlt(context->cursorTexture, color, GR_FORMAT_A8R8G8B8, 32 * 4, 0)) {
        context->devWindow->ReleaseCursor();
        return;
    }
    for (unsigned i = 0; i < 32 * 32; ++i)
        if (alpha[i] < 128)
            color[i] = 0;
    context->devWindow->SetCursorImage(GR_FORMAT_A8R8G8B8, color, alpha, context->cursorHotX, context->cursorHotY);
}

// The window rectangle from the mode's metrics, fitted to the display.
void GlWindowPlacement(GlContext* context, uint32_t mask) {
    GrWindow* window = context->devWindow;
    MathRectI rect = window->GetClientArea();
    if (context->devMode == GR_MODE_WINDOWED) {
        rect.x0 = int32_t(GlMetric(context, GR_METRIC_WINDOW_X, uint32_t(rect.x0)));
        rect.y0 = int32_t(GlMetric(context, GR_METRIC_WINDOW_Y, uint32_t(rect.y0)));
    }
    int32_t width = int32_t(GlMetric(context, GR_METRIC_WIDTH, uint32_t(rect.x1 - rect.x0)));
    int32_t height = int32_t(GlMetric(context, GR_METRIC_HEIGHT, uint32_t(rect.y1 - rect.y0)));
    if (width <= 0 || height <= 0) {
        width = GL_HEADLESS_DEFAULT_WIDTH;
        height = GL_HEADLESS_DEFAULT_HEIGHT;
    }
    rect.x1 = rect.x0 + width;
    rect.y1 = rect.y0 + height;
    context->monitor = window->GetMonitor();
    if (context->devMode == GR_MODE_WINDOWED)
        rect = window->FitRect(rect, (mask & GR_PENDING_BORDERLESS) != 0);
    context->windowRect = rect;
    GlPublishMetric(context, GR_METRIC_WINDOW_X, uint32_t(rect.x0), false);
    GlPublishMetric(context, GR_METRIC_WINDOW_Y, uint32_t(rect.y0), false);
    GlPublishMetric(context, GR_METRIC_WIDTH, uint32_t(rect.x1 - rect.x0), false);
    GlPublishMetric(context, GR_METRIC_HEIGHT, uint32_t(rect.y1 - rect.y0), false);
}

void GlWindowPositionSync(GlContext* context) {
    if (context->devMode == GR_MODE_HIDDEN) {
        // A hidden desktop window stays as it is. A headless window's client
        // area sizes the off-screen surface, so it follows the device's size:
        // a capture then reads exactly the picture the device drew.
        const int32_t width = int32_t(GlMetric(context, GR_METRIC_WIDTH));
        const int32_t height = int32_t(GlMetric(context, GR_METRIC_HEIGHT));
        if (context->devWindow->IsHeadless() && width > 0 && height > 0) {
            const MathRectI area = context->devWindow->GetClientArea();
            context->devWindow->Move(area.x0, area.y0, width, height);
        }
        return;
    }
    int32_t x = int32_t(GlMetric(context, GR_METRIC_WINDOW_X));
    int32_t y = int32_t(GlMetric(context, GR_METRIC_WINDOW_Y));
    if (context->devMode == GR_MODE_FULLSCREEN)
        x = y = 0;  // a full-screen window covers its display from its corner
    context->devWindow->SetSize(int32_t(GlMetric(context, GR_METRIC_WIDTH)),
                                int32_t(GlMetric(context, GR_METRIC_HEIGHT)));
    context->devWindow->Move(x, y, int32_t(GlMetric(context, GR_METRIC_WIDTH)),
                             int32_t(GlMetric(context, GR_METRIC_HEIGHT)));
}

// The two compatibility levels the device publishes as metrics 20 and 21 (0
// to 2; the preferences' graphics defaults read them). Every adapter is at
// the full level 2 unless known to be weaker, and the weaker adapters are all
// of the generations before third-model shaders; an OpenGL ES 3 context has
// vertex and fragment shaders beyond those, so from version 3 both are 2.
uint32_t GlCompatLevel() {
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    return major >= 3 ? 2u : 0u;
}

bool GlCreateSurface(GlContext* context) {
    // GL objects belong to the surface's lifetime in the reset contract:
    // they are let go here and made again once the new surface is current.
    if (context->egl.surface != EGL_NO_SURFACE) {
        if (context->framebufferBound)
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        BufferDestroy(context);
        GlWindowPictureRelease(context);
        TextureReleaseDeviceObjects(context);
    }
    context->framebufferBound = 0;
    context->sceneDepth = 0;
    if (context->windowDepth == GL_WINDOW_DEPTH_CLEARED)
        context->windowDepth = GL_WINDOW_DEPTH_UNKNOWN;
    if (!GlEglCreateSurface(&context->egl, context->devWindow))
        return false;
    glGetError();
    context->maxAnisotropy = 1.0f;
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (name && strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0)
            glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT */, &context->maxAnisotropy);
    }
    const uint32_t level = GlCompatLevel();
    uint32_t vendorId = 0, deviceId = 0;
    GlAdapterIds(&vendorId, &deviceId);
    for (uint32_t mode = 0; mode < GR_MODES; ++mode) {
        context->callbacks->devSetModeMetric(context->id, mode, GR_METRIC_VENDOR_ID, vendorId, false);
        context->callbacks->devSetModeMetric(context->id, mode, GR_METRIC_DEVICE_ID, deviceId, false);
        context->callbacks->devSetModeMetric(context->id, mode, GR_METRIC_VIDEO_MEMORY, GlDdiGetVideoMemory(),
                                             false);
        context->callbacks->devSetModeMetric(context->id, mode, GR_METRIC_COMPAT_LEVEL_0, level, false);
        context->callbacks->devSetModeMetric(context->id, mode, GR_METRIC_COMPAT_LEVEL_1, level, false);
    }
    DrawStateReset(context);
    ShaderResetDeviceStates(context);
    TextureRebuildLost(context);
    GlPublishMetric(context, GR_METRIC_CAPS, context->caps, false);
    return true;
}

// The display's gamma from metric 4 (16.16 fixed point; 0 is 1.0). A
// display that refuses (a virtual X display does) keeps its own; the
// setting stays for the next display.
void GlApplyGamma(GlContext* context) {
    OsWindow* window = context->devWindow ? context->devWindow->GetHandle() : nullptr;
    if (!window)
        return;
    const uint32_t metric = GlMetric(context, GR_METRIC_GAMMA);
    const float gamma = metric ? float(metric) / 65536.0f : 1.0f;
    if (!OsWindowSetGamma(window, gamma))
        LogWrite(2, "Graphics: the display refuses a gamma of %.2f; the setting is kept", double(gamma));
}

void GlWindowEvent(GrWindow*, const WindowEvent& event, void* param) {
    auto* context = static_cast<GlContext*>(param);
    switch (event.type) {
        case WINDOW_EVENT_DESTROY:
            context->devWindow = nullptr;
            context->monitor = -1;
            context->devMode = GR_MODE_HIDDEN;
            break;
        case WINDOW_EVENT_MOVE:
            if (s_updating || !context->devWindow || context->devWindow->IsMinimized())
                break;
            GlPublishMetric(context, GR_METRIC_WINDOW_X, uint32_t(event.value[0]), true);
            GlPublishMetric(context, GR_METRIC_WINDOW_Y, uint32_t(event.value[1]), true);
            if (context->devMode == GR_MODE_WINDOWED && context->devWindow->GetMonitor() != context->monitor)
                GlPublishMetric(context, GR_METRIC_WIDTH, GlMetric(context, GR_METRIC_WIDTH), true);
            break;
        case WINDOW_EVENT_SIZE:
            if (s_updating)
                break;
            GlPublishMetric(context, GR_METRIC_WIDTH, uint32_t(event.value[0]), true);
            GlPublishMetric(context, GR_METRIC_HEIGHT, uint32_t(event.value[1]), true);
            break;
        case WINDOW_EVENT_DISPLAY_CHANGE:
            if (context->devMode != GR_MODE_WINDOWED)
                break;
            if (s_updating)
                context->deferredMask = 0x2005;
            else
                GlDevUpdate(context, 0x2005);
            break;
        default:  // create, full-screen and windowed requests, Tab, Alt characters: nothing here
            break;
    }
}

}  // namespace

int32_t GlDevCreate(GlContext* context, uint32_t adapter) {
    const bool headless = GlDdiIsHeadless();
    context->egl.kind = headless ? GL_DISPLAY_HEADLESS : GL_DISPLAY_DESKTOP;
    if (!GlBindAcquire(context->egl.kind))
        return DDI_RESULT_NO_INTERFACE;
    if (adapter != 0)
        return DDI_RESULT_NO_DEVICE;
    context->caps = GlDdiGetCaps();
    const char* title = context->callbacks->devGetTitle(context->id);
    context->devWindow = headless ? GrWindowCreateHeadless(title, GL_HEADLESS_DEFAULT_WIDTH,
                                                           GL_HEADLESS_DEFAULT_HEIGHT, GlWindowEvent, context)
                                  : GrWindowCreate(title, 0, GlWindowEvent, context);
    if (!context->devWindow)
        return DDI_RESULT_NO_DEVICE;
    context->viewport[0] = context->viewport[1] = 0;
    context->viewport[2] = context->viewport[3] = 1;
    context->frame = 1;
    context->frustumId = DDI_INVALID_ID;
    context->cursorTexture = DDI_INVALID_ID;
    context->devRenderTarget = DDI_INVALID_ID;
    context->devMode = GR_MODE_WINDOWED;
    context->boneGroupLimit = 67;
    if (!GlEglCreateContext(&context->egl)) {
        GlEglDestroy(&context->egl);
        context->devWindow->Destroy();
        return DDI_RESULT_NO_DEVICE;
    }
    context->caps |= GlEglMultisampleCaps(context->egl);
    return DDI_RESULT_OK;
}

int32_t GlDevDisableCaps(GlContext* context, uint32_t caps) {
    context->caps &= ~caps;
    GlPublishMetric(context, GR_METRIC_CAPS, context->caps, false);
    LogWrite(LOG_DEBUG, "GlES: capabilities 0x%x disabled, 0x%x left", caps, context->caps);
    return DDI_RESULT_OK;
}

int32_t GlDevDestroy(GlContext* context) {
    ASSERT(!s_updating);
    s_updating = true;
    if (context->egl.surface != EGL_NO_SURFACE) {
        GlDrawShaderHooks().destroyAll(context);
        BufferDestroy(context);
        ShaderDestroyDeviceStates(context);
        GlWindowPictureRelease(context);
        TextureDestroyAll(context);
        if (context->framebuffer)
            glDeleteFramebuffers(1, &context->framebuffer);
        context->framebuffer = 0;
        if (context->copyFramebuffer)
            glDeleteFramebuffers(1, &context->copyFramebuffer);
        context->copyFramebuffer = 0;
    }
    GlEglDestroy(&context->egl);
    if (context->devWindow) {
        context->devWindow->Destroy();
        ASSERT(!context->devWindow);
    } else {
        ASSERT(context->devMode == GR_MODE_HIDDEN || context->caps == 0);
    }
    s_updating = false;
    GlBindRelease(context->egl.kind);
    return DDI_RESULT_OK;
}

int32_t GlDevUpdate(GlContext* context, uint32_t mask) {
    if (GlBindGetDisplay(context->egl.kind) == EGL_NO_DISPLAY)
        return DDI_RESULT_NO_INTERFACE;
    if (!context->devWindow)
        return DDI_RESULT_OK;
    mask |= context->deferredMask;
    context->deferredMask = 0;
    ASSERT(!s_updating);
    s_updating = true;

    uint32_t mode = GR_MODE_WINDOWED;
    if (context->callbacks->devGetMode(context->id, &mode))
        context->devMode = mode;
    context->callbacks->devSetMode(context->id, context->devMode, false);

    if (mask & 0x10000)
        context->devWindow->SetTitle(context->callbacks->devGetTitle(context->id));
    if ((mask & GL_UPDATE_RESET_BITS) && !context->devWindow->IsMinimized()) {
        context->devWindow->SetMode(context->devMode, GlMetric(context, GR_METRIC_BORDERLESS), nullptr);
        GlWindowPlacement(context, mask);
        GlWindowPositionSync(context);
        GlCreateSurface(context);
        context->devWindow->Show();
    } else if (mask & 0x400) {
        GlWindowPlacement(context, mask);
        GlWindowPositionSync(context);
    }
    if (mask & 0x2082) {
        context->appliedClipPlanes = uint32_t(context->clipPlanes.size());
        context->frustumId = DDI_INVALID_ID;
    }
    if ((mask & 0x2080) && context->egl.surface != EGL_NO_SURFACE)
        GlApplyCursor(context);
    if ((mask & 0x42080) && context->egl.surface != EGL_NO_SURFACE)
        GlApplyViewport(context);
    if ((mask & 0x24000) && context->egl.surface != EGL_NO_SURFACE) {
        // Shader quality or filtering changed: programs are made again.
        GlDrawShaderHooks().destroyAll(context);
        ShaderResetDeviceStates(context);
        DrawStateReset(context);
    }
    if (mask & 0x8000)
        TextureSetQualitySkip(context, GlMetric(context, GR_METRIC_TEXTURE_LOD, 0));
    if (mask & 0x800)
        GlEglSetVsync(context->egl, GlMetric(context, GR_METRIC_VSYNC) != 0);
    if (mask & 0x20)
        GlApplyGamma(context);
    s_updating = false;
    return DDI_RESULT_OK;
}

int32_t GlDevReset(GlContext* context) {
    if (context->egl.surface == EGL_NO_SURFACE || !context->devWindow)
        return DDI_RESULT_NO_DEVICE;
    GlCreateSurface(context);
    return DDI_RESULT_OK;
}

int32_t GlDevClear(GlContext* context, const DdiCmdClear& cmd) {
    if (context->egl.context == EGL_NO_CONTEXT || context->egl.surface == EGL_NO_SURFACE)
        return DDI_RESULT_NO_DEVICE;
    GLbitfield bits = 0;
    // A clear covers the viewport, not the whole target: a frame's 3-D view
    // (a character in a grid cell) clears its own rectangle, and the rest of
    // the window keeps what was drawn there (and the rasteriser does not
    // fill the whole window for each of them).
    int32_t box[4], width, height;
    const bool part = GlViewportPixels(context, box, &width, &height) &&
                      (box[0] > 0 || box[1] > 0 || box[0] + box[2] < width || box[1] + box[3] < height);
    const bool window = !context->framebufferBound;
    if ((cmd.flags & DDI_CLEAR_COLOR) && window && !part) {
        // The whole window: put off until its colour is needed (a
        // full-window opaque draw first makes it unneeded).
        context->windowColorPending = true;
        context->windowClearColor = cmd.color;
    } else if (cmd.flags & DDI_CLEAR_COLOR) {
        if (window)
            GlDevWindowColorNeeded(context);  // the part goes over the whole clear
        glClearColor(float((cmd.color >> 16) & 0xFF) / 255.0f, float((cmd.color >> 8) & 0xFF) / 255.0f,
                     float(cmd.color & 0xFF) / 255.0f, float(cmd.color >> 24) / 255.0f);
        bits |= GL_COLOR_BUFFER_BIT;
        if (context->draw.state.colorWrite != 15) {
            // A pass that wrote only alpha (or nothing) must not limit the clear.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            context->draw.state.colorWrite = 15;
        }
    }
    if ((cmd.flags & DDI_CLEAR_DEPTH) && !context->depthDisabled) {
        if (window)
            context->sceneDepth = 0;
        if (!window || (context->windowDepth == GL_WINDOW_DEPTH_UNKNOWN && part)) {
            glDepthMask(GL_TRUE);
            context->draw.state.depthWrite = 1;
            // The back-end never turns the stencil test on, so nothing reads
            // or writes stencil values: clearing them with the depth lets the
            // rasteriser fill whole depth-stencil words instead of keeping
            // the stencil bits of each.
            bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        } else if (context->windowDepth == GL_WINDOW_DEPTH_UNKNOWN) {
            context->windowDepth = GL_WINDOW_DEPTH_CLEAR_PENDING;
        }
    }
    if ((cmd.flags & DDI_CLEAR_STENCIL) && !context->depthDisabled)
        bits |= GL_STENCIL_BUFFER_BIT;
    if (!bits)
        return DDI_RESULT_OK;
    if (part) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], std::max(box[2], 0), std::max(box[3], 0));
    }
    glClear(bits);
    if (part)
        glDisable(GL_SCISSOR_TEST);
    return DDI_RESULT_OK;
}

void GlDevWindowDepthNeeded(GlContext* context) {
    if (context->windowDepth != GL_WINDOW_DEPTH_CLEAR_PENDING)
        return;
    // The scissor test is on only inside a clear: this one fills the window.
    if (!context->draw.state.depthWrite)
        glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!context->draw.state.depthWrite)
        glDepthMask(GL_FALSE);
    context->windowDepth = GL_WINDOW_DEPTH_CLEARED;
}

void GlDevWindowColorNeeded(GlContext* context) {
    if (!context->windowColorPending)
        return;
    context->windowColorPending = false;
    const uint32_t color = context->windowClearColor;
    glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                 float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
    // The scissor test is on only inside a clear: this one fills the window,
    // whatever the colour writes of the draw being set up.
    uint32_t& write = context->draw.state.colorWrite;
    if (write != 15)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (context->framebufferBound)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (context->framebufferBound)
        glBindFramebuffer(GL_FRAMEBUFFER, context->framebufferBound);
    if (write == 0xFFFFFFFF)
        write = 15;  // unknown until now: the mask is all on
    else if (write != 15)
        glColorMask(write == 15, write == 15, write == 15, write != 0);
}

int32_t GlDevEndFrame(GlContext* context, const DdiCmdEndFrame& cmd) {
    if (context->egl.surface == EGL_NO_SURFACE)
        return DDI_RESULT_NO_DEVICE;
    if (!context->devWindow)
        return DDI_RESULT_OK;
    GlDevWindowColorNeeded(context);
    if (!cmd.skipPresent) {
        eglSwapBuffers(context->egl.display, context->egl.surface);
        // The next back buffer's depth is whatever the surface keeps (a
        // clear still put off is carried out when a draw needs it).
        if (context->windowDepth == GL_WINDOW_DEPTH_CLEARED)
            context->windowDepth = GL_WINDOW_DEPTH_UNKNOWN;
    }
    BufferFrameEnd(context);
    context->frame = context->frame == 0xFFFFFFFF ? 1 : context->frame + 1;
    context->textureBytesThisFrame = 0;
    // The desktop's events are taken once a frame so the window stays
    // responsive; the input layer reads them through the pump's hook.
    GrWindowPump();
    return DDI_RESULT_OK;
}

int32_t GlDevCapture(GlContext* context, const DdiCmdCapture& cmd) {
    if (context->egl.surface == EGL_NO_SURFACE)
        return DDI_RESULT_NO_DEVICE;
    int32_t targetWidth, targetHeight;
    GlTargetSize(context, &targetWidth, &targetHeight);
    if (targetWidth <= 0 || targetHeight <= 0)
        return DDI_RESULT_UNSUPPORTED;
    const uint32_t width = uint32_t(targetWidth), height = uint32_t(targetHeight);
    const size_t pitch = size_t(width) * 4;
    // One read-back buffer per thread, kept for the next capture: a
    // screenshot or a recorded run's captures then neither clear nor fault
    // in a fresh picture's worth of pages each time.
    static thread_local std::unique_ptr<uint8_t[]> s_pixels;
    static thread_local size_t s_pixelBytes;
    if (s_pixelBytes < pitch * height) {
        s_pixels.reset(new uint8_t[pitch * height]);
        s_pixelBytes = pitch * height;
    }
    uint8_t* const pixels = s_pixels.get();
    if (!context->framebufferBound)
        GlDevWindowColorNeeded(context);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    auto callback = reinterpret_cast<GrCaptureCallback>(cmd.callback.Get<void>());
    if (!callback)
        return DDI_RESULT_OK;
    // GL reads bottom row first; the callback gets the top row first. Each
    // row goes over on its own, read from the bottom up, so the picture is
    // turned over while it is converted instead of in a pass of its own.
    const uint32_t destPitch = cmd.width * ImgFmtGetBitCount(cmd.format) / 8;
    const uint32_t rows = std::min(cmd.height, height);
    auto* dest = static_cast<uint8_t*>(cmd.bits.Get<void>());
    const uint32_t destRow[2] = {cmd.width, 1};
    const uint32_t sourceRow[2] = {width, 1};
    for (uint32_t row = 0; row < rows; ++row)
        callback(dest + size_t(row) * destPitch, cmd.format, destRow, pixels + size_t(height - 1 - row) * pitch,
                 GR_FORMAT_A8B8G8R8, sourceRow, uint32_t(pitch));
    return DDI_RESULT_OK;
}

namespace {

// The unit the copy binds its texture on: one no sampler uses (the uploads'
// unit), so the samplers' tracked bindings stay as they are.
constexpr GLuint kCopyUnit = 15;

// The current render target's picture into a texture of its size. The copy
// goes through the texture's own unit binding, not a framebuffer: a texture
// never attached to a framebuffer is sampled by a software rasteriser
// without finishing the frame's drawing first, which every further texture
// that has been drawn into costs.
int32_t CopyRenderTarget(GlContext* context, GLuint color, uint32_t width, uint32_t height) {
    const GlTexture* target = TextureGet(context, context->devRenderTarget);
    if (!target || target->width != width || target->height != height) {
        LogWrite(LOG_ERROR, "Render target copy into a %ux%u texture from a %ux%u target refused", width, height,
                 target ? target->width : 0, target ? target->height : 0);
        return DDI_RESULT_FAILED;
    }
    if (target->name == color)
        return DDI_RESULT_OK;
    glActiveTexture(GL_TEXTURE0 + kCopyUnit);
    glBindTexture(GL_TEXTURE_2D, color);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, GLsizei(width), GLsizei(height));
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0 + context->textures.activeUnit);
    return DDI_RESULT_OK;
}

}  // namespace

int32_t GlDevCopyBackBuffer(GlContext* context, const DdiCmdCopyBackBuffer& cmd) {
    if (context->egl.surface == EGL_NO_SURFACE)
        return DDI_RESULT_NO_DEVICE;
    GLuint color = 0, depth = 0;
    uint32_t width = 0, height = 0;
    const int32_t result =
        TextureGetForTarget(context, cmd.textureId, false, true, false, &color, &depth, &width, &height);
    if (!color)
        return result;
    if (context->framebufferBound)
        return CopyRenderTarget(context, color, width, height);
    if (int32_t(width) != context->egl.width || int32_t(height) != context->egl.height) {
        LogWrite(2, "Back buffer copy into a %ux%u texture from a %dx%d back buffer refused", width, height,
                 context->egl.width, context->egl.height);
        return DDI_RESULT_FAILED;
    }
    // A blit between framebuffers leaves the texture units' bindings (which
    // the state cache tracks) as they are.
    GlDevWindowColorNeeded(context);
    if (!context->copyFramebuffer)
        glGenFramebuffers(1, &context->copyFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context->copyFramebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glBlitFramebuffer(0, 0, GLint(width), GLint(height), 0, 0, GLint(width), GLint(height), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, context->framebufferBound);
    return DDI_RESULT_OK;
}

int32_t GlDevSetRenderTarget(GlContext* context, const DdiCmdSetRenderTarget& cmd) {
    if (context->egl.surface == EGL_NO_SURFACE)
        return DDI_RESULT_NO_DEVICE;
    context->devRenderTarget = cmd.colorId;
    if (cmd.colorId == DDI_INVALID_ID) {
        context->depthDisabled = 0;
        if (context->framebufferBound) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            context->framebufferBound = 0;
        }
        if (context->sceneDepthWidth != context->egl.width || context->sceneDepthHeight != context->egl.height)
            context->sceneDepth = 0;
        GlApplyViewport(context);
        return DDI_RESULT_OK;
    }
    GLuint color = 0, depth = 0;
    uint32_t width = 0, height = 0;
    // A depth texture of the caller's (one it can read afterwards) takes the
    // place of the shared depth of the target's size.
    const bool ownDepth = cmd.useDepthBuffer && cmd.depthId != DDI_INVALID_ID;
    const int32_t result = TextureGetForTarget(context, cmd.colorId, false, false, cmd.useDepthBuffer && !ownDepth,
                                               &color, &depth, &width, &height);
    if (!color) {
        context->devRenderTarget = DDI_INVALID_ID;
        return result;
    }
    if (ownDepth) {
        const GlTexture* target = TextureGet(context, cmd.depthId);
        if (target && target->name && target->format == GR_FORMAT_DEPTH24_STENCIL8 && target->width == width &&
            target->height == height) {
            depth = target->name;
        } else {
            LOG_ONCE(LOG_ERROR, "texture %u is no depth surface of %ux%u; the shared depth is used", cmd.depthId,
                     width, height);
            GLuint unused = 0;
            TextureGetForTarget(context, cmd.colorId, false, false, true, &unused, &depth, &width, &height);
        }
    }
    context->depthDisabled = cmd.useDepthBuffer ? 0 : 1;
    if (!context->framebuffer)
        glGenFramebuffers(1, &context->framebuffer);
    if (context->framebufferBound != context->framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer);
        context->framebufferBound = context->framebuffer;
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    if (cmd.useDepthBuffer && !ownDepth) {
        context->sceneDepth = depth;
        context->sceneDepthWidth = int32_t(width);
        context->sceneDepthHeight = int32_t(height);
    } else if (ownDepth) {
        // A caller's own depth surface is read by the caller: the window's
        // later draws are not tested against it.
        context->sceneDepth = 0;
    }
    glViewport(0, 0, GLsizei(width), GLsizei(height));
    return result;
}

int32_t GlDevSetViewport(GlContext* context, const DdiCmdSetViewport& cmd) {
    context->viewport[0] = cmd.x0;
    context->viewport[1] = cmd.y0;
    context->viewport[2] = cmd.x1;
    context->viewport[3] = cmd.y1;
    if (cmd.applyNow) {
        if (context->egl.surface == EGL_NO_SURFACE)
            return DDI_RESULT_NO_DEVICE;
        GlApplyViewport(context);
    }
    return DDI_RESULT_OK;
}

int32_t GlDevSetClipPlanes(GlContext* context, const DdiCmdSetClipPlanes* cmd) {
    context->clipPlanes.assign(cmd->count, {});
    for (uint32_t i = 0; i < cmd->count; ++i)
        memcpy(context->clipPlanes[i].data(), reinterpret_cast<const uint8_t*>(cmd + 1) + i * 16, 16);
    if (DdiRead<uint32_t>(&cmd->applyNow)) {
        if (context->egl.context == EGL_NO_CONTEXT)
            return DDI_RESULT_NO_DEVICE;
        context->appliedClipPlanes = cmd->count;
        context->frustumId = DDI_INVALID_ID;
    }
    return DDI_RESULT_OK;
}

int32_t GlDevSetFog(GlContext* context, const DdiCmdSetFog& cmd) {
    context->fogColor = cmd.color;
    context->fogStart = cmd.start;
    context->fogEnd = cmd.end;
    context->fogOn = cmd.end != 0 && cmd.end >= cmd.start;
    return DDI_RESULT_OK;
}

int32_t GlDevSetHaze(GlContext* context, const DdiCmdSetHaze& cmd) {
    context->hazeStart = cmd.start;
    context->hazeEnd = cmd.end;
    context->hazeOn = cmd.end > cmd.start;
    return DDI_RESULT_OK;
}

int32_t GlDevSetCursor(GlContext* context, const DdiCmdSetCursor& cmd) {
    context->cursorTexture = cmd.textureId;
    context->cursorHotX = cmd.hotX;
    context->cursorHotY = cmd.hotY;
    if (context->egl.surface != EGL_NO_SURFACE)
        GlApplyCursor(context);
    return DDI_RESULT_OK;
}

int32_t GlDevGetWindow(GlContext* context, const DdiCmdGetWindow& cmd) {
    void** out = cmd.window.Get<void*>();
    if (out)
        *out = context && context->devWindow ? context->devWindow->GetHandle() : nullptr;
    return DDI_RESULT_OK;
}

int32_t GlDevReleaseWindow(GlContext* context) {
    if (context->devWindow) {
        GlEglDestroy(&context->egl);
        context->devWindow->Destroy();
        ASSERT(!context->devWindow);
    }
    return DDI_RESULT_OK;
}

}  // namespace IGles3
