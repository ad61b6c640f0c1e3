// A creation screen under a game frame for the frame tests: the screen with
// recording hosts whose context broadcasts reach the frames, beside a
// pre-game scene that records what it is told.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrFakeHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrFakeScreenHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrame.h"

// Hands the context's messages to the frames, as the live host does.
class CrForwardingHost : public CrFakeHost {
public:
    void Broadcast(uint32_t msg, uint32_t param) override;
};

// What the pre-game scene was sent: {message, first data word}.
std::vector<std::pair<uint32_t, uint32_t>>& CrSceneLog();
// The scene's answer to the preview's extent query.
void CrSceneSetExtent(float lower, float upper);

class CrScreenFrameTest : public CtlTest {
protected:
    void SetUp() override;
    void TearDown() override;
    bool Shown(uint32_t child);
    FrameId Panel(uint32_t child) { return FrameGetChild(frame, child); }
    void Click(uint32_t child);
    // Steps through the Next button to `step`.
    void GoTo(uint32_t step);
    // The last camera the scene was asked for (-1: none).
    int32_t LastCamera();

    TestDefaultArchive archive{"hm-charcreate"};
    CrForwardingHost contextHost;
    CrFakeScreenHost host;
    FrameId game = 0;
    FrameId scene = 0;
    FrameId frame = 0;
    CrScreen* screen = nullptr;
};
