// The connection status indicator's frame over fake latencies and downloads:
// the level it draws and its download icon.
#include "Game/Ui/Store/ConnStatusFrame.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/Store/ConnStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

uint32_t g_last = 0, g_average = 0;
bool g_active = false;
uint32_t g_bytes = 0;

const ConnStatusNet kNet = {
    [](uint32_t* last, uint32_t* average) { *last = g_last, *average = g_average; },
    [](char16_t* out, unsigned) {
        out[0] = u'1';
        out[1] = 0;
        return true;
    },
};
const ConnStatusDownloads kDownloads = {[] { return g_active; }, [] { return g_bytes; }, [] {}, [] {}};

class ConnStatusFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        g_last = g_average = g_bytes = 0;
        g_active = false;
        ConnStatusSetNet(&kNet);
        ConnStatusSetDownloads(&kDownloads);
        ConnStatusSetEnabled(true);
        m_indicator = Make(MakeParent({0, 0}, {800, 600}), ConnStatusProc, 0, 3, {10, 10}, {16, 16});
    }
    void TearDown() override {
        CtlTest::TearDown();
        ConnStatusSetEnabled(false);
        ConnStatusSetDownloads(nullptr);
        ConnStatusSetNet(nullptr);
    }
    uint32_t Level() {
        uint32_t level = 99;
        FrameSend(m_indicator, CONN_STATUS_MSG_GET_LEVEL, nullptr, &level);
        return level;
    }
    // Frame ticks of 100 ms (the icon follows the ticks).
    void Run(float seconds) {
        for (float t = 0; t < seconds - 0.01f; t += 0.1f)
            Pass(100);
    }
    FrameId m_indicator = 0;
};

TEST_F(ConnStatusFrameTest, TheLevelFollowsTheLatencyOnceASecond) {
    EXPECT_EQ(Level(), CONN_STATUS_NO_LEVEL);
    struct Case {
        uint32_t last, average, level;
    } const cases[] = {
        {249, 300, 0}, {250, 100, 1}, {750, 100, 2},
        {0, 0, 2},  // nothing measured: the level stays
        {10, 0, 0},
    };
    for (const Case& c : cases) {
        g_last = c.last, g_average = c.average;
        Advance(1.05f);
        EXPECT_EQ(Level(), c.level) << c.last;
    }
}

TEST_F(ConnStatusFrameTest, TheDownloadIconShowsWhileFilesArriveAndThreeSecondsAfter) {
    const FrameId icon = FrameGetChild(m_indicator, CONN_STATUS_CODE_ICON);
    Run(0.5f);
    EXPECT_FALSE(FrameIsShown(icon));
    g_active = true;
    g_bytes = 1024000;
    Run(0.1f);
    EXPECT_TRUE(FrameIsShown(icon));
    g_active = false;
    Run(2.5f);
    EXPECT_TRUE(FrameIsShown(icon));
    Run(1.0f);
    EXPECT_FALSE(FrameIsShown(icon));
}

// The open tooltip logs which lines it holds (a walk waits for the line; the
// frame rate's number differs from run to run): the latency once measured,
// the server, the amount while files arrive, and whether the icon shows.
TEST_F(ConnStatusFrameTest, ItsTooltipLogsTheLinesItShows) {
    LogQueue* log = LogQueueCreate(0);
    struct Case {
        uint32_t latency;
        bool downloading;
        const char* line;
    } const cases[] = {
        {0, false, "ConnStatus: the tooltip shows (frame rate, server; download icon hidden)"},
        {300, true, "ConnStatus: the tooltip shows (frame rate, latency, server, amount; download icon shown)"},
    };
    for (const Case& c : cases) {
        g_last = g_average = c.latency;
        g_active = c.downloading;
        g_bytes = c.downloading ? 2048 : 0;
        Advance(1.05f);
        Run(0.1f);
        FrameSetTooltipOwner(0);
        Pass();
        FrameSetTooltipOwner(m_indicator);
        Advance(1.0f);
        EXPECT_NE(FrameGetTooltipFrame(), 0u) << c.line;
        const std::vector<std::string> lines = TestLogTake(log);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
    }
    FrameSetTooltipOwner(0);
    LogQueueDestroy(log);
}

}  // namespace
