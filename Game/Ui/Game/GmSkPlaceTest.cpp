// The skill placement window: one chosen slot marked at a time, Equip
// sending the chosen slot, Cancel and closing sending -1 once, and the
// slot icons following the bar.
#include "Game/Ui/Game/GmSkPlace.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives real placement windows against a fake world, in which the bar is an array and sent
// answers become strings. SetUp installs that world and resets both before a window opens, and the
// tests then click slots, notify buttons or broadcast bar changes. They check the icons, the
// buttons and the exact list of answers, so a duplicate send fails as surely as a lost one.
std::vector<std::string> s_sent;
uint32_t s_bar[8] = {};

// Agent 100 is the controlled one, and any other agent has an empty bar. The cast to a signed
// number makes GM_SK_PLACE_NONE appear as "60 -1".
const GmSkPlaceWorld kWorld = {
    []() -> uint32_t { return 100; },
    [](uint32_t agent, uint32_t hotkey) -> uint32_t { return agent == 100 && hotkey < 8 ? s_bar[hotkey] : 0; },
    [](uint32_t slot) { s_sent.push_back("60 " + std::to_string(int32_t(slot))); },
};

class GmSkPlaceTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        GmSkPlaceSetWorld(&kWorld);
        s_sent.clear();
        // Slots 0 to 3 hold skills 10 to 13 and the rest are empty, so slot 2 starts with skill 12
        // and slot 5 with 0.
        for (uint32_t i = 0; i < 8; ++i)
            s_bar[i] = i < 4 ? 10 + i : 0;
        m_parent = MakeParent({0, 0}, {400, 400});
    }
    void TearDown() override {
        // The windows go before the defaults come back, so their last messages still reach the
        // fake world.
        FrameDestroy(m_parent);
        Pass();
        GmSkPlaceSetWorld(nullptr);
        CtlTest::TearDown();
    }
    FrameId Open(uint32_t learned) {
        // A local is enough because the window copies the offer while it is created.
        const GmSkPlaceOffer offer = {12, 500, learned};
        return Make(m_parent, GmSkPlaceProc, 0, m_nextCode++, {0, 0}, {340, 330}, uintptr_t(&offer));
    }
    static FrameId Slot(FrameId w, uint32_t slot) { return FrameGetChild(w, GM_SK_PLACE_CODE_SLOT_FIRST + slot); }
    void Click(FrameId w, uint32_t slot) {
        MouseDown(Slot(w, slot), 5, 5);
        MouseUp(Slot(w, slot), 5, 5);
    }
    static bool Marked(FrameId w, uint32_t slot) {
        // The mark may not exist on an icon that was never chosen, which counts as unmarked.
        const FrameId mark = FrameGetChild(Slot(w, slot), GM_CTL_SK_CHILD_MARK_5);
        return mark && FrameIsShown(mark);
    }
    FrameId m_parent = 0;
};

TEST_F(GmSkPlaceTest, OnlyTheLastChosenSlotIsMarkedAndEquipSendsIt) {
    const FrameId w = Open(1);
    Pass();
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(w, GM_SK_PLACE_CODE_EQUIP)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(w, GM_SK_PLACE_CODE_NEW_SKILL)));
    // Two choices in a row show that the second moves the mark and replaces the slot to be sent.
    Click(w, 3);
    Click(w, 6);
    EXPECT_EQ(GmSkPlaceGetChosenSlot(w), 6u);
    EXPECT_FALSE(Marked(w, 3));
    EXPECT_TRUE(Marked(w, 6));
    EXPECT_TRUE(FrameIsShown(FrameGetChild(w, GM_SK_PLACE_CODE_NEW_SKILL)));
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(w, GM_SK_PLACE_CODE_EQUIP)));
    FrameNotify(FrameGetChild(w, GM_SK_PLACE_CODE_EQUIP), FRAME_NOTIFY_EX, 0, nullptr);
    EXPECT_FALSE(FrameIsValid(w));
    EXPECT_EQ(s_sent, (std::vector<std::string>{"60 6"}));
}

TEST_F(GmSkPlaceTest, CancelAndClosingPutTheSkillOffOnce) {
    const FrameId w = Open(0);
    EXPECT_EQ(FrameGetChild(w, GM_SK_PLACE_CODE_LATER), 0u) << "only for a learned skill";
    FrameNotify(FrameGetChild(w, GM_SK_PLACE_CODE_CANCEL), FRAME_NOTIFY_EX, 0, nullptr);
    // Whether or not Cancel has already ended the window, exactly one refusal must have been sent.
    if (FrameIsValid(w))
        FrameClose(w);
    EXPECT_EQ(s_sent, (std::vector<std::string>{"60 -1"}));
}

TEST_F(GmSkPlaceTest, ABarChangeUpdatesTheIcons) {
    const FrameId w = Open(1);
    EXPECT_EQ(GmCtlSkImageGetState(Slot(w, 2)).skill, 12u);
    EXPECT_EQ(GmCtlSkImageGetState(Slot(w, 5)).skill, 0u);
    // Changing the array alone tells the window nothing. The broadcast for agent 101 must leave
    // slot 5 at 0, and only the one for agent 100 may bring in skill 17.
    s_bar[5] = 17;
    CharMsgAgent other = {101};
    FrameBroadcast(CHAR_MSG_SKILL_BAR, &other, nullptr);
    EXPECT_EQ(GmCtlSkImageGetState(Slot(w, 5)).skill, 0u);
    CharMsgAgent mine = {100};
    FrameBroadcast(CHAR_MSG_SKILL_BAR, &mine, nullptr);
    EXPECT_EQ(GmCtlSkImageGetState(Slot(w, 5)).skill, 17u);
}

}  // namespace
