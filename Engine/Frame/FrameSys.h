// The frame system's start, its tick and its render step. FrameInit starts
// it once on the game thread, after the graphics device exists: it registers
// the frame system's handlers on the live event context, creates the root
// frame and sizes it to the window. From then on the frame tick (event 1)
// smooths the elapsed time and ticks every frame, and the render event
// (event 2) lays out, prepares, draws and presents the interface.
#pragma once

#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

// Data of FRAME_MSG_TICK.
struct FrameTickRec {
    float smoothed;  // seconds
    float raw;       // seconds
};

// Data of FRAME_MSG_PRE_RENDER.
struct FramePreRenderRec {
    float smoothed;
    float raw;
    EventFrameResult* result;
};

// Data of FRAME_MSG_PREPARE: the render elapsed time, at most one second.
struct FramePrepareRec {
    float elapsed;
};

// Data of FRAME_MSG_IME_LANGUAGE.
struct FrameImeLanguageRec {
    uint32_t previous;
    uint32_t language;
};

// Data of FRAME_MSG_APP_EVENT: the message header and its payload.
struct FrameAppEventRec {
    uint32_t code;
    uint32_t target;
    uint32_t bytes;
    const void* data;
};

// Data of FRAME_MSG_TEXT_RELOAD.
struct FrameTextReloadRec {
    uint32_t language;
    uint32_t flags;  // bit 1 of FrameSetLanguage's flags
};

// Starts the frame system on the game thread with the device it draws to.
void FrameInit(HGrDevice device);
// Destroys the whole tree and everything the frame system made; nothing
// happens when it has not started.
void FrameShutdown();
bool FrameIsInitialized();
HGrDevice FrameGetDevice();

// The event handlers FrameInit registers; nothing else calls them.
void FrameOnTick(const EventInfo& info, const void* data);      // event 1
void FrameOnPostTick(const EventInfo& info, const void* data);  // event 2
void FrameOnWindowSize(const EventInfo& info, const void* data);
void FrameOnDpiChange(const EventInfo& info, const void* data);
void FrameOnImeState(const EventInfo& info, const void* data);
void FrameOnAppMessage(const EventInfo& info, const void* data);
void FrameOnAppMessagesDone(const EventInfo& info, const void* data);
void FrameOnCursorShow(const EventInfo& info, const void* data);

// The result of the last tick (smoothed) and its raw elapsed time, seconds.
float FrameGetElapsed();
float FrameGetRawElapsed();

// The screen scale follows the display's DPI while DPI scaling is on.
void FrameSetDpiScaling(bool on);
bool FrameGetDpiScaling();
// Raises (show) or lowers the cursor's show counter by one.
void FrameShowCursor(bool show);
bool FrameIsCursorShown();

// The UI size step (may be negative) and the text size step: each hands the
// step to the fonts, works the scale out again from the display's DPI,
// applies the screen size again and lays every frame out again, so the
// change shows at the next drawn frame. The text size flushes the fonts only
// when it changed. FrameRefreshUiSize gives the UI size step set last;
// there is no automatic size step (FrameIsUiSizeAuto is false).
void FrameSetUiSize(int32_t step);
int32_t FrameRefreshUiSize();
bool FrameIsUiSizeAuto();
void FrameSetTextSize(int32_t step);

// Hands a language to the fonts (unless flags bit 0), lays out again and
// broadcasts FRAME_MSG_TEXT_RELOAD.
void FrameSetLanguage(uint32_t language, uint32_t flags);

// What the input modules (keyboard, mouse, gamepad, touch) add to the start
// and to the render step. Each member may be null.
struct FrameInputHooks {
    // FrameInit step 3, after the frame system's own handlers.
    void (*registerHandlers)();
    void (*unregisterHandlers)();
    // Render step: hover state and its time stamp, then the gamepad step
    // with the event's elapsed milliseconds.
    void (*updateHover)();
    void (*gamepadStep)(uint32_t elapsedMs);
    // Event 20: the keyboard records the input-method state and tells the
    // focus frame; returns the language recorded before.
    uint32_t (*imeState)(uint32_t word0, uint32_t mode, uint32_t language);
    // Shut-down, after the tree is gone.
    void (*shutdown)();
    // Keyboard focus to a frame (a fade with FRAME_FADE_FOCUS ended).
    void (*setFocus)(FrameId frameId);
    // The frame under the pointer must be found again (the draw list changed).
    void (*invalidateHover)();
};
void FrameSetInputHooks(const FrameInputHooks* hooks);  // null removes them

// Screen captures while a recording plays back: every drawn frame is
// written as "%08u.bmp" (24-bit, the capture size) into the folder, numbered
// from 0. FrameInit starts it for a playback context when a "Capture" folder
// exists in the working folder.
void FrameCaptureStart(const char16_t folder[], uint32_t width, uint32_t height);
uint32_t FrameCaptureCount();
