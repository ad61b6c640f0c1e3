// The frame system's start, tick and render step (see FrameSys.h).
#include "Engine/Frame/FrameSys.h"

#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"

#include "Base/Os/OsPath.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Str.h"
#include "Engine/Event/EvtOs.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>
#include <cstring>

namespace {

// The frame system's globals; game thread only.
struct FrameSysState {
    bool initialized = false;
    HGrDevice device = nullptr;
    float smoothed = 0;
    float raw = 0;
    float average = 0.03f;
    float carried = 0;
    bool windowHasSize = false;
    float suspended = 0;
    bool depthClearRequested = false;
    bool dpiScaling = false;
    float dpiScale = 1;  // the scale of the DPI last applied
    FrameInputHooks input = {};
    // Captures.
    ImgLevelTable captureBits = nullptr;
    ImgLevelTable bufferBits = nullptr;
    uint32_t captureCounter = 0;
    uint32_t captureWidth = 640;
    uint32_t captureHeight = 480;
    char16_t captureFolder[260] = {};
};

FrameSysState& S() {
    static FrameSysState s_state;
    return s_state;
}

constexpr uint32_t kLangChs = 3;  // Simplified Chinese input method
constexpr uint32_t kCaptureWidth = 640;
constexpr uint32_t kCaptureHeight = 480;

// The event context of the calling thread, or null outside one (tests,
// tools).
EventContext* ActiveContext() {
    return PropContextGet() ? EventContextGetActive() : nullptr;
}

float ScaleOfDpi(int32_t dpiX, int32_t dpiY) {
    if (!S().dpiScaling)
        return 1;
    int32_t dpi = std::min(dpiX, dpiY);
    if (dpi <= 0)
        dpi = 96;
    return float(dpi) / 96;
}

// The window's client size: the input layer's, or, before the window has
// reported one (the desktop layer reports sizes only when they change), the
// device's own window size.
void ClientSize(int32_t size[2]) {
    EvtOsGetClientSize(size);
    HGrDevice device = S().device;
    if ((size[0] <= 0 || size[1] <= 0) && device) {
        size[0] = int32_t(GrDevGetMetric(device, GR_METRIC_WIDTH));
        size[1] = int32_t(GrDevGetMetric(device, GR_METRIC_HEIGHT));
    }
}

// Applies the window's client size with the scale of the DPI, and says
// whether the window has a size. A display that reports no DPI counts as 96.
bool ApplyClientSize() {
    int32_t size[2], dpi[2];
    ClientSize(size);
    EvtOsGetScale(dpi);
    if (size[0] > 0 && size[1] > 0) {
        S().dpiScale = ScaleOfDpi(dpi[0], dpi[1]);
        FrameApplyScreenSize(uint32_t(size[0]), uint32_t(size[1]), S().dpiScale);
        return true;
    }
    S().dpiScale = 1;
    FrameApplyScreenSize(1024, 768, 1);
    return false;
}

// After a size or DPI change: lay out, rebuild the software cursor and clear
// the depth buffer at the next drawn frame.
void AfterResize() {
    FrameRectPass();
    FrameCursorRebuild();
    S().depthClearRequested = true;
}

template <class T>
bool ReadData(const EventInfo& info, const void* data, T* out) {
    // The event's size is fixed; a record of another size is a programming
    // error of the event system or of the poster.
    ASSERTMSG(info.bytes == sizeof(T), "hdr.bytes == sizeof(*data)");
    memcpy(out, data, sizeof(T));
    return true;
}

void RegisterHandlers() {
    EventAddHandler(EVENT_TICK, FrameOnTick, 0);
    EventAddHandler(EVENT_RENDER, FrameOnPostTick, 0);
    EventAddHandler(EVENT_RELATIVE_MOUSE, FrameOnCursorShow, 0);
    EventAddHandler(EVENT_DPI_CHANGE, FrameOnDpiChange, 0);
    EventAddHandler(EVENT_IME_STATE, FrameOnImeState, 0);
    EventAddHandler(EVENT_APP_MSG, FrameOnAppMessage, 0);
    EventAddHandler(EVENT_INPUT_37, FrameOnAppMessagesDone, 0);
    EventAddHandler(EVENT_SIZE, FrameOnWindowSize, 0);
    if (S().input.registerHandlers)
        S().input.registerHandlers();
}

void UnregisterHandlers() {
    if (!ActiveContext())
        return;
    if (S().input.unregisterHandlers)
        S().input.unregisterHandlers();
    EventRemoveHandler(EVENT_TICK, FrameOnTick);
    EventRemoveHandler(EVENT_RENDER, FrameOnPostTick);
    EventRemoveHandler(EVENT_RELATIVE_MOUSE, FrameOnCursorShow);
    EventRemoveHandler(EVENT_DPI_CHANGE, FrameOnDpiChange);
    EventRemoveHandler(EVENT_IME_STATE, FrameOnImeState);
    EventRemoveHandler(EVENT_APP_MSG, FrameOnAppMessage);
    EventRemoveHandler(EVENT_INPUT_37, FrameOnAppMessagesDone);
    EventRemoveHandler(EVENT_SIZE, FrameOnWindowSize);
}

void FreeCapture() {
    FrameSysState& s = S();
    if (s.captureBits) {
        ASSERTMSG(s.bufferBits, "s_bufferBits");
        GrImageFree(s.captureBits);
        s.captureBits = nullptr;
    }
    if (s.bufferBits) {
        GrImageFree(s.bufferBits);
        s.bufferBits = nullptr;
    }
}

void SaveCapture() {
    FrameSysState& s = S();
    char16_t name[32];
    StrPrintf(name, 32, u"%08u.bmp", s.captureCounter++);
    char16_t path[260];
    if (!PathCombine(path, s.captureFolder, name, 260)) {
        LogWrite(LOG_ERROR, "Frame: capture path too long");
        return;
    }
    const Coord2u dims = {s.captureWidth, s.captureHeight};
    GrDevCapture(s.device, GR_FORMAT_A8R8G8B8, dims.x, dims.y, s.captureBits[0]);
    if (!GrImageBlt(s.bufferBits, nullptr, GR_FORMAT_R8G8B8, s.captureBits, nullptr, GR_FORMAT_A8R8G8B8, dims, 1,
                    0))
        return;
    // A file that cannot be written is logged by the writer; drawing goes on.
    GrImageWriteFile(path, s.bufferBits, nullptr, GR_FORMAT_R8G8B8, dims, 1);
}

}  // namespace

void FrameInit(HGrDevice device) {
    FrameSysState& s = S();
    ASSERTMSG(!s.initialized, "!s_initialized");
    ASSERTMSG(device, "device");
    s.device = device;
    s.smoothed = s.raw = s.carried = s.suspended = 0;
    s.average = 0.03f;
    s.depthClearRequested = false;

    if (ActiveContext() && EventContextIsPlayback()) {
        FrameCursorShow(false);
        TArray<PathFoundFile> found;
        if (PathFindFiles(&found, u"Capture", PATH_FIND_DIRS))
            FrameCaptureStart(u"Capture", kCaptureWidth, kCaptureHeight);
    }

    if (ActiveContext())
        RegisterHandlers();

    s.windowHasSize = ApplyClientSize();
    GrModelInstall();
    FrameDrawRegister();
    FrameCursorInstallHooks();
    FrameRootCreate();
    s.initialized = true;
}

void FrameShutdown() {
    FrameSysState& s = S();
    if (!s.initialized)
        return;
    UnregisterHandlers();
    FrameRootDestroy();
    // The art textures and materials the tree's models used, and the fonts,
    // go with the tree; a later start makes them again.
    FrameReleaseModels();
    FrameFontFlush();
    FrameDrawUnregister();
    GrModelShutdown();
    FrameSetCursorHooks(nullptr);
    FreeCapture();
    if (s.input.shutdown)
        s.input.shutdown();
    s.device = nullptr;
    s.initialized = false;
}

bool FrameIsInitialized() {
    return S().initialized;
}

HGrDevice FrameGetDevice() {
    return S().device;
}

float FrameGetElapsed() {
    return S().smoothed;
}

float FrameGetRawElapsed() {
    return S().raw;
}

void FrameSetInputHooks(const FrameInputHooks* hooks) {
    S().input = hooks ? *hooks : FrameInputHooks{};
}

void FrameContentSetFocus(FrameId frameId) {
    if (S().input.setFocus)
        S().input.setFocus(frameId);
}

void FrameContentHoverInvalidate() {
    if (S().input.invalidateHover)
        S().input.invalidateHover();
}

// Tick --------------------------------------------------------------------------

void FrameOnTick(const EventInfo& info, const void* data) {
    uint32_t ms;
    ReadData(info, data, &ms);
    FrameSysState& s = S();
    // Every step rounds to float: the carried error keeps the total exact in
    // float arithmetic.
    const float raw = float(ms) / 1000.0f;
    float result;
    if (raw < 0.25f) {
        s.average = s.average + (raw - s.average) * 0.125f;
        result = s.average + s.carried * 0.125f;
        s.carried = s.carried + (raw - result);
    } else {
        result = raw + s.carried;
        s.carried = 0;
    }
    s.raw = raw;
    s.smoothed = result;
    if (!(result > 0))
        return;
    FrameReleaseDeadIds();
    FrameTickRec rec = {result, raw};
    FrameBroadcastSys(FRAME_MSG_TICK, &rec, nullptr);
}

// Render step -------------------------------------------------------------------

void FrameOnPostTick(const EventInfo& info, const void* data) {
    ASSERTMSG(info.out, "param");
    FrameSysState& s = S();
    if (!(s.smoothed > 0))
        return;
    uint32_t ms = 0;
    if (info.bytes >= sizeof(ms))
        memcpy(&ms, data, sizeof(ms));

    FramePreRenderRec pre = {s.smoothed, s.raw, static_cast<EventFrameResult*>(info.out)};
    FrameBroadcastSys(FRAME_MSG_PRE_RENDER, &pre, nullptr);
    FrameTimerTick(s.raw);
    if (!s.windowHasSize) {
        s.suspended += s.smoothed;
        return;
    }

    float elapsed = s.smoothed;
    if (s.suspended != 0) {
        elapsed = s.suspended;
        s.suspended = 0;
    }
    ASSERT(elapsed >= 0);
    elapsed = std::min(elapsed, 1.0f);

    FrameRectPass();
    if (s.input.updateHover)
        s.input.updateHover();
    if (s.input.gamepadStep)
        s.input.gamepadStep(ms);
    // A sub-frame already open (a clear queued before this step) sent the
    // pending changes when it opened.
    if (!GrDevInSubFrame(s.device))
        GrDevUpdate(s.device);

    FramePrepareRec prepare = {elapsed};
    FrameBroadcastSys(FRAME_MSG_PREPARE, &prepare, nullptr);
    FrameTextRelayWaiting();
    FrameContentUpdate(elapsed);
    // The device takes a new cursor only outside a sub-frame: when drawing
    // done before this step (the pre-game scene) has opened one, the cursor
    // is set after the frame and applies from the next.
    const bool cursorNow = !GrDevInSubFrame(s.device);
    if (cursorNow)
        FrameCursorUpdateDevice(elapsed);
    if (s.depthClearRequested) {
        GrDevClear(s.device, DDI_CLEAR_DEPTH, 0);
        s.depthClearRequested = false;
    }
    FrameCacheRender(elapsed);
    FrameCursorDraw(elapsed);
    if (s.captureBits)
        SaveCapture();
    FrameBroadcastSys(FRAME_MSG_POST_RENDER, nullptr, nullptr);
    GrDevEndFrame(s.device);
    if (!cursorNow)
        FrameCursorUpdateDevice(elapsed);
}

// Other events --------------------------------------------------------------------

void FrameOnWindowSize(const EventInfo& info, const void* data) {
    int32_t size[2];
    ReadData(info, data, &size);
    FrameSysState& s = S();
    const bool nonEmpty = size[0] > 0 && size[1] > 0;
    if (!s.windowHasSize || nonEmpty) {
        s.windowHasSize = nonEmpty;
        if (nonEmpty) {
            FrameApplyScreenSize(uint32_t(size[0]), uint32_t(size[1]), s.dpiScale);
            AfterResize();
        }
    } else {
        s.windowHasSize = false;
        s.suspended = 0;
    }
}

void FrameOnDpiChange(const EventInfo& info, const void* data) {
    int32_t dpi[2];
    ReadData(info, data, &dpi);
    FrameSysState& s = S();
    if (!s.windowHasSize)
        return;
    int32_t size[2];
    ClientSize(size);
    if (size[0] <= 0 || size[1] <= 0)
        return;
    s.dpiScale = ScaleOfDpi(dpi[0], dpi[1]);
    FrameApplyScreenSize(uint32_t(size[0]), uint32_t(size[1]), s.dpiScale);
    AfterResize();
}

void FrameOnImeState(const EventInfo& info, const void* data) {
    uint32_t words[3];
    ReadData(info, data, &words);
    FrameSysState& s = S();
    // Simplified Chinese input methods need the renderer setting of metric
    // 2 on and multisampling off.
    if (words[2] == kLangChs && words[0] == 0 && s.device &&
        GrDevGetModeMetric(s.device, GR_MODE_FULLSCREEN, 2) == 0) {
        GrDevSetModeMetric(s.device, GR_MODE_FULLSCREEN, 2, 1);
        GrDevSetModeMetric(s.device, GR_MODE_FULLSCREEN, GR_METRIC_MULTISAMPLE, 0);
    }
    if (!s.input.imeState)
        return;
    const uint32_t previous = s.input.imeState(words[0], words[1], words[2]);
    if (previous != words[2]) {
        FrameImeLanguageRec rec = {previous, words[2]};
        FrameBroadcastSys(FRAME_MSG_IME_LANGUAGE, &rec, nullptr);
    }
}

void FrameOnAppMessage(const EventInfo& info, const void* data) {
    EventMsgHdr hdr;
    if (info.bytes < sizeof(hdr))
        return;
    memcpy(&hdr, data, sizeof(hdr));
    FrameAppEventRec rec = {hdr.code, hdr.target, hdr.bytes, static_cast<const uint8_t*>(data) + sizeof(hdr)};
    FrameBroadcastSys(FRAME_MSG_APP_EVENT, &rec, nullptr);
}

void FrameOnAppMessagesDone(const EventInfo&, const void*) {
    FrameBroadcastSys(FRAME_MSG_APP_EVENT_DONE, nullptr, nullptr);
}

void FrameOnCursorShow(const EventInfo& info, const void* data) {
    uint32_t word;
    ReadData(info, data, &word);
    FrameShowCursor(word != 0);
}

// Settings ------------------------------------------------------------------------

void FrameSetDpiScaling(bool on) {
    FrameSysState& s = S();
    if (s.dpiScaling == on)
        return;
    s.dpiScaling = on;
    if (!s.initialized)
        return;
    s.windowHasSize = ApplyClientSize();
    FrameRectPass();
}

bool FrameGetDpiScaling() {
    return S().dpiScaling;
}

void FrameShowCursor(bool show) {
    FrameCursorShow(show);
}

namespace {

// Every size change works the scale out again from the display's DPI,
// applies the screen size again and lays every frame out again, so the
// whole interface shows the new size at the next drawn frame: resetting the
// geometry resizes every frame, which repaints all its content with the
// fonts of the new size.
void Relayout() {
    FrameSysState& s = S();
    if (!s.initialized)
        return;
    if (!s.windowHasSize) {
        s.windowHasSize = ApplyClientSize();
        FrameRectPass();
        return;
    }
    // The size the window reported last stands; only the scale is new.
    int32_t dpi[2];
    EvtOsGetScale(dpi);
    s.dpiScale = ScaleOfDpi(dpi[0], dpi[1]);
    uint32_t pixels[2];
    FrameGetPixelSize(pixels);
    FrameApplyScreenSize(pixels[0], pixels[1], s.dpiScale);
    AfterResize();
}

}  // namespace

void FrameSetUiSize(int32_t step) {
    FrameFontSetUiSize(step);
    Relayout();
}

int32_t FrameRefreshUiSize() {
    return FrameFontGetUiSize();
}

bool FrameIsUiSizeAuto() {
    return false;
}

void FrameSetTextSize(int32_t step) {
    FrameFontSetTextSize(step);
    Relayout();
}

void FrameSetLanguage(uint32_t language, uint32_t flags) {
    if (!(flags & 1)) {
        FrameFontSetLanguage(language);
        Relayout();
    }
    FrameTextReloadRec rec = {language, (flags >> 1) & 1};
    FrameBroadcastSys(FRAME_MSG_TEXT_RELOAD, &rec, nullptr);
}

// Captures ------------------------------------------------------------------------

void FrameCaptureStart(const char16_t folder[], uint32_t width, uint32_t height) {
    FrameSysState& s = S();
    ASSERTMSG(!s.captureBits, "!s_captureBits");
    ASSERTMSG(!s.bufferBits, "!s_bufferBits");
    StrCopy(s.captureFolder, folder, 260);
    s.captureWidth = width;
    s.captureHeight = height;
    s.captureCounter = 0;
    if (s.device) {
        GrDevSetModeMetric(s.device, GR_MODE_HIDDEN, GR_METRIC_WIDTH, width);
        GrDevSetModeMetric(s.device, GR_MODE_HIDDEN, GR_METRIC_HEIGHT, height);
        GrDevSetMode(s.device, GR_MODE_HIDDEN);
    }
    s.captureBits = GrImageAlloc(GR_FORMAT_A8R8G8B8, {width, height}, 1, nullptr);
    s.bufferBits = GrImageAlloc(GR_FORMAT_R8G8B8, {width, height}, 1, nullptr);
}

uint32_t FrameCaptureCount() {
    return S().captureCounter;
}
