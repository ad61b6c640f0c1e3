// The skill unlock page over a fake world: the profession buttons and the
// list request, the server's lists with skills past the table skipped, an
// unlocked skill hiding the cost, the unlock request, a profession pressed
// while a request is pending, a skill unlocked elsewhere, and replies for
// other services.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"

#include <gtest/gtest.h>

namespace {

// Builds the real page under a parent frame, with VnFakeWorld recording the requests and sounds
// the tests compare. Input arrives as it does in use, through broadcasts and child notifications.
class VnUnlockSkillTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {600, 560});
        // Must be set before the page is created, because OnCreate reads it to choose the checked
        // button.
        m_world.primaryProfession = 3;
        // A local is enough: the page looks at the service during creation and keeps no pointer to
        // it.
        const VendorService service{CHAR_TRANSACTION_UNLOCK_SKILL, 77, 0, 1, 1.0f, 0, nullptr};
        m_page = FrameCreate(m_parent, 0, 0, VnUnlockSkillProc, reinterpret_cast<uintptr_t>(&service), nullptr);
    }
    void TearDown() override {
        // The frames go first, while the texts and the base fixture they were created under still
        // exist.
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    FrameId List() const { return VnSkillListGetList(Child(VN_UNLOCK_SKILL_CODE_LIST)); }
    bool Listed(uint32_t skill) const { return CtlFrameListGetItemFrameId(List(), skill) != 0; }
    // Checking the button and notifying the page are separate steps here; the notification is what
    // leads to OnProfession, while the check decides the pressed picture.
    void Press(uint32_t button) {
        const FrameId b = Child(VN_UNLOCK_SKILL_CODE_PROF_FIRST + button);
        CtlBtnSetChecked(b, true);
        FrameNotify(b, CTL_BTN_NOTIFY_CHECKED, 0, nullptr);
    }
    // The first list arrives with the unlocked mark, the second without. The vectors are taken by
    // value so that data() gives the pointers the message needs, and they live until the broadcast
    // returns.
    void Lists(std::vector<uint32_t> unlocked, std::vector<uint32_t> locked) {
        CharMsgListsFlag lists{CHAR_TRANSACTION_UNLOCK_SKILL, uint32_t(unlocked.size()), unlocked.data(),
                               uint32_t(locked.size()), locked.data()};
        FrameBroadcast(CHAR_MSG_LISTS_FLAG, &lists, nullptr);
    }
    bool UnlockEnabled() const { return FrameIsEnabled(Child(VN_UNLOCK_SKILL_CODE_UNLOCK)); }

    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0;
    FrameId m_page = 0;
};

TEST_F(VnUnlockSkillTest, TheCharactersProfessionIsCheckedAndNothingAsked) {
    // Profession 3 belongs to button 2, since the first eight buttons follow the profession
    // numbers.
    EXPECT_TRUE(CtlBtnIsChecked(Child(VN_UNLOCK_SKILL_CODE_PROF_FIRST + 2)));
    EXPECT_TRUE(m_world.unlockRequests.empty());
    Press(8);  // profession 10
    EXPECT_EQ(m_world.unlockRequests, (std::vector<uint32_t>{VN_UNLOCK_SKILL_SERVICE | 10 << 16}));
}

TEST_F(VnUnlockSkillTest, UnlockedSkillsHideTheCostAndLockedOnesCanBeUnlocked) {
    // Enough for either skill cost, 1000 or 3000, so the balance can't be what keeps the button
    // disabled.
    m_world.stats[VN_STAT_REWARD_POINTS] = 5000;
    // Each list gets one id past the skill table, to show that the bad entry is skipped and its
    // neighbour still listed.
    Lists({30, SKILLS}, {31, 0xFFFFFFFF});
    EXPECT_TRUE(Listed(30));
    EXPECT_TRUE(Listed(31));
    EXPECT_FALSE(Listed(SKILLS));
    EXPECT_FALSE(Listed(0xFFFFFFFF));
    CtlFrameListSelectItem(List(), 30);
    EXPECT_FALSE(FrameIsShown(Child(VN_UNLOCK_SKILL_CODE_COST)));
    EXPECT_FALSE(UnlockEnabled());
    CtlFrameListSelectItem(List(), 31);
    EXPECT_TRUE(FrameIsShown(Child(VN_UNLOCK_SKILL_CODE_COST)));
    ASSERT_TRUE(UnlockEnabled());
    // The second click-worthy state is gone after this: the pending flag now holds the button
    // disabled although the balance still covers the cost.
    FrameNotify(Child(VN_UNLOCK_SKILL_CODE_UNLOCK), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(m_world.unlockRequests, (std::vector<uint32_t>{VN_UNLOCK_SKILL_SERVICE + 31}));
    EXPECT_FALSE(UnlockEnabled());
    // Another profession while waiting: the list empties and is asked for,
    // and the request stays pending until its reply.
    Press(0);
    EXPECT_FALSE(Listed(31));
    EXPECT_EQ(m_world.unlockRequests.back(), VN_UNLOCK_SKILL_SERVICE | 1 << 16);
    // A reply for the item service must pass by without a sound; only the one for the skill
    // service below completes the request.
    CharMsgByte other{CHAR_TRANSACTION_UNLOCK_ITEM};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, &other, nullptr);
    EXPECT_TRUE(m_world.sounds.empty());
    CharMsgByte done{CHAR_TRANSACTION_UNLOCK_SKILL};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, &done, nullptr);
    EXPECT_EQ(m_world.sounds, (std::vector<uint32_t>{VN_SOUND_DONE}));
}

// The unlock comes in as a broadcast, with no request sent from this page.
TEST_F(VnUnlockSkillTest, ASkillUnlockedElsewhereIsMarked) {
    m_world.stats[VN_STAT_REWARD_POINTS] = 5000;
    Lists({}, {31});
    CtlFrameListSelectItem(List(), 31);
    ASSERT_TRUE(UnlockEnabled());
    uint32_t skill = 31;
    FrameBroadcast(VN_MSG_SKILL_UNLOCKED, &skill, nullptr);
    // The entry was removed and added again, so it is selected anew; its mark now keeps the button
    // disabled despite the balance.
    CtlFrameListSelectItem(List(), 31);
    EXPECT_FALSE(UnlockEnabled());
    // Ends at VnSkillKnown, before the id is used to look anything up.
    uint32_t unknown = 0xFFFFFFFF;
    FrameBroadcast(VN_MSG_SKILL_UNLOCKED, &unknown, nullptr);
}

}  // namespace
