#include "Game/Ui/UiGlTestUtil.h"

#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrModel.h"

#include <gtest/gtest.h>

HGrDevice UiGlTestStartFrames(uint32_t width, uint32_t height) {
    GlDdiSetHeadless(true);
    GlDdiInstall();
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!device)
        return nullptr;
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, width);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, height);
    FrameTextInstall();
    FrameInstallRendererHooks();
    FrameInputInstall();
    FrameInit(device);
    const int32_t size[2] = {int32_t(width), int32_t(height)};
    uint32_t handled = 0;
    FrameOnWindowSize({EVENT_MODE_LIVE, EVENT_SIZE, sizeof(size), &handled, nullptr}, size);
    FrameShowCursor(false);
    return device;
}

void UiGlTestStopFrames() {
    FrameShutdown();
    FrameArtCacheClear();
    FrameSetTextureHooks(nullptr);
    FrameTextSetSheetMaterialFunc(nullptr);
    FrameSetTextHooks(nullptr);
    FramePartRegister(FRAME_PART_TEXT, nullptr);
    EXPECT_EQ(GrModelLiveCount(), 0u);
    FrameFontReset();
    FrameTextStyleReset();
}
