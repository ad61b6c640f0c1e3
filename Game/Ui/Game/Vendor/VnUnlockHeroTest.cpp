// The hero unlock page over a fake world: the server's list with ids past
// the hero table, the status line and button of a selected hero as its
// unlock and the balance change, the request it sends, and replies for
// other services.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"

#include <gtest/gtest.h>

namespace {

// Each test builds the page under a parent frame, drives it with the broadcasts and clicks it
// would get in play, and reads the outcome from child frames and from the requests recorded in the
// fake world. Balance and SendList stand in for the server, while Entry and PriceColor look into
// the page's list. The world is a member, so it exists before SetUp creates the page and is
// destroyed only after TearDown has taken the frames down.
class VnUnlockHeroTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {560, 540});
        // This local ends with SetUp, so the address passed to the page is good only while
        // FrameCreate runs.
        const VendorService service{CHAR_TRANSACTION_UNLOCK_HERO, 77, 0, 1, 1.0f, 0, nullptr};
        m_page = FrameCreate(m_parent, 0, 0, VnUnlockHeroProc, reinterpret_cast<uintptr_t>(&service), nullptr);
    }
    void TearDown() override {
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    // Each pair is {hero id, flags}; the tests use flags 2 for a hero already unlocked and 0 for a
    // locked one. The records live only as long as the broadcast.
    void SendList(std::vector<std::pair<uint32_t, uint32_t>> heroes) {
        std::vector<CharHeroData> records(heroes.size());
        for (size_t i = 0; i < heroes.size(); ++i) {
            records[i] = CharHeroData{};
            records[i].hero = heroes[i].first;
            records[i].value1 = 3;
            records[i].flags = heroes[i].second;
        }
        CharMsgHeroList list{0, uint32_t(records.size()), records.data()};
        FrameBroadcast(CHAR_MSG_HERO_LIST, &list, nullptr);
    }
    void Balance(uint32_t points) {
        // The stat is written before the broadcast because the message carries only the stat's id,
        // packed into the pointer itself, and not the new amount.
        m_world.stats[VN_STAT_REWARD_POINTS] = points;
        FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(VN_STAT_REWARD_POINTS)), nullptr);
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    FrameId Entry(uint32_t hero) const { return CtlFrameListGetItemFrameId(VnUnlockHeroGetList(m_page), hero); }
    uint32_t PriceColor(uint32_t hero) const { return CtlTextGetColor(FrameGetChild(Entry(hero), VN_HERO_ENTRY_CODE_PRICE)); }
    static uint32_t Cost(uint32_t hero) { return ConstHeroGetClientData(hero)->value; }

    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0;
    FrameId m_page = 0;
};

TEST_F(VnUnlockHeroTest, HeroIdsPastTheTableAreSkipped) {
    // CONST_HEROES is the first id past the table and CONST_HEROES - 1 the last inside it. The
    // good id comes last, so the test also shows that a bad one does not end the list.
    SendList({{1, 0}, {CONST_HEROES, 2}, {0xFFFFFFFF, 2}, {CONST_HEROES - 1, 2}});
    EXPECT_TRUE(Entry(1));
    EXPECT_TRUE(Entry(CONST_HEROES - 1));
    EXPECT_FALSE(Entry(CONST_HEROES));
    EXPECT_FALSE(Entry(0xFFFFFFFF));
    EXPECT_EQ(PriceColor(CONST_HEROES - 1), VN_COLOR_INACTIVE) << "already unlocked";
}

TEST_F(VnUnlockHeroTest, UnlockingTheSelectedHeroGreysItsStatus) {
    const uint32_t hero = 5;
    const uint32_t cost = Cost(hero);
    SendList({{hero, 0}, {6, 0}});
    CtlFrameListSelectItem(VnUnlockHeroGetList(m_page), hero);
    EXPECT_TRUE(FrameIsShown(Child(VN_HERO_CODE_STATUS)));
    // For a free hero cost - 1 would wrap to 0xFFFFFFFF, and no balance would be too small, so
    // this part needs a cost above 0.
    if (cost) {
        Balance(cost - 1);
        EXPECT_FALSE(FrameIsEnabled(Child(VN_HERO_CODE_UNLOCK)));
        EXPECT_EQ(CtlTextGetColor(Child(VN_HERO_CODE_STATUS)), VN_COLOR_WARNING);
        EXPECT_EQ(PriceColor(hero), VN_COLOR_WARNING);
    }
    // A balance equal to the cost is already enough.
    Balance(cost);
    EXPECT_EQ(PriceColor(hero), VN_COLOR_NORMAL) << "a balance change recolours every price";
    ASSERT_TRUE(FrameIsEnabled(Child(VN_HERO_CODE_UNLOCK)));
    FrameNotify(Child(VN_HERO_CODE_UNLOCK), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(m_world.unlockRequests, (std::vector<uint32_t>{VN_HERO_UNLOCK_SERVICE | hero}));
    EXPECT_FALSE(FrameIsEnabled(Child(VN_HERO_CODE_UNLOCK))) << "pending";
    // The pending unlock must survive a reply that names another service.
    CharMsgByte other{CHAR_TRANSACTION_UNLOCK_ITEM};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, &other, nullptr);
    EXPECT_NE(PriceColor(hero), VN_COLOR_INACTIVE) << "another service's reply";
    CharMsgByte done{CHAR_TRANSACTION_UNLOCK_HERO};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, &done, nullptr);
    EXPECT_EQ(PriceColor(hero), VN_COLOR_INACTIVE);
    EXPECT_EQ(CtlTextGetColor(Child(VN_HERO_CODE_STATUS)), VN_COLOR_INACTIVE);
    EXPECT_FALSE(FrameIsEnabled(Child(VN_HERO_CODE_UNLOCK)));
}

TEST_F(VnUnlockHeroTest, ARefusalLeavesTheHeroLocked) {
    SendList({{2, 0}});
    Balance(Cost(2));
    CtlFrameListSelectItem(VnUnlockHeroGetList(m_page), 2);
    FrameNotify(Child(VN_HERO_CODE_UNLOCK), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    CharMsgKindValue refused{CHAR_TRANSACTION_UNLOCK_HERO, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &refused, nullptr);
    // The refusal opens the message box and ends the pending state, and since the balance still
    // covers the cost the button can be used again.
    EXPECT_TRUE(Child(VN_HERO_CODE_BOX));
    EXPECT_TRUE(FrameIsEnabled(Child(VN_HERO_CODE_UNLOCK)));
}

}  // namespace
