// A game view over fakes: the frame system on the recording device, the
// view's services answered by a fake world the test sets up (observing,
// touch layout, outpost, district, gamepad), and the log lines written
// while it runs.
#pragma once

#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Ui/Game/View/GmView.h"

#include <string>
#include <vector>

struct GmFakeWorld {
    bool observing = false;
    bool mobileHud = false;
    bool gamepadFeature = false;
    bool gamepadActive = false;
    bool mobilePlatform = false;
    bool outpost = true;
    bool gameMapOfOtherType = false;
    bool hasDistrict = true;
    uint32_t district[4] = {10, 0, 0, 1};
    uint32_t flushInterval = 0;
    std::vector<uint32_t> flushes;
    MathVec3 eye = {0, -600, -400};
    MathVec3 target = {0, 0, -100};
    float fov = 1.0f;
    unsigned walkTicks = 0;
    unsigned leaveSounds = 0;
};

class GmViewTest : public CtlTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates the view as the game frame does (fills a 1280 x 720 parent).
    FrameId MakeView(uintptr_t connectFlags = 0);
    // Log lines since the last take that contain text.
    std::vector<std::string> TakeLog(const std::string& text);

    static GmFakeWorld s_world;
    FrameId m_view = 0;
};
