// The collector's page over a fake item client: how many trophies are
// missing, which stacks a collection takes (the smallest first), the button
// without a reward or enough trophies, a collector without a trophy, stacks
// announced twice, a trophy without a definition, and replies for other
// services.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Only kTrophy is the id the collector asks for; the stacks the tests carry have ids of their own
// (60 and up) and share kDefinition with it.
constexpr uint32_t kTrophy = 40, kReward = 50, kOtherReward = 51;
constexpr uint32_t kDefinition = 777;

class VnCollectTest : public CtlTest {
protected:
    // The base fixture comes first, since the parent frame is made on top of it; TearDown undoes
    // the steps in reverse. Each test starts with a trophy of quantity 10 and two rewards, and
    // nothing carried.
    void SetUp() override {
        CtlTest::SetUp();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {560, 540});
        Trophy(kTrophy, 10);
        Item(kReward).data.type = 2;
        Item(kOtherReward).data.type = 2;
    }
    void TearDown() override {
        // The parent goes before the texts and the base fixture. The validity check covers a
        // parent that is already destroyed by then.
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    VnFakeItem& Item(uint32_t id) {
        VnFakeItem& item = m_world.items[id];
        item.data.value = 10;
        return item;
    }
    VnFakeItem& Trophy(uint32_t id, uint32_t quantity) {
        VnFakeItem& item = Item(id);
        item.data.type = 30;
        item.data.flags = ITEM_FLAG_LOOT_DEF;
        item.data.definition = kDefinition;
        item.quantity = quantity;
        return item;
    }
    // Puts the stacks into the fake world without any broadcast. A page made afterwards can find
    // them there; a page that already exists has to be told through Added.
    void Carry(std::initializer_list<std::pair<uint32_t, uint32_t>> stacks) {
        for (const auto& [id, quantity] : stacks) {
            Trophy(id, quantity);
            m_world.carried.push_back(id);
        }
    }
    // The service and the reward array live on this function's stack, so the pointer given to the
    // page is good only until MakePage returns. A trophy of 0 makes a collector that asks for
    // none.
    FrameId MakePage(uint32_t trophy = kTrophy) {
        const uint32_t rewards[] = {kReward, kOtherReward};
        VendorService service{CHAR_TRANSACTION_COLLECT, 77, 0, 1, 1.0f, 2, rewards};
        service.trophy = trophy;
        m_page = FrameCreate(m_parent, 0, 0, VnCollectProc, reinterpret_cast<uintptr_t>(&service), nullptr);
        return m_page;
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    bool ButtonEnabled() const { return FrameIsEnabled(Child(VN_COLLECT_CODE_COLLECT)); }
    void ChooseReward(uint32_t item) {
        const FrameId list = VnCollectGetList(m_page);
        CtlFrameListSelectItem(list, item);
    }
    // Delivers the click notification directly and does not look at the enabled state, which tests
    // check through ButtonEnabled.
    void Press() { FrameNotify(Child(VN_COLLECT_CODE_COLLECT), CTL_BTN_NOTIFY_CLICK, 0, nullptr); }
    // Tells the page of an arrival only; the item must already be in the world, as Carry or Trophy
    // leaves it.
    void Added(uint32_t item) {
        uint32_t words[4] = {m_world.inventory, item, 1, 0};
        FrameBroadcast(UI_MSG_ITEM_ADDED, words, nullptr);
    }
    std::u16string MissingText() const { return CtlTextGetCodedText(Child(VN_COLLECT_CODE_MISSING)); }

    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0;
    FrameId m_page = 0;
};

TEST_F(VnCollectTest, ACollectionTakesFromTheSmallestStacks) {
    // 10 are needed: the 3 of stack 61 leave 7, which stack 62 covers out of its 8, so stack 60 is
    // not reached.
    Carry({{60, 250}, {61, 3}, {62, 8}});
    MakePage();
    EXPECT_FALSE(FrameIsShown(Child(VN_COLLECT_CODE_MISSING))) << "nothing missing";
    ChooseReward(kReward);
    ASSERT_TRUE(ButtonEnabled());
    Press();
    ASSERT_EQ(m_world.requests.size(), 1u);
    const VnFakeRequest& r = m_world.requests[0];
    EXPECT_EQ(r.kind, CHAR_TRANSACTION_COLLECT);
    EXPECT_EQ(r.firstItems, (std::vector<uint32_t>{61, 62}));
    EXPECT_EQ(r.firstQuantities, (std::vector<uint32_t>{3, 7})) << "the stack of 250 stays untouched";
    EXPECT_EQ(r.secondItems, (std::vector<uint32_t>{kReward}));
    EXPECT_FALSE(ButtonEnabled()) << "waiting";
}

TEST_F(VnCollectTest, OneShortShowsWhatIsMissingAndKeepsTheButtonDisabled) {
    // 4 + 5 = 9 of the 10 needed, so the text names 1 missing.
    Carry({{60, 4}, {61, 5}});
    MakePage();
    ChooseReward(kReward);
    EXPECT_TRUE(FrameIsShown(Child(VN_COLLECT_CODE_MISSING)));
    EXPECT_EQ(MissingText(), std::u16string(TextEncode(969, {TextParam::Num(TEXT_PARAM_NUM1, 1),
                                                              TextParam::Coded(TEXT_PARAM_CODED1,
                                                                               VnWorldGet().shortName(kTrophy, 1))})));
    EXPECT_FALSE(ButtonEnabled());
    // The missing trophy arrives; announced twice, it still counts once.
    Carry({{63, 1}});
    // Taking the id off the carried list again leaves stack 63 known to the world but not listed,
    // so the page can learn of it only from the broadcasts below.
    m_world.carried.pop_back();
    Added(63);
    Added(63);
    EXPECT_FALSE(FrameIsShown(Child(VN_COLLECT_CODE_MISSING)));
    EXPECT_TRUE(ButtonEnabled());
    // Deselecting the reward disables it again.
    CtlFrameListClearSelection(VnCollectGetList(m_page));
    // The trophies still suffice here, so the missing selection alone disables the button.
    EXPECT_FALSE(ButtonEnabled());
}

TEST_F(VnCollectTest, ACollectorWithoutATrophyGivesNothing) {
    MakePage(0);
    // The missing text is not merely hidden: without a trophy the child does not exist.
    EXPECT_FALSE(Child(VN_COLLECT_CODE_MISSING));
    ChooseReward(kOtherReward);
    ASSERT_TRUE(ButtonEnabled());
    Press();
    ASSERT_EQ(m_world.requests.size(), 1u);
    EXPECT_TRUE(m_world.requests[0].firstItems.empty());
    EXPECT_EQ(m_world.requests[0].secondItems, (std::vector<uint32_t>{kOtherReward}));
}

TEST_F(VnCollectTest, ATrophyWithoutADefinitionMatchesNoStacks) {
    // Set before the page is made and not undone by Carry, which touches only the ids it is given.
    // The 250 carried would otherwise be far more than the 10 needed.
    m_world.items[kTrophy].hasDefinition = false;
    Carry({{60, 250}});
    MakePage();
    ChooseReward(kReward);
    EXPECT_FALSE(ButtonEnabled());
    EXPECT_TRUE(FrameIsShown(Child(VN_COLLECT_CODE_MISSING)));
}

TEST_F(VnCollectTest, RepliesForOtherServicesAreIgnored) {
    Carry({{60, 10}});
    MakePage();
    ChooseReward(kReward);
    Press();
    // Same message, different transaction kind: the page must neither open its box nor stop
    // waiting for its own reply.
    const CharMsgKindValue other{CHAR_TRANSACTION_CRAFT, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, const_cast<CharMsgKindValue*>(&other), nullptr);
    EXPECT_FALSE(Child(VN_COLLECT_CODE_BOX));
    EXPECT_FALSE(ButtonEnabled());
    const CharMsgKindValue mine{CHAR_TRANSACTION_COLLECT, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, const_cast<CharMsgKindValue*>(&mine), nullptr);
    EXPECT_TRUE(Child(VN_COLLECT_CODE_BOX));
    // The failure ends the wait, and since trophies and selection are unchanged the player can
    // press again.
    EXPECT_TRUE(ButtonEnabled());
}

}  // namespace
