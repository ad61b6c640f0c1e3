// The item unlock page over a fake world: the type buttons and the list
// request, the server's list with ids that are no components skipped, items
// already unlocked tagged with the button disabled, the unlock, a type
// pressed while it is pending, and replies for other services.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"

#include <gtest/gtest.h>

namespace {

// The tests fill the fake world with items, play the server through broadcasts, and check the
// list, the button and the recorded requests. Component sets up what the page will look up, Send
// delivers ids as the server's list, and PressType acts as the user. Items and balance must be in
// the world before the list or the selection that uses them, because the page reads them at that
// moment.
class VnUnlockItemTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {600, 600});
        const VendorService service{CHAR_TRANSACTION_UNLOCK_ITEM, 77, 0, 1, 1.0f, 0, nullptr};
        m_page = FrameCreate(m_parent, 0, 0, VnUnlockItemProc, reinterpret_cast<uintptr_t>(&service), nullptr);
    }
    void TearDown() override {
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    // Creates the item on first use. A cost of 0 makes it one that is already unlocked.
    VnFakeItem& Component(uint32_t id, uint32_t cost) {
        VnFakeItem& item = m_world.items[id];
        item.data.type = VN_ITEM_TYPE_COMPONENT;
        item.unlockCost = cost;
        return item;
    }
    void Send(std::vector<uint32_t> ids) {
        CharMsgList list{CHAR_TRANSACTION_UNLOCK_ITEM, uint32_t(ids.size()), ids.data()};
        FrameBroadcast(CHAR_MSG_LIST0, &list, nullptr);
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    FrameId Entry(uint32_t item) const { return CtlFrameListGetItemFrameId(VnUnlockItemGetList(m_page), item); }
    bool UnlockEnabled() const { return FrameIsEnabled(Child(VN_UNLOCK_ITEM_CODE_UNLOCK)); }
    // The state is set before the notification because the page redraws its type buttons from
    // their checked state when it is told.
    void PressType(uint32_t button) {
        const FrameId b = Child(VN_UNLOCK_ITEM_CODE_TYPE_FIRST + button);
        CtlBtnSetChecked(b, true);
        FrameNotify(b, CTL_BTN_NOTIFY_CHECKED, 0, nullptr);
    }

    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0;
    FrameId m_page = 0;
};

TEST_F(VnUnlockItemTest, OnlyComponentsAreListedAndUnlockedOnesTagged) {
    Component(40, 0);
    Component(41, 0);
    m_world.items[42].data.type = 2;  // no component
    // The last two ids fail for different reasons: 42 is an item of another type, while 99 was
    // never put into the world.
    Send({40, 41, 42, 99});
    EXPECT_TRUE(Entry(40));
    EXPECT_TRUE(Entry(41));
    EXPECT_FALSE(Entry(42));
    EXPECT_FALSE(Entry(99));
    // 5 is the tag's child code, kCodeTag in the page's source.
    EXPECT_TRUE(FrameIsShown(FrameGetChild(Entry(40), 5))) << "tag 1076";
    CtlFrameListSelectItem(VnUnlockItemGetList(m_page), 41);
    EXPECT_FALSE(UnlockEnabled());
    EXPECT_FALSE(FrameIsShown(Child(VN_UNLOCK_ITEM_CODE_COST)));
}

TEST_F(VnUnlockItemTest, AnUnlockIsATransactionAndTypesMayChangeMeanwhile) {
    EXPECT_TRUE(m_world.unlockRequests.empty()) << "nothing asked until a type is pressed";
    PressType(1);
    EXPECT_EQ(m_world.unlockRequests, (std::vector<uint32_t>{VN_UNLOCK_ITEM_SERVICE | 27}));
    Component(40, 500);
    // Written without a broadcast, which is enough because selecting the item makes the page check
    // the balance. 500 against a cost of 500 just suffices.
    m_world.stats[VN_STAT_REWARD_POINTS] = 500;
    Send({40});
    CtlFrameListSelectItem(VnUnlockItemGetList(m_page), 40);
    EXPECT_TRUE(FrameIsShown(Child(VN_UNLOCK_ITEM_CODE_COST)));
    ASSERT_TRUE(UnlockEnabled());
    FrameNotify(Child(VN_UNLOCK_ITEM_CODE_UNLOCK), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    ASSERT_EQ(m_world.requests.size(), 1u);
    EXPECT_EQ(m_world.requests[0].kind, CHAR_TRANSACTION_UNLOCK_ITEM);
    // The unlocked item travels on the receiving side of the request.
    EXPECT_EQ(m_world.requests[0].secondItems, (std::vector<uint32_t>{40}));
    // Changing the type is allowed during the transaction; it empties the list and sends a new
    // request but does not end the wait.
    PressType(11);
    EXPECT_FALSE(Entry(40)) << "emptied";
    EXPECT_EQ(m_world.unlockRequests.back(), VN_UNLOCK_ITEM_SERVICE | 40);
    // A refusal for another service must neither open this page's box nor use up its pending
    // state, so the matching refusal below still finds it waiting.
    CharMsgKindValue other{CHAR_TRANSACTION_UNLOCK_SKILL, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &other, nullptr);
    EXPECT_FALSE(Child(VN_UNLOCK_ITEM_CODE_BOX));
    CharMsgKindValue refused{CHAR_TRANSACTION_UNLOCK_ITEM, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &refused, nullptr);
    EXPECT_TRUE(Child(VN_UNLOCK_ITEM_CODE_BOX)) << "the pending flag stayed until the reply";
}

}  // namespace
