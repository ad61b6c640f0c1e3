// The countdown dialog: the message with the seconds left, one less per
// second, late ticks counted in full, and one "no" for the player at zero.
#include "Game/Ui/Controls/UiDlgTimeout.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Tests the rounding rule as a plain function, then the running dialog with time moved by Advance.
// A spy over the dialog records each text it is given, so the tests can check both the latest
// count and how many ticks updated it. Answers are counted from the notices the parent receives.
// The expected texts are encoded with the same text id and parameters the dialog uses, so they
// compare exactly.
TEST(UiDlgTimeout, SecondsUsedRoundTheTickAndNeverPassTheSecondsLeft) {
    struct Case {
        uint32_t left;
        float elapsed;
        uint32_t used;
    };
    const Case kCases[] = {
        {15, 0.0f, 0},   {15, 0.016f, 0}, {15, 0.49f, 0}, {15, 1.0f, 1},     {15, 1.6f, 2},
        {15, 3.4f, 3},   {3, 9.0f, 3},    {0, 0.0f, 0},   {0, 5.0f, 0},      {15, -1.0f, 0},
        {15, 1e30f, 15}, {UINT32_MAX, 2.0f, 2},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DlgTimeoutSecondsUsed(c.left, c.elapsed), c.used) << c.left << " " << c.elapsed;
}

// Keeps every message text the dialog is given.
std::vector<std::u16string>* s_texts = nullptr;
// Sees the text before the dialog does and passes it on unchanged. A null s_texts turns the
// recording off.
int32_t TextSpyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == DLG_MSG_MSG_SET_TEXT && s_texts && data)
        s_texts->push_back(static_cast<const char16_t*>(data));
    return FrameCallBase(hdr, data, out);
}

class UiDlgTimeoutTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {800, 600});
        // Points the plain procedure, which has no access to the fixture, at this test's own list.
        s_texts = &m_texts;
        m_message = TextEncodeId(4321);
    }
    void TearDown() override {
        // Cleared before the base teardown, so messages sent while it runs no longer reach the
        // list.
        s_texts = nullptr;
        CtlTest::TearDown();
    }
    FrameId Open() {
        const FrameId dialog = FrameCreate(m_parent, 0, 5, DlgTimeoutProc, uintptr_t(m_message.c_str()), nullptr);
        // Laid on after creation, so texts set while the dialog is being built are not recorded
        // and the first entry is the first tick's.
        FrameSubclass(dialog, TextSpyProc, 0);
        return dialog;
    }
    std::u16string Shown(uint32_t seconds) {
        return TextEncode(DLG_TIMEOUT_TEXT_COUNTDOWN,
                          {TextParam::Coded(TEXT_PARAM_CODED1, m_message.c_str()), TextParam::Num(TEXT_PARAM_NUM1, seconds)});
    }
    // Counts the "no" notices alone; others may be in the list too.
    unsigned Answers() {
        unsigned n = 0;
        for (const CtlNotice& notice : m_notices)
            n += notice.notifyId == DLG_MSG_NOTIFY_NO;
        return n;
    }
    TestDefaultArchive m_archive;
    CtlTestTexts m_decoder;
    std::vector<std::u16string> m_texts;
    std::u16string m_message;
    FrameId m_parent = 0;
};

TEST_F(UiDlgTimeoutTest, CountsDownEachSecondAndCountsALateTickInFull) {
    const FrameId dialog = Open();
    EXPECT_TRUE(FrameTestStyles(dialog, DLG_MSG_STYLE_BTN_YES) && FrameTestStyles(dialog, DLG_MSG_STYLE_BTN_NO));
    DlgTimeoutStart(dialog, 15);
    // 0.016 rounds to 0 seconds used, so the full 15 is shown.
    Advance(0.016f);
    ASSERT_EQ(m_texts.size(), 1u);
    EXPECT_EQ(m_texts.back(), Shown(15)) << "the first count shows at once";
    Advance(1.0f);
    EXPECT_EQ(m_texts.back(), Shown(14));
    // 3.4 rounds to 3, and 14 - 3 = 11. It is one tick, so it adds one text: three in all.
    Advance(3.4f);  // a late tick
    EXPECT_EQ(m_texts.back(), Shown(11));
    EXPECT_EQ(m_texts.size(), 3u);
    // Runs from 10 down to 1; the unsigned counter stops at 0 without wrapping.
    for (uint32_t left = 10; left >= 1; --left) {
        Advance(1.0f);
        EXPECT_EQ(m_texts.back(), Shown(left));
        EXPECT_EQ(Answers(), 0u) << left;
    }
    EXPECT_TRUE(FrameIsValid(dialog));
    Advance(1.0f);
    EXPECT_EQ(m_texts.back(), Shown(0));
    EXPECT_EQ(Answers(), 1u);
    EXPECT_FALSE(FrameIsValid(dialog));
    // More time after the end must not bring a second answer.
    Advance(5.0f);
    EXPECT_EQ(Answers(), 1u);
}

TEST_F(UiDlgTimeoutTest, ATickPastTheEndAnswersOnce) {
    const FrameId dialog = Open();
    DlgTimeoutStart(dialog, 15);
    Advance(0.0f);
    // 40 seconds are far more than are left, so the use is capped and the count lands on 0 instead
    // of wrapping.
    Advance(40.0f);
    EXPECT_EQ(m_texts.back(), Shown(0));
    EXPECT_EQ(Answers(), 1u);
    EXPECT_FALSE(FrameIsValid(dialog));
}

TEST_F(UiDlgTimeoutTest, AnAnswerBeforeTheEndStopsTheCount) {
    const FrameId dialog = Open();
    DlgTimeoutStart(dialog, 15);
    // The first tick here covers 2 seconds, so 13 are left when yes is clicked.
    Advance(2.0f);
    CtlBtnClick(FrameGetChild(dialog, DLG_MSG_CODE_YES));
    EXPECT_FALSE(FrameIsValid(dialog));
    ASSERT_FALSE(m_notices.empty());
    EXPECT_EQ(m_notices.back().notifyId, uint32_t(DLG_MSG_NOTIFY_YES));
    // Longer than the 13 seconds left: a timer that outlived the dialog would have answered no by
    // now.
    Advance(20.0f);
    EXPECT_EQ(Answers(), 0u);
}

}  // namespace
