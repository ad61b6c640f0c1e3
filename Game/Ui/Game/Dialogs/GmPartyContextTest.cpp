// The party's question box and the announcement window: accept hands back
// the three values, cancel closes without them; a long announcement
// scrolls in its view.
#include "Game/Ui/Game/Dialogs/GmPartyContext.h"

#include <gtest/gtest.h>

#include <string>

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/Dialogs/GmAnnouncement.h"

namespace {

// Drives the question box and the announcement window under a parent that records what it is told.
// ParentProc copies accepted values into these file-wide variables, since a frame procedure has no
// access to the fixture; the tests click buttons and then read the variables or ask whether the
// box still exists.
uint32_t s_accepted[3] = {};
int s_acceptCount = 0;

int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId == GM_PARTY_CONTEXT_NOTIFY_ACCEPT) {
            // The parameter points into the box itself, so the values are copied while the
            // notification runs.
            const auto* values = reinterpret_cast<const uint32_t*>(rec->param);
            std::copy(values, values + 3, s_accepted);
            ++s_acceptCount;
        }
    }
    // The notification goes on to the base even after it was counted.
    return FrameCallBase(hdr, data, out);
}

class GmPartyContextTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Only the count needs a reset: the values are read only after a test has seen the count
        // at 1.
        s_acceptCount = 0;
        m_parent = FrameCreate(0, 0, 50, ParentProc, 0, nullptr);
        FrameSetRect(m_parent, {0, 0}, {600, 400});
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    // The three coded strings are members so that the pointers put into the options stay valid
    // after this returns. The options record itself is a local, which is enough because the box
    // reads it only while it is created.
    FrameId Open() {
        m_header = m_texts.Coded(u"Leave the party?");
        m_accept = m_texts.Coded(u"Leave");
        m_cancel = m_texts.Coded(u"Stay");
        GmPartyContextOptions options = {m_header.c_str(), m_accept.c_str(), m_cancel.c_str(), {4, 0, 9}};
        return Make(m_parent, GmPartyContextProc, 0, 1, {10, 10}, {0, 0},
                    reinterpret_cast<uintptr_t>(&options));
    }
    FrameId m_parent = 0;
    CtlTestTexts m_texts;
    std::u16string m_header, m_accept, m_cancel;
};

// The values 4, 0, 9 differ from each other, so a swap would show, and the zero in the middle must
// come through like the others.
TEST_F(GmPartyContextTest, AcceptHandsBackTheThreeValues) {
    const FrameId box = Open();
    Pass();
    CtlBtnClick(FrameGetChild(box, GM_PARTY_CONTEXT_CODE_ACCEPT));
    ASSERT_EQ(s_acceptCount, 1);
    EXPECT_EQ(s_accepted[0], 4u);
    EXPECT_EQ(s_accepted[1], 0u);
    EXPECT_EQ(s_accepted[2], 9u);
    // With no width on offer the box still asks for its fixed 300.
    EXPECT_EQ(FrameMeasure(box, {0, 0}).x, GM_PARTY_CONTEXT_WIDTH);
}

TEST_F(GmPartyContextTest, CancelClosesWithoutNotifying) {
    const FrameId box = Open();
    // A click on Cancel destroys the box at once, so its id is no longer valid right after the
    // call.
    CtlBtnClick(FrameGetChild(box, GM_PARTY_CONTEXT_CODE_CANCEL));
    EXPECT_EQ(s_acceptCount, 0);
    EXPECT_FALSE(FrameIsValid(box));
}

// Each missing part has its own message: a zero parameter stops at the first check, a record
// without a header at the second. A death test runs its statement in a child process, so the
// parent frame here is untouched.
TEST_F(GmPartyContextTest, MissingOptionsAreAProgrammingError) {
    EXPECT_DEATH(Make(m_parent, GmPartyContextProc, 0, 1, {0, 0}, {0, 0}, 0), "msg.createParam");
    GmPartyContextOptions options = {nullptr, nullptr, nullptr, {1, 2, 3}};
    EXPECT_DEATH(
        Make(m_parent, GmPartyContextProc, 0, 1, {0, 0}, {0, 0}, reinterpret_cast<uintptr_t>(&options)),
        "contextOptions.headerText");
}

TEST_F(GmPartyContextTest, ALongAnnouncementScrollsInItsView) {
    std::u16string literal;
    for (int line = 0; line < 200; ++line)
        literal += u"A line of the announcement that goes on for a while. ";
    const std::u16string text = m_texts.Coded(literal);
    const FrameId window = Make(m_parent, GmAnnouncementProc, 0, 2, {0, 0}, {300, 200},
                                reinterpret_cast<uintptr_t>(text.c_str()));
    // The text has to be decoded and a layout pass has to run before the content's height means
    // anything.
    m_texts.Pump();
    Pass();
    const FrameId view = FrameGetChild(window, GM_ANNOUNCEMENT_CODE_VIEW);
    ASSERT_NE(view, 0u);
    // The window is 200 high, so content of more than 400 at the same width is over twice what
    // fits and can be read only by scrolling.
    EXPECT_GT(FrameMeasure(CtlViewGetContentFrame(view), {300, 0}).y, 400.0f);
    EXPECT_DEATH(Make(m_parent, GmAnnouncementProc, 0, 3, {0, 0}, {300, 200}, 0), "msg.createParam");
}

}  // namespace
