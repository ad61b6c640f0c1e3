// The skill trainer's page over a fake world: the offered skills with those
// past the table skipped and owned ones marked, the accept button by the
// price of the next skill, a free skill point and the selection, the learn
// request, a skill arriving with and without a request, and refusals.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"

#include <gtest/gtest.h>

namespace {

// Drives the trainer page's frame procedure against an in-memory world. A test sets gold, stats
// and owned skills in m_world, creates the page from a VendorService, then acts on it through list
// selections, button notifications and broadcasts. Results are read back from the child frames and
// from the requests and sounds the world recorded. Writing to m_world sends nothing by itself, so
// a change made after the page exists is followed by the broadcast that announces it.
class VnLearnSkillTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {560, 540});
    }
    // The frames go before the texts, so the page is never left alive without the texts it was
    // made with.
    void TearDown() override {
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    // The pairs are flat, {skill, flag, skill, flag, ...}, so the count is half the size: {21, 0,
    // 22, 0} offers 2 skills. They are moved into a member to outlive this call, while the service
    // is a local whose address is good only until FrameCreate returns.
    FrameId MakePage(std::vector<uint32_t> pairs) {
        m_pairs = std::move(pairs);
        VendorService service{CHAR_TRANSACTION_LEARN_SKILL, 77, 0, 1, 1.0f, uint32_t(m_pairs.size() / 2), nullptr};
        service.skillPairs = m_pairs.data();
        return m_page = FrameCreate(m_parent, 0, 0, VnLearnSkillProc, reinterpret_cast<uintptr_t>(&service), nullptr);
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    FrameId List() const { return VnSkillListGetList(Child(VN_LEARN_CODE_LIST)); }
    bool Listed(uint32_t skill) const { return CtlFrameListGetItemFrameId(List(), skill) != 0; }
    bool AcceptEnabled() const { return FrameIsEnabled(Child(VN_LEARN_CODE_ACCEPT)); }
    void Select(uint32_t skill) { CtlFrameListSelectItem(List(), skill); }
    // Reading the marks moves the selection to the skill, which also changes what the accept
    // button is judged on. The array starts as zeros, so an unanswered message reads as no marks.
    uint32_t Marks(uint32_t skill) {
        Select(skill);
        uint32_t selection[2] = {};
        FrameSend(Child(VN_LEARN_CODE_LIST), VN_SKILLS_MSG_GET_SELECTION, nullptr, selection);
        return selection[1];
    }
    void SkillArrives(uint32_t skill) {
        uint32_t words[3] = {skill, 0, 0xFFFFFFFF};
        FrameBroadcast(VN_MSG_SKILL_ADDED, words, nullptr);
    }
    // The total includes the free points: Points(4, 1) means 4 - 1 = 3 spent.
    void Points(uint32_t total, uint32_t free) {
        m_world.stats[VN_STAT_SKILL_POINTS] = total;
        m_world.stats[VN_STAT_FREE_SKILL_POINTS] = free;
    }

    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0;
    FrameId m_page = 0;
    std::vector<uint32_t> m_pairs;
};

TEST_F(VnLearnSkillTest, UnknownSkillsAreSkippedAndOwnedOnesMarked) {
    m_world.skills = {20};
    // SKILLS and the largest 32-bit value try both ends of the range past the table.
    MakePage({20, 0, 21, 1, SKILLS, 0, 0xFFFFFFFF, 1});
    EXPECT_TRUE(Listed(20));
    EXPECT_TRUE(Listed(21));
    EXPECT_FALSE(Listed(SKILLS));
    EXPECT_FALSE(Listed(0xFFFFFFFF));
    EXPECT_EQ(Marks(20) & 3, 3u);
    EXPECT_EQ(Marks(21), 4u) << "offered with its flag";
    EXPECT_FALSE(AcceptEnabled()) << "no gold, no free point";
}

TEST_F(VnLearnSkillTest, TheNextSkillsPriceAndAFreePointGateTheButton) {
    Points(4, 1);  // three spent: 80 gold
    // One gold short of the price, with the free point present, so only the gold can hold the
    // button back.
    m_world.gold = 79;
    MakePage({21, 0});
    Select(21);
    EXPECT_FALSE(AcceptEnabled());
    m_world.gold = 80;
    uint32_t gold[2] = {m_world.inventory, 80};
    FrameBroadcast(ITEM_BROADCAST_GOLD, gold, nullptr);
    EXPECT_TRUE(AcceptEnabled());
    Points(4, 0);
    // The stat's number travels in the data pointer itself; there is nothing behind it to read.
    FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(VN_STAT_FREE_SKILL_POINTS)), nullptr);
    EXPECT_FALSE(AcceptEnabled());
    EXPECT_NE(CtlTextMlGetCodedText(Child(VN_LEARN_CODE_COST)).find(u"@Warning"), std::u16string::npos)
        << "the skill point in the warning colour";
}

TEST_F(VnLearnSkillTest, LearningSendsTheSkillWithTheServiceAndWaitsForIt) {
    // Nothing is spent and gold is plentiful, so a disabled button after the click can only come
    // from the wait.
    Points(1, 1);
    m_world.gold = 1000;
    MakePage({21, 0, 22, 0});
    Select(21);
    FrameNotify(Child(VN_LEARN_CODE_ACCEPT), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(m_world.unlockRequests, (std::vector<uint32_t>{21 | VN_SKILL_LEARN_SERVICE}));
    EXPECT_FALSE(AcceptEnabled()) << "waiting";
    // A skill the player did not ask for is marked without a sound.
    SkillArrives(22);
    // Marks moves the selection to 22, so the sound for 21 below shows that an arrival is matched
    // with the request and not with the selected entry.
    EXPECT_EQ(Marks(22) & 3, 3u);
    EXPECT_TRUE(m_world.sounds.empty());
    SkillArrives(21);
    EXPECT_EQ(m_world.sounds, (std::vector<uint32_t>{VN_SOUND_BUY}));
    EXPECT_EQ(Marks(21) & 3, 3u);
    EXPECT_FALSE(AcceptEnabled()) << "owned now";
}

TEST_F(VnLearnSkillTest, ARefusalEndsTheWait) {
    Points(1, 1);
    m_world.gold = 1000;
    MakePage({21, 0});
    Select(21);
    FrameNotify(Child(VN_LEARN_CODE_ACCEPT), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    // Both refusals carry the value 3 and differ only in the service, so the service alone decides
    // whether the box opens.
    CharMsgKindValue other{CHAR_TRANSACTION_UNLOCK_SKILL, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &other, nullptr);
    EXPECT_FALSE(Child(VN_LEARN_CODE_BOX));
    CharMsgKindValue refused{CHAR_TRANSACTION_LEARN_SKILL, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &refused, nullptr);
    EXPECT_TRUE(Child(VN_LEARN_CODE_BOX));
    EXPECT_TRUE(AcceptEnabled());
}

}  // namespace
