// The OpenGL ES 3 device: one per renderer device, created by its CREATE
// record with its game window and EGL context; the window surface is made
// by the first update with reset bits and re-made by every reset.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDdiCallbacks.h"
#include "Engine/Gr/Gles3/GlEgl.h"
#include "Engine/Gr/Gles3/GlBuffer.h"
#include "Engine/Gr/Gles3/GlDraw.h"
#include "Engine/Gr/Gles3/GlState.h"
#include "Engine/Gr/Gles3/GlTexture.h"
#include "Engine/Gr/Gles3/GlWindowPicture.h"

#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <vector>

class GrWindow;

namespace IGles3 {

class GlShaderRegistry;

// The window's depth buffer: unknown values; the clear value all over
// (nothing has written depth since its last whole clear, so another depth
// clear would change nothing and is left out); or a whole clear asked for
// and put off until a draw tests depth in the window (frames that draw only
// without the depth test, the UI's, never fill it).
enum GlWindowDepth : uint8_t {
    GL_WINDOW_DEPTH_UNKNOWN = 0,
    GL_WINDOW_DEPTH_CLEARED = 1,
    GL_WINDOW_DEPTH_CLEAR_PENDING = 2,
};

struct GlContext {
    uint32_t appliedClipPlanes = 0;
    uint32_t id = 0;
    uint32_t depthDisabled = 0;
    uint32_t caps = 0;
    uint32_t frame = 0;
    uint32_t textureBytesThisFrame = 0;

    // Fog and haze as the renderer last set them.
    uint32_t fogColor = 0;
    float fogStart = 0, fogEnd = 0;
    bool fogOn = false;
    float hazeStart = 0, hazeEnd = 0;
    bool hazeOn = false;

    uint32_t boneGroupLimit = 0;
    float maxAnisotropy = 1.0f;

    std::vector<std::array<float, 4>> clipPlanes;
    uint32_t frustumId = DDI_INVALID_ID;

    int32_t cursorHotX = 0, cursorHotY = 0;
    uint32_t cursorTexture = DDI_INVALID_ID;

    GLuint framebuffer = 0;       // made on the first texture target, then kept
    GLuint framebufferBound = 0;  // 0: the window surface
    GLuint copyFramebuffer = 0;   // the destination of back-buffer copies
    GLuint sceneDepth = 0;
    int32_t sceneDepthWidth = 0, sceneDepthHeight = 0;
    // What the window's depth buffer is known to hold (GlWindowDepth).
    uint8_t windowDepth = 0;
    // A colour clear of the whole window put off until the window's colour
    // is next needed: a first draw into the window that writes every pixel
    // of it opaquely (a full-window picture) leaves it out; any other draw,
    // a read-back, a copy or the present carries it out first.
    bool windowColorPending = false;
    uint32_t windowClearColor = 0;  // ARGB
    uint32_t windowColorClearsLeftOut = 0;  // for tests and counters
    // A whole-window opaque picture kept for copying (software rasteriser).
    GlWindowPicture windowPicture;

    uint32_t devMode = 0;
    MathRectI windowRect{};
    uint32_t devRenderTarget = DDI_INVALID_ID;
    float viewport[4] = {0, 0, 1, 1};  // x0, y0, x1, y1, origin lower left
    int monitor = -1;
    GrWindow* devWindow = nullptr;
    uint32_t deferredMask = 0;

    GlEglTarget egl;
    const GrDdiCallbacks* callbacks = nullptr;

    GlTextureState textures;
    GlBufferState buffers;
    GlStateCache states;
    GlDrawContext draw;

    // The shader registry (GlShaderDdi.h), made by the first shader command.
    std::unique_ptr<GlShaderRegistry> shaders;

    GlContext();
    ~GlContext();
};

// The viewport in pixels of the current target ({x, y, width, height},
// origin lower left) and the target's size: false (and a log line) for a
// target without a size.
bool GlViewportPixels(GlContext* context, int32_t box[4], int32_t* width, int32_t* height);

// Before a draw into the window with the depth test on: carries out a whole
// depth clear put off until now.
void GlDevWindowDepthNeeded(GlContext* context);
// Before anything draws into, reads or presents the window: carries out a
// colour clear put off until now.
void GlDevWindowColorNeeded(GlContext* context);

// The commands of the device; each returns the record's result.
int32_t GlDevCreate(GlContext* context, uint32_t adapter);
int32_t GlDevDestroy(GlContext* context);
int32_t GlDevUpdate(GlContext* context, uint32_t mask);
int32_t GlDevReset(GlContext* context);
// Takes capability bits away for the device's life (the renderer's parts
// then choose their fallbacks) and publishes the word that is left.
int32_t GlDevDisableCaps(GlContext* context, uint32_t caps);
int32_t GlDevClear(GlContext* context, const DdiCmdClear& cmd);
int32_t GlDevEndFrame(GlContext* context, const DdiCmdEndFrame& cmd);
int32_t GlDevCapture(GlContext* context, const DdiCmdCapture& cmd);
// Copies the back buffer into a render-target texture of the same size.
int32_t GlDevCopyBackBuffer(GlContext* context, const DdiCmdCopyBackBuffer& cmd);
int32_t GlDevSetRenderTarget(GlContext* context, const DdiCmdSetRenderTarget& cmd);
int32_t GlDevSetViewport(GlContext* context, const DdiCmdSetViewport& cmd);
int32_t GlDevSetClipPlanes(GlContext* context, const DdiCmdSetClipPlanes* cmd);
int32_t GlDevSetFog(GlContext* context, const DdiCmdSetFog& cmd);
int32_t GlDevSetHaze(GlContext* context, const DdiCmdSetHaze& cmd);
int32_t GlDevSetCursor(GlContext* context, const DdiCmdSetCursor& cmd);
int32_t GlDevGetWindow(GlContext* context, const DdiCmdGetWindow& cmd);
int32_t GlDevReleaseWindow(GlContext* context);

// The reset bits of an update mask: size, mode and surface changes.
constexpr uint32_t GL_UPDATE_RESET_BITS = 0x2B8D;

}  // namespace IGles3
