// The concise skill text offer: the game frame shows it on entering the
// world only while the account asks for it; either choice stores the
// wording, clears the offer, tells the game frame and closes the dialog;
// the dialog is at least 400 wide.
#include "Game/Ui/Account/ActDlgConciseOffer.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

namespace {

// Runs the game frame with the offer dialog plugged in as its skill offer child, so each test goes
// through creation by the parent. Preference flags are set by the test first and EnterWorld comes
// after, since that is where the offer appears or stays away.
class ActDlgConciseOfferTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        PrefLoad();
        UiGameHooks game{};
        game.inGame = [] { return true; };
        UiGameSetHooks(game);
        UiSetStartupBlock(MainStartBlock{});
        UiGameSetScreenProc(UI_GAME_CHILD_SKILL_OFFER, ActDlgConciseOfferProc);
    }
    // The frame goes before the hooks, the screen proc and the preferences it was made with. A
    // test that destroyed its own frame leaves m_game at 0, which skips this step.
    void TearDown() override {
        if (m_game && FrameIsValid(m_game))
            FrameDestroy(m_game);
        UiGameSetScreenProc(UI_GAME_CHILD_SKILL_OFFER, nullptr);
        UiGameSetHooks({});
        PrefResetForTest();
        CtlTest::TearDown();
    }
    FrameId EnterWorld() {
        m_game = FrameCreate(MakeParent({0, 0}, {1280, 720}), FRAME_STYLE_FILL_PARENT, 2, UiGameProc, 0, u"Game");
        FrameBroadcast(UI_MSG_AGENT_INIT_REPORTING, nullptr, nullptr);
        Pass();
        return FrameGetChild(m_game, UI_GAME_CHILD_SKILL_OFFER);
    }

    TestDefaultArchive m_archive;
    FrameId m_game = 0;
};

TEST_F(ActDlgConciseOfferTest, NotShownWithoutTheOffer) {
    PrefSetFlag(ACT_PREF_FLAG_CONCISE_OFFER, 0);
    EXPECT_FALSE(ActDlgConciseOfferDue());
    EXPECT_FALSE(EnterWorld());
}

TEST_F(ActDlgConciseOfferTest, EitherChoiceStoresItAndClearsTheOffer) {
    struct Case {
        uint32_t button;
        uint32_t concise;
    };
    // Each case starts from the opposite wording: 1 - c.concise stores 0 before the Use button and
    // 1 before Keep. A button that stored nothing would therefore fail the check below.
    for (const Case& c : {Case{ACT_CONCISE_CHILD_USE, 1}, Case{ACT_CONCISE_CHILD_KEEP, 0}}) {
        PrefSetFlag(ACT_PREF_FLAG_CONCISE_OFFER, 1);
        PrefSetFlag(ACT_PREF_FLAG_CONCISE_TEXT, 1 - c.concise);
        const FrameId offer = EnterWorld();
        ASSERT_TRUE(offer) << c.button;
        const FrameId button = FrameGetChild(offer, c.button);
        ASSERT_TRUE(button);
        // The click is expected to take full effect inside this call, so the checks follow without
        // another Pass.
        FrameNotify(button, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
        EXPECT_FALSE(FrameIsValid(offer)) << "closed itself";
        EXPECT_EQ(PrefGetFlag(ACT_PREF_FLAG_CONCISE_TEXT), c.concise);
        EXPECT_EQ(PrefGetFlag(ACT_PREF_FLAG_CONCISE_OFFER), 0u);
        FrameDestroy(m_game);
        m_game = 0;
    }
}

TEST_F(ActDlgConciseOfferTest, AtLeast400Wide) {
    PrefSetFlag(ACT_PREF_FLAG_CONCISE_OFFER, 1);
    const FrameId offer = EnterWorld();
    ASSERT_TRUE(offer);
    EXPECT_GE(FrameMeasureUnconstrained(offer).x, ACT_CONCISE_MIN_WIDTH);
    // The fixture sets no describer, and the three texts must exist all the same.
    for (uint32_t code : {ACT_CONCISE_CHILD_INTRO, ACT_CONCISE_CHILD_CONCISE, ACT_CONCISE_CHILD_FULL})
        EXPECT_TRUE(FrameGetChild(offer, code)) << code;
}

}  // namespace
