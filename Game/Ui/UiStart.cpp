// UI start: the graphics device and the render step.
#include "Game/Ui/UiStart.h"

#include "Base/Os/OsInput.h"
#include "Base/Os/OsWindow.h"
#include "Base/Rtl/Log.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Font/GrFont.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Window/GrWindow.h"
#include "Game/Ui/UiFonts.h"
#include "Game/Ui/UiForms.h"
#include "Game/Ui/UiScreen.h"

namespace {

HGrDevice s_device;
bool s_shownFirstFrame;

// The window's size when the preferences name none.
constexpr uint32_t UI_DEFAULT_WIDTH = 1024;
constexpr uint32_t UI_DEFAULT_HEIGHT = 768;

// Before the frame system's render step, which draws the frames and ends
// the device frame.
void UiOnRender(const EventInfo&, const void*) {
    UiFormsPump();
    if (s_device)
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

bool UiStart() {
    GlDdiInstall();
    if (GlDdiIsHeadless())
        LogWrite(LOG_ERROR, "Ui: no desktop display; drawing off screen");
    s_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!s_device) {
        // One line on stderr that says why; the alert that follows is the
        // player's view of it.
        const char* reason = GlDdiGetFailure();
        LogWrite(LOG_FATAL, "Ui: no graphics device (OpenGL ES 3 over EGL): %s; the client cannot go on",
                 reason[0] ? reason : "the back-end refused it");
        return false;
    }
    GrDevSetTitle(s_device, u"Hollowmere");
    GrDevSetModeMetric(s_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, UI_DEFAULT_WIDTH);
    GrDevSetModeMetric(s_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, UI_DEFAULT_HEIGHT);
    GrDevSetMode(s_device, GR_MODE_WINDOWED);
    GrWindowSetCloseHandler(UiOnWindowClose);
    // Keys, mouse, text and gamepads of the game window reach the event
    // system's input step.
    OsInputInstallDesktopDriver();
    FrameTextInstall();
    FrameInstallRendererHooks();
    UiFontsRegister();
    GrFontSetDownloadFunc(UiFontsDownload);
    EventAddHandler(EVENT_RENDER, UiOnRender, 1);
    FrameInputInstall();
    FrameInit(s_device);
    UiFormsStart();
    UiScreenCreate();
    EventAddHandler(EVENT_RENDER, UiAfterRender, 0);
    return true;
}

void UiShutdown() {
    EventRemoveHandler(EVENT_RENDER, UiAfterRender);
    UiScreenDestroy();
    UiFormsStop();
    FrameShutdown();
    EventRemoveHandler(EVENT_RENDER, UiOnRender);
    GrWindowSetCloseHandler(nullptr);
    OsInputSetDriver(nullptr);
    OsWindowSetInputHook(nullptr, nullptr);
    OsInputClearQueue();
    FrameFontReset();
    GrFontSetDownloadFunc(nullptr);
    FrameTextStyleReset();
    if (s_device) {
        GrDevClose(s_device);
        s_device = nullptr;
    }
}
