// The shared pieces of the UI's start (see UiStart.h).
#include "Game/Ui/UiStart.h"

#include "Base/Os/OsInput.h"
#include "Base/Os/OsWindow.h"
#include "Base/Rtl/Log.h"
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtGr/EvtGr.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Font/GrFont.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Window/GrWindow.h"
#include "Game/Ui/UiFonts.h"
#include "Game/Ui/UiForms.h"

namespace {

HGrDevice s_device;
bool s_framesStarted;
bool s_shownFirstFrame;

// Before the frame system's render step, which draws the frames and ends
// the device frame.
void UiOnRender(const EventInfo&, const void*) {
    UiFormsPump();
    if (!s_device)
        return;
    // A changed cursor image goes to the device before the clear opens the
    // frame: the device takes a new cursor only between frames.
    FrameCursorUpdateDevice(0);
    GrDevClear(s_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, UI_CLEAR_COLOR);
}

// After it: ending the frame pumped the window's events into the input
// queue (the one pump of the frame); input nobody read for two frames is
// dropped.
void UiAfterRender(const EventInfo&, const void*) {
    if (!s_device)
        return;
    OsInputTrimQueue();
    if (!s_shownFirstFrame) {
        s_shownFirstFrame = true;
        LogWrite(LOG_DEBUG, "Ui: first frame shown");
    }
}

void UiOnWindowClose() {
    LogWrite(LOG_DEBUG, "Ui: the window was closed");
    EventQuit();
}

}  // namespace

HGrDevice UiGetDevice() {
    return s_device;
}

bool UiStartDevice(const UiDeviceSettings& settings, bool safeMode) {
    GlDdiInstall();
    if (GlDdiIsHeadless())
        LogWrite(LOG_ERROR, "Ui: no desktop display; drawing off screen");
    if (!UiCreateDevice(&s_device, settings, safeMode)) {
        // One line on stderr that says why; the alert that follows is the
        // player's view of it.
        const char* reason = GlDdiGetFailure();
        LogWrite(LOG_FATAL, "Ui: no graphics device (OpenGL ES 3 over EGL): %s; the client cannot go on",
                 reason[0] ? reason : "the back-end refused every display mode");
        return false;
    }
    GrWindowSetCloseHandler(UiOnWindowClose);
    // The event system keeps the device open until the live context ends,
    // after everything that runs in it.
    EvtGrSetDevice(s_device);
    return true;
}

void UiStartFrames() {
    // Keys, mouse, text and gamepads of the game window reach the event
    // system's input step.
    OsInputInstallDesktopDriver();
    FrameTextInstall();
    FrameInstallRendererHooks();
    GrFontSetDownloadFunc(UiFontsDownload);
    EventAddHandler(EVENT_RENDER, UiOnRender, 1);
    FrameInputInstall();
    FrameInit(s_device);
    EventAddHandler(EVENT_RENDER, UiAfterRender, 0);
    s_framesStarted = true;
}

void UiStopFrames() {
    if (s_framesStarted) {
        EventRemoveHandler(EVENT_RENDER, UiAfterRender);
        UiFormsStop();
        FrameShutdown();
        EventRemoveHandler(EVENT_RENDER, UiOnRender);
        s_framesStarted = false;
    }
    GrWindowSetCloseHandler(nullptr);
    OsInputSetDriver(nullptr);
    OsWindowSetInputHook(nullptr, nullptr);
    OsInputClearQueue();
    FrameFontReset();
    GrFontSetDownloadFunc(nullptr);
    FrameTextStyleReset();
    if (s_device) {
        EvtGrTakeBack();
        GrDevClose(s_device);
        s_device = nullptr;
    }
    s_shownFirstFrame = false;
}

bool UiStart() {
    if (!UiStartDevice(UiDeviceSettings{}, false))
        return false;
    UiStartFrames();
    UiFontsRegister();
    UiFormsStart();
    return true;
}
