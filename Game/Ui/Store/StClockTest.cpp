// The clock frame: which time it shows by preference 40, in which format,
// and that a change of the preference shows at once.
#include "Game/Ui/Store/StClock.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Time.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Game/Const/ConstTime.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiConstText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 2026-01-05 09:05:00 local and 21:40:00 on the server.
const uint64_t kLocal = TimeSecondsToFileTime(789297900);
const uint64_t kServer = TimeSecondsToFileTime(789342000);
unsigned g_format = 0;

const StClockSources kSources = {
    [] { return kLocal; },
    [] { return kServer; },
    [] { return g_format; },
};

std::u16string Expected(uint64_t time, unsigned flags) {
    ConstCodedText coded;
    EXPECT_TRUE(ConstTimeFormatClock(time, flags, &coded));
    return UiConstTextEncode(coded);
}

class StClockTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        PrefLoad();
        StClockSetSources(&kSources);
        m_parent = MakeParent({0, 0}, {800, 600});
    }
    void TearDown() override {
        CtlTest::TearDown();
        StClockSetSources(nullptr);
        PrefResetForTest();
    }
    void SetMode(uint32_t mode) {
        PrefSetValue(PREF_VALUE_CLOCK_MODE, mode);
        PrefChangeMsg msg = {PREF_VALUE_CLOCK_MODE, mode};
        FrameBroadcast(UI_MSG_PREF_VALUE_CHANGED, &msg, nullptr);
    }

    FrameId m_parent = 0;
};

TEST_F(StClockTest, ShowsTheTimeThePreferenceChoosesInThePlayersFormat) {
    struct Case {
        uint32_t mode;
        const char* pattern;
        bool shown;
        uint64_t time;
        unsigned extraFlags;
    } const cases[] = {
        {1, "%H:%M:%S", true, kLocal, 0},
        {1, "%I:%M:%S %p", true, kLocal, 0},
        {2, "%H:%M:%S", true, kServer, 8},
        {2, "%l:%M %p", true, kServer, 8},
        {0, "%H:%M:%S", false, 0, 0},
    };
    for (const Case& c : cases) {
        g_format = OsTimeFormatFlagsFromPattern(c.pattern);
        PrefSetValue(PREF_VALUE_CLOCK_MODE, c.mode);
        const FrameId clock = Make(m_parent, StClockProc, 0, 1, {700, 0}, {100, 20});
        const FrameId text = FrameGetChild(clock, ST_CLOCK_CODE_TEXT);
        Advance(1.05f);
        EXPECT_EQ(FrameIsShown(text), c.shown) << c.mode << " " << c.pattern;
        if (c.shown) {
            EXPECT_EQ(CtlTextGetCodedText(text), Expected(c.time, g_format | c.extraFlags))
                << c.mode << " " << c.pattern;
        }
        FrameDestroy(clock);
    }
}

TEST_F(StClockTest, APreferenceChangeShowsAtOnce) {
    g_format = OsTimeFormatFlagsFromPattern("%H:%M:%S");
    PrefSetValue(PREF_VALUE_CLOCK_MODE, 1);
    const FrameId clock = Make(m_parent, StClockProc, 0, 1, {700, 0}, {100, 20});
    const FrameId text = FrameGetChild(clock, ST_CLOCK_CODE_TEXT);
    Advance(1.05f);
    ASSERT_TRUE(FrameIsShown(text));
    SetMode(0);
    EXPECT_FALSE(FrameIsShown(text));
    SetMode(2);
    EXPECT_TRUE(FrameIsShown(text));
    EXPECT_EQ(CtlTextGetCodedText(text), Expected(kServer, g_format | 8));
    // Another preference leaves the clock alone.
    PrefChangeMsg other = {PREF_VALUE_CLOCK_MODE + 1, 0};
    FrameBroadcast(UI_MSG_PREF_VALUE_CHANGED, &other, nullptr);
    EXPECT_TRUE(FrameIsShown(text));
}

}  // namespace
