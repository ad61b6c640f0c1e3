// A session against the test realm's merchant through the game view's
// service window, over the real character and item clients: the realm's
// inventory and offers open the window; a buy of 3 goes out byte for byte
// and the realm's gold message moves the gold the page shows; a buy the
// gold does not cover is refused with the box of reason 3; 100 of the
// stack of 250 arrows are sold as 0x4d with their quantity.
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlPage.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/CharReq.h"
#include "Game/Char/CharRelay.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemProto.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnPages.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Tools/TestRealm/TestGameMerchant.h"
#include "Tools/TestRealm/TestGameScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<std::vector<uint32_t>>* s_sent = nullptr;

void Tap(const void* msg, unsigned bytes) {
    const auto* words = static_cast<const uint32_t*>(msg);
    s_sent->emplace_back(words, words + bytes / 4);
}

class VnRealmSessionTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        s_sent = &m_sent;
        CharProtoSetSendTap(Tap);
        ItemProtoSetSendTap(Tap);
        CharCliStart();
        CharRelayReset(CharCliCtx().relay);
        // The character stands in the outpost, alive: its requests go out.
        CharReqWorld req;
        req.controlled = [](uint32_t* status) {
            *status = 0;
            return true;
        };
        CharReqSetWorld(req);
        ItemCliReset();
        VnWorldSet(nullptr);
        VendorInstall();
        MakeView();
    }
    void TearDown() override {
        GmViewRegisterWindowProc(GM_WINDOW_VENDOR, nullptr);
        GmViewRegisterWindowProc(GM_WINDOW_NPC_SERVICE, nullptr);
        GmViewSetServiceOfferHandler(nullptr);
        ItemCliReset();
        CharReqSetWorld(CharReqWorld{});
        CharCliStop();
        ItemProtoSetSendTap(nullptr);
        CharProtoSetSendTap(nullptr);
        s_sent = nullptr;
        GmViewTest::TearDown();
    }
    // The realm's messages reach the item rows, or else the relayed rows.
    void Deliver(const std::vector<std::vector<uint8_t>>& msgs) {
        for (std::vector<uint8_t> m : msgs) {
            m.resize(m.size() + 16, 0);  // room a handler may read past the fields given
            if (!ItemProtoDispatch(m.data()))
                CharRelayRecv(m.data());
        }
    }
    // What the client sent goes to the realm and its answers come back;
    // the messages sent.
    std::vector<std::vector<uint32_t>> Exchange() {
        std::vector<std::vector<uint32_t>> sent;
        sent.swap(m_sent);
        for (const std::vector<uint32_t>& words : sent) {
            std::vector<uint8_t> bytes(words.size() * 4);
            memcpy(bytes.data(), words.data(), bytes.size());
            Deliver(m_realm.Answer(words[0], bytes));
        }
        return sent;
    }
    FrameId Page(uint32_t index) {
        const FrameId window = DialogGetFrame(m_view, GM_WINDOW_VENDOR);
        return window ? CtlPageGetPageFrame(FrameGetChild(window, VENDOR_CODE_PAGES), int32_t(index)) : 0;
    }
    static void Click(FrameId button) { FrameSend(button, CTL_BTN_MSG_CLICK, nullptr, nullptr); }
    uint32_t GoldShown(FrameId detail) {
        uint32_t gold = 0;
        FrameSend(FrameGetChild(detail, VN_ITEM_CODE_GOLD), VN_GOLD_MSG_GET, nullptr, &gold);
        return gold;
    }

    TestMerchant m_realm;
    std::vector<std::vector<uint32_t>> m_sent;
};

TEST_F(VnRealmSessionTest, BuyingAndSellingWithTheRealmsMerchant) {
    const TestMerchantFacts& f = m_realm.Facts();
    Deliver(m_realm.Inventory());
    Deliver(m_realm.Offers());
    Pass();
    const FrameId buy = Page(0);
    ASSERT_TRUE(buy) << "the offers open the service window";
    EXPECT_EQ(VendorGetPageCount(DialogGetFrame(m_view, GM_WINDOW_VENDOR)), 4u);
    EXPECT_EQ(VnWorldGet().gold(), f.gold);

    // Three of the second ware.
    const uint32_t ware = f.wares[1];
    CtlFrameListSelectItem(VnBuyGetList(buy), ware);
    const FrameId detail = FrameGetChild(buy, VN_BUY_CODE_DETAIL);
    ASSERT_TRUE(FrameIsShown(detail));
    const FrameId spinner =
        FrameGetChild(FrameGetChild(detail, VN_ITEM_CODE_SELL_QUANTITY), VN_QUANTITY_CODE_SPINNER);
    for (int i = 0; i < 2; ++i)
        FrameNotify(FrameGetChild(spinner, UI_SPINNER_CODE_UP), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    const uint32_t cost = GoldShown(detail);
    ASSERT_EQ(cost, 3 * 75u) << "twice the value of 25 at a factor of 1.5, three times";
    Click(FrameGetChild(buy, VN_BUY_CODE_BUY));
    // {0x4d, service; given: gold, ids (count, 16), quantities (count, 16
    // bytes); taken: gold, ids, quantities}, as the words go out.
    std::vector<uint32_t> request(48, 0);
    request[0] = 0x4d;
    request[1] = 1;  // the buy service
    request[2] = cost;
    request[26] = 1;
    request[27] = ware;
    request[43] = 1;
    request[44] = 3;
    EXPECT_EQ(Exchange(), std::vector<std::vector<uint32_t>>{request});
    EXPECT_EQ(VnWorldGet().gold(), f.gold - cost) << "the realm's gold message";
    uint32_t pageGold = 0;
    FrameSend(FrameGetChild(buy, VN_BUY_CODE_GOLD_INV), VN_GOLD_MSG_GET, nullptr, &pageGold);
    EXPECT_EQ(pageGold, f.gold - cost) << "the page's gold follows";

    // Gold the merchant did not count (as another's pay would come): the
    // client offers more than the merchant's books hold, and he refuses
    // for want of gold (reason 3); the page shows its box.
    Deliver({TestGameMsg(0x13f).U(f.inventory).U(2000).Bytes()});
    CtlFrameListSelectItem(VnBuyGetList(buy), f.wares[4]);
    for (int i = 0; i < 2; ++i)
        FrameNotify(FrameGetChild(spinner, UI_SPINNER_CODE_UP), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    ASSERT_GT(GoldShown(detail), f.gold - cost);
    Click(FrameGetChild(buy, VN_BUY_CODE_BUY));
    EXPECT_EQ(Exchange().size(), 1u);
    EXPECT_TRUE(FrameGetChild(buy, VN_BUY_CODE_BOX)) << "the refusal's box";
    EXPECT_EQ(TakeLog("service 1 refused for reason 3").size(), 1u);

    // 100 of the 250 arrows sold: the quantity goes out with the item.
    const FrameId window = DialogGetFrame(m_view, GM_WINDOW_VENDOR);
    FrameNotify(FrameGetChild(window, VENDOR_CODE_PAGES), CTL_PAGE_NOTIFY_SELECT, 1, nullptr);
    const FrameId sell = Page(1);
    ASSERT_TRUE(sell);
    const FrameId pane = FrameGetChild(sell, VN_SELL_CODE_INVENTORY);
    const FrameId backpack = FrameGetChild(FrameGetChild(pane, VN_INVENTORY_CODE_BAGS), 0);
    CtlBtnSetChecked(backpack, true);
    FrameNotify(backpack, CTL_BTN_NOTIFY_CHECKED, 0, nullptr);
    const FrameId arrows = CtlFrameListGetItemFrameId(VnPlayerInventoryGetGroupList(pane, 0), f.arrows);
    ASSERT_TRUE(arrows) << "the stack is listed";
    FrameNotify(arrows, VN_ITEM_NOTIFY_CLICK, 0, nullptr);
    const FrameId chooser = FrameGetChild(FrameGetChild(sell, VN_SELL_CODE_DETAIL), VN_ITEM_CODE_SELL_QUANTITY);
    EXPECT_EQ(VnQuantityGet(chooser), 250u);
    CtlEditSetText(FrameGetChild(chooser, VN_QUANTITY_CODE_EDIT), u"100");
    FrameNotify(FrameGetChild(chooser, VN_QUANTITY_CODE_EDIT), CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    const uint32_t before = VnWorldGet().gold();
    Click(FrameGetChild(sell, VN_SELL_CODE_SELL));
    const auto sale = Exchange();
    ASSERT_EQ(sale.size(), 1u);
    ASSERT_EQ(sale[0].size(), 48u);
    EXPECT_EQ(sale[0][0], 0x4du);
    EXPECT_EQ(sale[0][1], 11u) << "the sell service";
    EXPECT_EQ((std::vector<uint32_t>{sale[0][3], sale[0][4], sale[0][20], sale[0][21]}),
              (std::vector<uint32_t>{1, f.arrows, 1, 100}));
    EXPECT_EQ(ItemCliGetQuantity(f.arrows), 150u);
    EXPECT_EQ(VnWorldGet().gold(), before + sale[0][25]) << "paid what was asked";
    EXPECT_GT(sale[0][25], 0u);
}

}  // namespace
