// The district the player enters is kept in the preferences for the next
// travel, unless the server names one out of range.
#include "Game/Ui/UiGame.h"

#include "Engine/Frame/FrameTestUtil.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

namespace {

// Preferences and parameters are process-wide, so both are reset and read again before the test.
// Without that, values kept by an earlier test could pass for ones the game frame stored.
class UiGameDistrictTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefLoad();
        UiSetStartupBlock(MainStartBlock{});
    }
    void TearDown() override {
        // The hooks outlive the frame, so they are cleared here and later tests don't reach
        // District.
        UiGameSetHooks({});
        PrefResetForTest();
        FrameTest::TearDown();
    }
    void Create() { m_game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, UiGameProc, 0, u"Game"); }
    FrameId m_game = 0;
};

int32_t s_territory;
uint32_t s_language;
// Reports success even for bad pairs, which leaves the range check to the game frame.
bool District(int32_t* territory, uint32_t* language) {
    *territory = s_territory;
    *language = s_language;
    return true;
}

TEST_F(UiGameDistrictTest, TheDistrictEnteredIsKeptUnlessTheServerNamesOneOutOfRange) {
    UiGameHooks hooks{};
    hooks.getDistrict = District;
    UiGameSetHooks(hooks);
    struct Case {
        int32_t territory;
        uint32_t language;
        uint32_t kept[4];  // value preferences 3 to 6 after entering
    };
    // The rows build on each other and must stay in this order. Row one fills all four
    // preferences, row two changes only 3 and 4 (0xFFFFFFFE is -2 unsigned), and the others must
    // leave that result untouched.
    const Case kCases[] = {
        {2, 3, {3, 2, 3, 2}},
        {-2, 4, {4, 0xFFFFFFFE, 3, 2}},  // international: the national pair stays
        {7, 4, {4, 0xFFFFFFFE, 3, 2}},   // out of range: nothing kept
        {1, 18, {4, 0xFFFFFFFE, 3, 2}},
        {-3, 0, {4, 0xFFFFFFFE, 3, 2}},
    };
    for (const Case& c : kCases) {
        s_territory = c.territory;
        s_language = c.language;
        Create();
        FrameBroadcast(UI_MSG_AGENT_INIT_REPORTING, nullptr, nullptr);
        EXPECT_EQ(UiGetState(), uint32_t(UI_STATE_GAME));
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(PrefGetValue(3 + i), c.kept[i]) << c.territory << "/" << c.language << " pref " << 3 + i;
        // A new frame per row, as set-up with a game view already present changes nothing.
        FrameDestroy(m_game);
        m_game = 0;
    }
}

}  // namespace
