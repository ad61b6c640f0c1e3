// Sessions against the test realm's merchant through the game view's
// service window, over the real character and item clients: the realm's
// inventory and offers open the window; a buy of 3 goes out byte for byte
// and the realm's gold message moves the gold the page shows; a buy the
// gold does not cover is refused with the box of reason 3; 100 of the
// stack of 250 arrows are sold as 0x4d with their quantity. With the
// realm's other services: a trader's quote then its purchase, a collection
// of trophies from the smallest stacks, a craft of two, a skill learnt, a
// hero and a skill unlocked for reward points, each request checked word for word
// and each page following the realm's answers.
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/CharReq.h"
#include "Game/Char/CharSheet.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Char/CharRelay.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemProto.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnPages.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Tools/TestRealm/TestGameMerchant.h"
#include "Tools/TestRealm/TestGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // The realm's messages reach the item rows, or else the character
    // rows (the relayed ones among them), as the connection hands them on.
    void Deliver(const std::vector<std::vector<uint8_t>>& msgs) {
        for (std::vector<uint8_t> m : msgs) {
            m.resize(m.size() + 16, 0);  // room a handler may read past the fields given
            if (ItemProtoDispatch(m.data()))
                continue;
            uint32_t id = 0;
            memcpy(&id, m.data(), 4);
            if (const MsgRecvDef* row = CharProtoRecvRow(id))
                row->dispatch(m.data(), nullptr);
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

// The words of an item request as the client packs them: {0x4d, service;
// given: gold, ids (count, 16), quantities (count, 16 bytes); taken: the
// same}.
std::vector<uint32_t> QuantifiedRequest(uint32_t service, uint32_t gold, const std::vector<uint32_t>& given,
                                        const std::vector<uint8_t>& givenQuantities,
                                        const std::vector<uint32_t>& taken, const std::vector<uint8_t>& takenQuantities) {
    std::vector<uint32_t> words = {0x4d, service};
    auto side = [&](uint32_t value, const std::vector<uint32_t>& ids, const std::vector<uint8_t>& quantities) {
        words.push_back(value);
        words.push_back(uint32_t(ids.size()));
        for (unsigned i = 0; i < 16; ++i)
            words.push_back(i < ids.size() ? ids[i] : 0);
        words.push_back(uint32_t(ids.size()));
        uint8_t bytes[16] = {};
        for (size_t i = 0; i < quantities.size() && i < 16; ++i)
            bytes[i] = quantities[i];
        for (unsigned i = 0; i < 16; i += 4)
            words.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                            uint32_t(bytes[i + 3]) << 24);
    };
    side(gold, given, givenQuantities);
    side(0, taken, takenQuantities);
    return words;
}

class VnServicesRealmSessionTest : public VnRealmSessionTest {
protected:
    void SetUp() override {
        VnRealmSessionTest::SetUp();
        TestMerchantFacts facts;
        facts.trader = true;
        m_realm = TestMerchant(facts);
        Deliver(m_realm.Inventory());
        Deliver(m_realm.Offers());
        Pass();
    }
    static bool Carried(uint32_t item) {
        uint32_t ids[VN_INVENTORY_ITEMS_MAX];
        unsigned count = 0;
        VnWorldGet().inventoryItems(VN_INVENTORY_ITEMS_MAX, ids, &count);
        return std::find(ids, ids + count, item) != ids + count;
    }
    // The page of a service, by the order the realm offers them.
    FrameId ServicePage(uint32_t service) {
        const uint32_t order[] = {CHAR_TRANSACTION_BUY,          CHAR_TRANSACTION_SELL,       CHAR_TRANSACTION_CUSTOMIZE,
                                  CHAR_TRANSACTION_ACCOUNT_NAME, CHAR_TRANSACTION_TRADE_BUY,  CHAR_TRANSACTION_COLLECT,
                                  CHAR_TRANSACTION_CRAFT,        CHAR_TRANSACTION_LEARN_SKILL, CHAR_TRANSACTION_UNLOCK_HERO,
                                  CHAR_TRANSACTION_UNLOCK_SKILL};
        for (uint32_t i = 0; i < std::size(order); ++i)
            if (order[i] == service) {
                const FrameId window = DialogGetFrame(m_view, GM_WINDOW_VENDOR);
                FrameNotify(FrameGetChild(window, VENDOR_CODE_PAGES), CTL_PAGE_NOTIFY_SELECT, int32_t(i), nullptr);
                return Page(i);
            }
        return 0;
    }
};

TEST_F(VnServicesRealmSessionTest, TheRealmsOtherServicesThroughTheirPages) {
    const TestMerchantFacts& f = m_realm.Facts();
    const FrameId window = DialogGetFrame(m_view, GM_WINDOW_VENDOR);
    ASSERT_TRUE(window);
    EXPECT_EQ(VendorGetPageCount(window), 10u) << "four merchant pages, then the trader's, collector's, crafter's, "
                                                  "trainer's and the unlock vendors'";
    uint32_t gold = f.gold;

    // The trader: a quote for a unit of the second ware, then its purchase
    // at the quote.
    const FrameId trade = ServicePage(CHAR_TRANSACTION_TRADE_BUY);
    ASSERT_TRUE(trade);
    CtlFrameListSelectItem(VnTradeBuyGetList(trade), f.traderWares[1]);
    Click(FrameGetChild(trade, VN_TRADE_BUY_CODE_QUOTE));
    std::vector<uint32_t> quote = {0x4c, CHAR_TRANSACTION_TRADE_BUY, 0, 0, 0};
    quote.resize(5 + 16, 0);
    quote.push_back(0);
    quote.push_back(1);
    quote.push_back(f.traderWares[1]);
    quote.resize(5 + 16 + 2 + 16, 0);
    EXPECT_EQ(Exchange(), std::vector<std::vector<uint32_t>>{quote});
    const FrameId tradeDetail = FrameGetChild(trade, VN_TRADE_BUY_CODE_DETAIL);
    EXPECT_TRUE(FrameIsShown(tradeDetail)) << "the quote in the detail";
    EXPECT_EQ(CtlSendMsg88Get(tradeDetail), f.traderWares[1]);
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(trade, VN_TRADE_BUY_CODE_BUY)));
    Click(FrameGetChild(trade, VN_TRADE_BUY_CODE_BUY));
    const uint32_t price = f.traderValues[1] * f.tradeUnit * 2;
    std::vector<uint32_t> purchase = {0x4a, CHAR_TRANSACTION_TRADE_BUY, price, 0};
    purchase.resize(4 + 16, 0);
    purchase.push_back(0);
    purchase.push_back(1);
    purchase.push_back(f.traderWares[1]);
    purchase.resize(4 + 16 + 2 + 16, 0);
    EXPECT_EQ(Exchange(), std::vector<std::vector<uint32_t>>{purchase});
    gold -= price;
    EXPECT_EQ(VnWorldGet().gold(), gold);
    EXPECT_FALSE(FrameIsShown(tradeDetail)) << "done: the page starts over";

    // The collector wants 10: 3 and 7 of the stacks of 3 and 8, the 250
    // left alone.
    const FrameId collect = ServicePage(CHAR_TRANSACTION_COLLECT);
    ASSERT_TRUE(collect);
    CtlFrameListSelectItem(VnCollectGetList(collect), f.rewards[1]);
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(collect, VN_COLLECT_CODE_COLLECT)));
    Click(FrameGetChild(collect, VN_COLLECT_CODE_COLLECT));
    const uint32_t stack3 = f.firstTrophyStack, stack8 = f.firstTrophyStack + 1, stack250 = f.firstTrophyStack + 2;
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{
                              QuantifiedRequest(CHAR_TRANSACTION_COLLECT, 0, {stack3, stack8}, {3, 7}, {f.rewards[1]}, {1})}));
    EXPECT_FALSE(Carried(stack3));
    EXPECT_EQ(ItemCliGetQuantity(stack8), 1u);
    EXPECT_EQ(ItemCliGetQuantity(stack250), 250u);
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(collect, VN_COLLECT_CODE_COLLECT)))
        << "done: the 1 and the 250 left still make 10";

    // The crafter: two of the first item, 20 of the material from whole
    // stacks of 3, 4 and 250, and 200 gold.
    const FrameId craft = ServicePage(CHAR_TRANSACTION_CRAFT);
    ASSERT_TRUE(craft);
    CtlFrameListSelectItem(VnCraftGetList(craft), f.craftables[0]);
    const FrameId craftDetail = FrameGetChild(craft, VN_CRAFT_CODE_DETAIL);
    FrameSend(FrameGetChild(craftDetail, VN_CRAFT_ITEM_CODE_QUANTITY), VN_QUANTITY_MSG_SET_VALUE,
              reinterpret_cast<void*>(uintptr_t(2)), nullptr);
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(craft, VN_CRAFT_CODE_CRAFT)));
    Click(FrameGetChild(craft, VN_CRAFT_CODE_CRAFT));
    const uint32_t m3 = f.firstMaterialStack, m4 = f.firstMaterialStack + 1, m250 = f.firstMaterialStack + 2;
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{QuantifiedRequest(
                              CHAR_TRANSACTION_CRAFT, 200, {m3, m4, m250}, {1, 1, 1}, {f.craftables[0]}, {2})}));
    gold -= 200;
    EXPECT_EQ(VnWorldGet().gold(), gold);
    EXPECT_FALSE(Carried(m3));
    EXPECT_FALSE(Carried(m4));
    EXPECT_EQ(ItemCliGetQuantity(m250), 237u) << "the realm used 13 of it";

    // The trainer: 3 points spent, so the next skill costs 80 gold and a
    // free point; the request carries the service in its top byte.
    const FrameId learn = ServicePage(CHAR_TRANSACTION_LEARN_SKILL);
    ASSERT_TRUE(learn);
    const FrameId skills = VnSkillListGetList(FrameGetChild(learn, VN_LEARN_CODE_LIST));
    EXPECT_TRUE(CtlFrameListGetItemFrameId(skills, f.ownedSkill)) << "listed, marked as had";
    CtlFrameListSelectItem(skills, f.ownedSkill);
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(learn, VN_LEARN_CODE_ACCEPT))) << "a skill the character has";
    const uint32_t skill = f.trainerSkills[0];
    CtlFrameListSelectItem(skills, skill);
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(learn, VN_LEARN_CODE_ACCEPT)));
    Click(FrameGetChild(learn, VN_LEARN_CODE_ACCEPT));
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x3b, VN_SKILL_LEARN_SERVICE | skill}}));
    gold -= 80;
    EXPECT_EQ(VnWorldGet().gold(), gold);
    EXPECT_EQ(CharCliGetStat(VN_STAT_FREE_SKILL_POINTS), f.freeSkillPoints - 1);
    EXPECT_NE(CharSkillInvGetCopies(CharCliCtx().skillBar, skill), 0u) << "the skill arrived";
    CtlFrameListSelectItem(skills, skill);
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(learn, VN_LEARN_CODE_ACCEPT))) << "had now";

    // The hero vendor: a hero for its table cost in reward points.
    const FrameId heroes = ServicePage(CHAR_TRANSACTION_UNLOCK_HERO);
    ASSERT_TRUE(heroes);
    const uint32_t hero = f.heroes[0];
    const uint32_t cost = ConstHeroGetClientData(hero)->value;
    ASSERT_LE(cost, f.rewardPoints);
    CtlFrameListSelectItem(VnUnlockHeroGetList(heroes), hero);
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(heroes, VN_HERO_CODE_UNLOCK)));
    Click(FrameGetChild(heroes, VN_HERO_CODE_UNLOCK));
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x3b, VN_HERO_UNLOCK_SERVICE | hero}}));
    EXPECT_EQ(CharCliGetStat(VN_STAT_REWARD_POINTS), f.rewardPoints - cost);
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(heroes, VN_HERO_CODE_UNLOCK))) << "unlocked";

    // The skill unlock vendor: profession 3's lists on its button, then a
    // locked skill for 1,000 reward points, which the realm lists unlocked.
    const FrameId unlock = ServicePage(CHAR_TRANSACTION_UNLOCK_SKILL);
    ASSERT_TRUE(unlock);
    const FrameId third = FrameGetChild(unlock, VN_UNLOCK_SKILL_CODE_PROF_FIRST + 2);
    CtlBtnSetChecked(third, true);
    FrameNotify(third, CTL_BTN_NOTIFY_CHECKED, 0, nullptr);
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x3b, VN_UNLOCK_SKILL_SERVICE | 3 << 16}}));
    const FrameId unlockList = VnSkillListGetList(FrameGetChild(unlock, VN_UNLOCK_SKILL_CODE_LIST));
    const uint32_t locked = f.unlockSkills[0];
    ASSERT_TRUE(CtlFrameListGetItemFrameId(unlockList, locked));
    CtlFrameListSelectItem(unlockList, locked);
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(unlock, VN_UNLOCK_SKILL_CODE_UNLOCK)));
    const uint32_t points = CharCliGetStat(VN_STAT_REWARD_POINTS);
    Click(FrameGetChild(unlock, VN_UNLOCK_SKILL_CODE_UNLOCK));
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x3b, VN_UNLOCK_SKILL_SERVICE + locked}}));
    EXPECT_EQ(CharCliGetStat(VN_STAT_REWARD_POINTS), points - 1000);
    CtlFrameListSelectItem(unlockList, locked);
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(unlock, VN_UNLOCK_SKILL_CODE_UNLOCK))) << "listed unlocked now";
    EXPECT_TRUE(TakeLog("refused").empty()) << "the realm refused nothing";
}

}  // namespace
