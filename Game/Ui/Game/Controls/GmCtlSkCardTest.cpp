// The skill card: badges by place, the tag and its form, the description at
// the agent's rank, and the drag only with the owner's consent.
#include "Game/Ui/Game/Controls/GmCtlSkCard.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/Game/Controls/GmCtlSkListRules.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <gtest/gtest.h>

namespace {

// Each test drives one card by messages and mouse presses, under an owner frame whose procedure
// plays the part of a real owner. The world table that SetUp installs knows a single skill, id 7,
// and a single agent, id 300, and answers from these statics. A test therefore changes what the
// card can see by writing a static first and then sending the message or press that should pick it
// up.
ConstSkillData s_skill;
int32_t s_rank = 0;
uint32_t s_mayDrag = 0;

// Answers only the question whether a drag may start. Other notifications also return 1, but their
// out value stays as the sender set it.
int32_t OwnerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec && rec->notifyId == GM_CTL_SKILL_CARD_NOTIFY_MAY_DRAG && rec->out)
            *static_cast<uint32_t*>(rec->out) = s_mayDrag;
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

class GmCtlSkCardTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_world = GmSkWorldDefault();
        // Only id 7 has a record; other ids give null, like an id beyond the skill table.
        m_world.skillData = [](uint32_t skill) -> const ConstSkillData* { return skill == 7 ? &s_skill : nullptr; };
        // The rank is written for whichever agent is asked about, but only agent 300 reports that
        // it has one.
        m_world.attributeRank = [](uint32_t agent, uint32_t, int32_t* rank) {
            *rank = s_rank;
            return agent == 300;
        };
        m_world.isHero = [](uint32_t agent) { return agent == 300; };
        GmSkWorldSet(&m_world);
        s_skill = {};
        s_skill.id = 7;
        s_skill.attribute = 3;
        s_skill.title = GM_SK_TITLE_NONE;
        // Two unequal values: the rank test needs the text at rank 6 to differ from the full text.
        s_skill.scale1[0] = 4;
        s_skill.scale1[1] = 16;
        s_mayDrag = 0;
        m_owner = FrameCreate(FrameGetRoot(), 0, 900, OwnerProc, 0, nullptr);
        FrameSetRect(m_owner, {0, 0}, {400, 400});
        m_card = FrameCreate(m_owner, 0, 1, GmCtlSkCardProc, 0, nullptr);
        FrameSetRect(m_card, {0, 0}, {300, 145});
    }
    void TearDown() override {
        // The frames go before the world is taken back, so nothing of the card is left to ask it.
        FrameDestroy(m_owner);
        Pass();
        CtlTest::TearDown();
        GmSkWorldSet(nullptr);
    }
    bool Has(uint32_t code) const { return FrameGetChild(m_card, code) != 0; }
    GmSkWorld m_world{};
    FrameId m_owner = 0, m_card = 0;
};

TEST_F(GmCtlSkCardTest, OnlyTheUpkeepBadgeWithoutCostOrTimes) {
    // SetUp has cleared the record, so cost and times stay at their cleared values and upkeep is
    // the one badge with a reason to show.
    s_skill.scale3[0] = CONST_SKILL_ENERGY_UPKEEP;
    FrameSend(m_card, GM_CTL_SKILL_CARD_MSG_SET_SKILL, Value(7), nullptr);
    EXPECT_FALSE(Has(GM_CTL_SKILL_CARD_CODE_COST));
    EXPECT_FALSE(Has(GM_CTL_SKILL_CARD_CODE_ACTIVATION));
    EXPECT_FALSE(Has(GM_CTL_SKILL_CARD_CODE_RECHARGE));
    EXPECT_TRUE(Has(GM_CTL_SKILL_CARD_CODE_UPKEEP));
    FrameSend(m_card, GM_CTL_SKILL_CARD_MSG_SET_SKILL, Value(0), nullptr);
    EXPECT_FALSE(Has(GM_CTL_SKILL_CARD_CODE_UPKEEP)) << "no skill, no badges";
}

TEST_F(GmCtlSkCardTest, TagShowsWithItsFlagAndHidesAgain) {
    FrameSend(m_card, GM_CTL_SKILL_CARD_MSG_SET_SKILL, Value(7), nullptr);
    // Unlike the badges, which are tested by whether the child exists, the tag child is there
    // throughout and is only shown or hidden, so one id serves the whole test.
    const FrameId tag = FrameGetChild(m_card, GM_CTL_SKILL_CARD_CODE_TAG);
    EXPECT_FALSE(FrameIsShown(tag));
    FrameSend(m_card, GM_CTL_SKILL_CARD_MSG_SET_FLAGS, Value(GM_CTL_SKILL_ENTRY_FLAG_TAG_A), nullptr);
    EXPECT_TRUE(FrameIsShown(tag));
    EXPECT_EQ(std::u16string(CtlTextGetCodedText(tag).c_str()), std::u16string(TextEncodeId(GM_CTL_SKILL_LIST_TEXT_TAG_A)));
    FrameSend(m_card, GM_CTL_SKILL_CARD_MSG_SET_FLAGS, Value(0), nullptr);
    EXPECT_FALSE(FrameIsShown(tag));
}

TEST_F(GmCtlSkCardTest, AHerosCardDescribesTheSkillAtTheHerosRank) {
    FrameSend(m_card, GM_CTL_SKILL_CARD_MSG_SET_SKILL, Value(7), nullptr);
    // Fetched once and used again after the agent changes: the card must keep the same text frame
    // and only replace its text.
    const FrameId description = GmCtlSkCardGetDescription(m_card);
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(description).c_str()), std::u16string(GmSkGetDescriptionFull(7)));
    // Set before the agent, since the agent message is what makes the card build the text anew.
    s_rank = 6;
    FrameSend(m_card, GM_CTL_SKILL_CARD_MSG_SET_AGENT, Value(300), nullptr);
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(description).c_str()), std::u16string(GmSkGetDescriptionAtRank(7, GmSkGetRank(7, 300))));
    EXPECT_NE(std::u16string(CtlTextMlGetCodedText(description).c_str()), std::u16string(GmSkGetDescriptionFull(7)));
}

TEST_F(GmCtlSkCardTest, DragsOnlyWithASkillAndTheOwnersConsent) {
    Pass();
    MouseDown(m_card, 5, 5);
    EXPECT_FALSE(FrameIsDragActive()) << "no skill";
    MouseUp(m_card, 5, 5);
    FrameSend(m_card, GM_CTL_SKILL_CARD_MSG_SET_SKILL, Value(7), nullptr);
    MouseDown(m_card, 5, 5);
    // The owner does write its answer here, but it is 0, the same as the starting value, which
    // refuses the drag.
    EXPECT_FALSE(FrameIsDragActive()) << "the owner did not answer";
    MouseUp(m_card, 5, 5);
    s_mayDrag = 1;
    MouseDown(m_card, 5, 5);
    EXPECT_TRUE(FrameIsDragActive());
    // Ends the drag before TearDown destroys the frame it started from.
    FrameDragCancel();
}

}  // namespace
