// The unlock blurb in the view's unlock queue with the frame clock in the
// test's hands: its time for the description's length (the whole text,
// however long), the chat line naming the unlocked thing, and the queue
// made on the first unlock.
#include "Game/Ui/Game/Hud/GmUnlockBlurb.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shows item unlocks in a test-made view and moves the frame clock by hand to see when each blurb
// waits, holds, fades and goes. The fixture swaps the blurb's world for two functions that note
// the chat lines and icon requests in the vectors below. A test normally calls Item to queue an
// unlock, pumps the texts so the description gets read, and then calls Run to let time pass.
struct Line {
    uint32_t channel;
    std::u16string coded;
};
// At file scope because the world's members are plain function pointers: a lambda that captured
// the fixture would not convert to one. SetUp empties both so no test sees another's entries.
std::vector<Line> s_lines;
std::vector<uint32_t> s_icons;

class GmUnlockBlurbTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_lines.clear();
        s_icons.clear();
        const GmUnlockWorld world = {[](uint32_t channel, TextCodedString coded) {
                                         s_lines.push_back({channel, coded});
                                     },
                                     [](uint32_t file) {
                                         // Noting the file and answering 0 means no blurb here
                                         // gets an icon material, so there is none to release.
                                         s_icons.push_back(file);
                                         return 0u;
                                     }};
        GmUnlockBlurbSetWorld(&world);
        m_view = MakeParent({0, 0}, {1280, 720});
    }
    void TearDown() override {
        // Puts the default world back, so blurbs of later tests do not write into these vectors.
        GmUnlockBlurbSetWorld(nullptr);
        CtlTest::TearDown();
    }
    // Time passes in steps of 100 ms. Adding 0.5 rounds to the nearest step, so a product just
    // under a whole number loses none: 6.8 s gives 68 steps.
    void Run(float seconds) {
        for (int steps = int(seconds * 10 + 0.5f); steps > 0; --steps)
            Step(100);
    }
    // The record holds only pointers into m_name and m_description, so the strings live in the
    // fixture and outlast the call; the next call replaces both. With 0 units the description is
    // empty, not null.
    FrameId Item(size_t descriptionUnits) {
        m_name = m_texts.Coded(u"Lantern of Brackwater");
        m_description = descriptionUnits ? m_texts.Coded(std::u16string(descriptionUnits, u'a')) : std::u16string();
        const GmUnlockRec rec = {GM_UNLOCK_ITEM, 0, m_name.c_str(), m_description.c_str(), 0};
        return GmUnlockBlurbShow(m_view, rec);
    }
    CtlTestTexts m_texts;
    std::u16string m_name, m_description;
    FrameId m_view = 0;
};

TEST_F(GmUnlockBlurbTest, TheDescriptionsReadingTimeHoldsWithSixSecondsAtLeast) {
    struct Case {
        size_t units;
        float seconds;
    };
    // 40 characters read 4 s (raised to 6); 200 read 16 s, past the first
    // 128 characters.
    for (const Case& c : {Case{40, 6.0f}, Case{200, 16.0f}, Case{0, 6.0f}}) {
        const FrameId blurb = Item(c.units);
        ASSERT_NE(blurb, 0u);
        // The blurb reports 0 seconds until its description is read, so the texts are pumped
        // before the time is checked.
        m_texts.Pump();
        EXPECT_FLOAT_EQ(GmUnlockBlurbGetSeconds(blurb), c.seconds) << c.units;
        // Shown t + 1 s (the fade-in's second included) before it fades.
        Run(c.seconds + 0.8f);
        EXPECT_EQ(FrameGetOpacity(blurb), 1.0f) << c.units;
        // For the 6 s case the clock stood at 6.8 s above, short of the 7 s hold; now it is 7.2 s
        // and the fade has begun, and after the next run it is 8.4 s and the blurb is gone. Each
        // case thus ends with no blurb left for the next one to wait behind.
        Run(0.4f);
        ASSERT_TRUE(FrameIsValid(blurb));
        EXPECT_LT(FrameGetOpacity(blurb), 1.0f);
        Run(1.2f);
        EXPECT_FALSE(FrameIsValid(blurb));
    }
}

TEST_F(GmUnlockBlurbTest, TheQueueIsMadeOnTheFirstUnlockAndGoesWithTheLast) {
    EXPECT_EQ(FrameGetChild(m_view, GM_UNLOCK_QUEUE), 0u);
    const FrameId first = Item(10);
    const FrameId queue = FrameGetChild(m_view, GM_UNLOCK_QUEUE);
    ASSERT_NE(queue, 0u);
    EXPECT_EQ(FrameGetParent(first), queue);
    const FrameId second = Item(10);
    EXPECT_EQ(FrameGetParent(second), queue) << "one queue for all";
    m_texts.Pump();
    Run(2.0f);
    // Two seconds in, the first blurb is still within its 7 s, so the second must not have begun
    // its fade-in.
    EXPECT_EQ(FrameGetOpacity(second), 0.0f) << "waits its turn";
    // Two short blurbs one after the other need less than 17 s, so after 22 s in all both are gone
    // and the queue with them.
    Run(20.0f);
    EXPECT_FALSE(FrameIsValid(queue));
}

TEST_F(GmUnlockBlurbTest, TheChatLineNamesTheUnlockedThingOnce) {
    Item(10);
    m_texts.Pump();
    Run(2.0f);
    ASSERT_EQ(s_lines.size(), 1u);
    EXPECT_EQ(s_lines[0].channel, GM_UNLOCK_CHAT_CHANNEL);
    EXPECT_EQ(s_lines[0].coded, std::u16string(TextEncode(1157, {TextParam::Coded(10, m_name.c_str())})));
}

TEST_F(GmUnlockBlurbTest, AnItemWithoutAnIconFileTakesTheKitsUnlockIconAndOneThatFailsShowsWithout) {
    const FrameId blurb = Item(10);
    // Checked before any time passes: the icon is asked for as soon as the blurb is queued, and
    // exactly once.
    EXPECT_EQ(s_icons, std::vector<uint32_t>{GM_UNLOCK_ICON_DEFAULT});
    EXPECT_EQ(FrameGetChild(blurb, GM_UNLOCK_CHILD_ICON), 0u) << "no material: no icon";
    EXPECT_NE(FrameGetChild(blurb, GM_UNLOCK_CHILD_NAME), 0u);
}

TEST_F(GmUnlockBlurbTest, AClickSendsItAwayAndAnUnknownTypeIsDropped) {
    const FrameId blurb = Item(10);
    m_texts.Pump();
    FrameMouseRec press{0, 0, 5, 5, 1, 1, 0};
    FrameSendSys(blurb, FRAME_MSG_MOUSE_DOWN, &press, nullptr);
    // A single 100 ms step is enough, far less than the reading time, so only the click can have
    // ended the blurb.
    Run(0.1f);
    EXPECT_FALSE(FrameIsValid(blurb));
    // Type 7 lies past GM_UNLOCK_TYPES, and its null texts do not matter because the record is
    // dropped.
    const GmUnlockRec unknown = {7, 0, nullptr, nullptr, 0};
    EXPECT_EQ(GmUnlockBlurbShow(m_view, unknown), 0u);
}

}  // namespace
