// The graphics device: the renderer's handle on one output (a window or a
// hidden surface) driven by one back-end. It keeps the state the game sets
// between frames (display mode and metrics, fog and haze, viewport, clip
// planes, render target, cursor, shader constants, title, debug mode),
// records every request as a command in its queues (GrDevQueue.h) and hands
// them to the back-end when a sub-frame is flushed or the frame ends.
//
// Game thread only. Every function that takes a device accepts a null handle
// meaning the default device (the first created, or the one set with
// GrDevSetDefault).
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

// Modes; each keeps its own metrics.
enum : uint32_t {
    GR_MODE_FULLSCREEN = 0,
    GR_MODE_HIDDEN = 1,
    GR_MODE_WINDOWED = 2,
    GR_MODES = 3,  // also "no mode chosen yet"
};

enum : uint32_t {
    GR_METRIC_COLOR_BITS = 0,
    GR_METRIC_FRAME_RATE_LIMIT = 3,
    GR_METRIC_GAMMA = 4,
    GR_METRIC_MULTISAMPLE = 5,
    GR_METRIC_WINDOW_X = 6,
    GR_METRIC_WINDOW_Y = 7,
    GR_METRIC_REFRESH = 8,
    GR_METRIC_SHADER_QUALITY = 9,
    GR_METRIC_WIDTH = 10,
    GR_METRIC_HEIGHT = 11,
    GR_METRIC_TEX_FILTER = 12,
    GR_METRIC_TEXTURE_LOD = 13,
    GR_METRIC_VSYNC = 15,
    GR_METRIC_BORDERLESS = 16,
    GR_METRIC_DEVICE_ID = 17,
    GR_METRIC_VENDOR_ID = 18,
    GR_METRIC_CAPS = 19,
    GR_METRIC_COMPAT_LEVEL_0 = 20,
    GR_METRIC_COMPAT_LEVEL_1 = 21,
    GR_METRIC_DISPLAY_REFRESH = 22,
    GR_METRIC_TEXTURE_MAX_CX = 23,
    GR_METRIC_TEXTURE_MAX_CY = 24,
    GR_METRIC_VIDEO_MEMORY = 25,
    GR_METRICS = 26,
};

// Pending-change bits: what the back-end must re-read at the next
// DDI_CMD_UPDATE. Metric bits come from GrDevMetricPendingBit.
enum : uint32_t {
    GR_PENDING_CLIP_PLANES = 0x2,
    GR_PENDING_FOG = 0x40,
    GR_PENDING_TITLE = 0x10000,
    GR_PENDING_VIEWPORT = 0x40000,
    GR_PENDING_BORDERLESS = 0x80000,           // set only by GR_METRIC_BORDERLESS
    GR_PENDING_ALL = 0xFFFFFFFF & ~0x80000u,  // a new device, a mode change
};
uint32_t GrDevMetricPendingBit(uint32_t metric);

constexpr uint32_t GR_DEBUGS = 6;

// A fog record: the top of the device's fog stack is the current fog and haze.
struct GrFog {
    uint32_t color;
    float start;
    float end;
    float hazeEnd;
    float hazeStart;
};

// Back-end choice and creation.
int32_t GrDevChooseInterface();
// Forgets the cached choice (tests, and a tool that switches back-ends).
void GrDevForgetInterfaceChoice();
// interfaceId 0 chooses; null when the back-end refuses DDI_CMD_CREATE.
HGrDevice GrDevCreate(int32_t interfaceId, uint32_t adapter, HGrDevice parent);
void GrDevClose(HGrDevice device);
bool GrDevGetAdapterInfo(int32_t interfaceId, uint32_t adapter, uint32_t nameChars, char16_t name[],
                         uint32_t* caps, uint32_t* videoMemory);
bool GrDevEnumMode(int32_t interfaceId, uint32_t adapter, uint32_t modeIndex, uint32_t* width, uint32_t* height,
                   uint32_t* colorBits, uint32_t* refreshRate);
bool GrDevIsCreated();
void GrDevSetDefault(HGrDevice device);
uint32_t GrDevGetDefaultId();  // DDI_INVALID_ID when there is none
int32_t GrDevGetInterface(HGrDevice device);
uint32_t GrDevGetId(HGrDevice device);

// Modes and metrics.
uint32_t GrDevGetMode(HGrDevice device);
void GrDevSetMode(HGrDevice device, uint32_t mode);
uint32_t GrDevGetMetric(HGrDevice device, uint32_t metric);
uint32_t GrDevGetModeMetric(HGrDevice device, uint32_t mode, uint32_t metric);
void GrDevSetModeMetric(HGrDevice device, uint32_t mode, uint32_t metric, uint32_t value);
uint32_t GrDevGetShaderQuality(uint32_t deviceId);
uint32_t GrDevGetPendingChanges(HGrDevice device);
bool GrDevUpdate(HGrDevice device);
void GrDevDisableCaps(HGrDevice device, uint32_t caps);

// Frame.
void GrDevClear(HGrDevice device, uint32_t flags, uint32_t color);
bool GrDevFlush(HGrDevice device);
void GrDevEndFrame(HGrDevice device);
bool GrDevInFrame(HGrDevice device);
bool GrDevInSubFrame(HGrDevice device);
// Opens the frame and a sub-frame (sending pending changes first); for the
// modules that draw (models, text).
void GrDevOpenSubFrame(HGrDevice device);
void GrDevPreloadTextures(HGrDevice device, uint32_t count, const HGrTexture textures[]);
// Has the back-end prepare the material's shader (programs compiled and
// linked) now, outside a sub-frame: true when it can draw the material;
// false for a material whose data does not resolve or when the back-end
// refused. Code that builds a material variant keeps it only when this
// succeeds.
bool GrDevPrepareMaterial(HGrDevice device, HGrMaterial material);
void GrDevReset(HGrDevice device);
uint32_t GrDevGetResetCount(HGrDevice device);

// State between frames.
void GrDevSetRenderTarget(HGrDevice device, HGrTexture texture, HGrTexture depthTexture, bool useDepthBuffer);
void GrDevSetViewport(HGrDevice device, const MathRect& viewport);
void GrDevSetClipPlanes(HGrDevice device, uint32_t count, const float planes[][4]);
void GrDevSetFog(HGrDevice device, uint32_t color, float start, float end);
void GrDevSetHaze(HGrDevice device, float start, float end);
void GrDevPushFog(HGrDevice device);
void GrDevPopFog(HGrDevice device);
GrFog GrDevGetFog(HGrDevice device);
void GrDevSetConstant(HGrDevice device, uint32_t index, const float value[4]);
void GrDevSetCursor(HGrDevice device, HGrTexture texture, int32_t hotX, int32_t hotY);
void GrDevSetTitle(HGrDevice device, const char16_t title[]);
const char* GrDevGetTitle(HGrDevice device);  // "Untitled" when none
void* GrDevGetWindow(HGrDevice device);
bool GrDevWindowCommand(HGrDevice device, uint32_t command, uint32_t a, uint32_t b);
// Copies the picture being drawn into a render-target texture of its size:
// the back buffer's, or the current render target's while one is set (its
// queued draws flushed first). Sampling the copy costs less than sampling a
// texture that is drawn into on some devices.
bool GrDevCopyBackBuffer(HGrDevice device, HGrTexture texture);
// A picture of the whole window that the device keeps under the caller's
// fingerprint of everything that decides it, for a backdrop drawn in several
// draws that stays the same frame after frame: on a software rasteriser,
// putting the kept picture back costs a fraction of drawing it again.
// GrDevKeepWindowPicture keeps the window as drawn so far (the queued draws
// submitted first); GrDevPutWindowPicture puts the picture kept under the
// fingerprint over the whole window. Each answers false when the device keeps
// no such picture (another fingerprint or window size, a render target set,
// or a device that keeps none): the caller then draws as usual. A picture is
// kept in the window's own colour format, so putting it back changes no pixel.
bool GrDevKeepWindowPicture(HGrDevice device, uint64_t fingerprint);
bool GrDevPutWindowPicture(HGrDevice device, uint64_t fingerprint);
// Copies the current render target into caller memory of an uncompressed
// pixel format, width x height pixels.
void GrDevCapture(HGrDevice device, uint32_t format, uint32_t width, uint32_t height, void* bits);
void GrDevSetDebugMode(HGrDevice device, uint32_t mode);
uint32_t GrDevGetDebugMode(HGrDevice device);

// The system clock of the frame-time graph (100 ns units); null restores
// the program's clock. Also restarts the frame-time smoother. For tests.
void GrDevSetClock(uint64_t (*fileTimeClock)());

// Work of other renderer modules that the device runs: at every submission
// (changed texture regions), after each submission that closes a sub-frame
// (the model module's render list and the light slots), and at every end of
// frame, in the order of GR_FRAME_STEP_*. A module installs its function when
// it starts; an empty slot is skipped.
enum : uint32_t {
    GR_FRAME_STEP_FONTS = 0,
    GR_FRAME_STEP_LIGHTS = 1,
    // the performance counters' step runs here
    GR_FRAME_STEP_TEXTURE_BEGIN = 2,
    GR_FRAME_STEP_MATERIAL_LOADS = 3,
    GR_FRAME_STEP_TEXTURES = 4,
    GR_FRAME_STEP_CUBE_TEXTURES = 5,
    GR_FRAME_STEP_COLOR_RAMPS = 6,
    GR_FRAME_STEPS = 7,
};
struct GrDevHooks {
    void (*frameSteps[GR_FRAME_STEPS])();
    void (*flushRegions)();                        // queues changed texture regions
    void (*releaseRenderList)(uint32_t deviceId);  // after a closing submission
    void (*resetLightSlots)();
    void (*lastDeviceGone)();  // the live-device count reached 0
    void (*freeColorRamps)();  // likewise, after lastDeviceGone
};
GrDevHooks* GrDevGetHooks();
