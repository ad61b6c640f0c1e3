// The store frame on a frame tree of the test's own, with the shop
// transactions recorded and their replies delivered as the game connection
// posts them.
#include "Game/Ui/Store/StoreFrame.h"

#include "Engine/Frame/FrameSys.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreNav.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/UiMsg.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_shopLog;

constexpr StoreShop kRecordingShop = {
    [] { s_shopLog.push_back("init"); },
    [] { s_shopLog.push_back("catalog"); },
    [](uint32_t count, const uint32_t*, const uint32_t*, uint32_t value) {
        s_shopLog.push_back("checkout " + std::to_string(count) + " " + std::to_string(value));
    },
    [] { s_shopLog.push_back("end"); },
};

class StoreFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_shopLog.clear();
        StoreFrameSetShop(&kRecordingShop);
        m_parent = MakeParent({0, 0}, {1024, 768});
        m_store = FrameCreate(m_parent, 64, 4, StoreFrameProc, reinterpret_cast<uintptr_t>(&m_record), nullptr);
    }
    void TearDown() override {
        CtlTest::TearDown();
        StoreFrameSetShop(nullptr);
    }
    std::vector<uint32_t> Notified() {
        std::vector<uint32_t> ids;
        for (const CtlNotice& n : m_notices)
            if (n.code == 4)
                ids.push_back(n.notifyId);
        return ids;
    }
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    void Post(uint32_t code, const void* reply, uint32_t bytes) {
        FrameAppEventRec event = {code, 0, bytes, reply};
        FrameBroadcastSys(FRAME_MSG_APP_EVENT, &event, nullptr);
    }
    CShopCart* Cart() {
        CShopCart* cart = nullptr;
        FrameBroadcast(STORE_MSG_GET_CART, nullptr, &cart);
        return cart;
    }

    StoreCreateRecord m_record = {0, 0x4, 0};
    FrameId m_parent = 0, m_store = 0;
};

TEST_F(StoreFrameTest, OpensOnTheStartPageAfterInitAndCatalogue) {
    EXPECT_EQ(s_shopLog, std::vector<std::string>{"init"});
    EXPECT_NE(FrameGetChild(m_store, STORE_CHILD_NET_WAIT), 0u);
    ASSERT_NE(Cart(), nullptr);
    EXPECT_EQ(Cart()->TestStoreFlags(0x4), 0x4u);

    const uint32_t ok = 0;
    Post(NET_EVENT_SHOP_INIT, &ok, sizeof ok);
    EXPECT_EQ(FrameGetChild(m_store, STORE_CHILD_NET_WAIT), 0u);
    EXPECT_EQ(s_shopLog.back(), "catalog");

    auto catalog = std::make_unique<NetShopCatalog>();
    catalog->currency = 1;
    Post(NET_EVENT_SHOP_CATALOG, catalog.get(), sizeof(NetShopCatalog) - 1);  // short: dropped
    EXPECT_EQ(FrameGetChild(m_store, STORE_CHILD_START_PAGE), 0u);
    Post(NET_EVENT_SHOP_CATALOG, catalog.get(), sizeof(NetShopCatalog));
    for (uint32_t child : {STORE_CHILD_START_PAGE, STORE_CHILD_NAV_BAR, STORE_CHILD_TOP_BAR, STORE_CHILD_CHECKOUT})
        EXPECT_NE(FrameGetChild(m_store, child), 0u) << child;
    for (uint32_t child : {STORE_CHILD_BTN_CANCEL, STORE_CHILD_BTN_NEXT, STORE_CHILD_CREATE_LOGIN, STORE_CHILD_STORE})
        EXPECT_EQ(FrameGetChild(m_store, child), 0u) << child;
    uint32_t category = 9;
    FrameBroadcast(STORE_MSG_SET_CATEGORY, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    FrameBroadcast(STORE_MSG_GET_CATEGORY, nullptr, &category);
    EXPECT_EQ(category, 1u);
    EXPECT_NE(FrameGetChild(m_store, STORE_CHILD_STORE), 0u);
}

TEST_F(StoreFrameTest, GameLeaveClosesAndDestructionEndsTheShop) {
    uint32_t leave[2] = {1, 1};
    FrameBroadcast(UI_MSG_GAME_LEAVE, leave, nullptr);
    EXPECT_EQ(Notified(), std::vector<uint32_t>{STORE_NOTIFY_CLOSED});
    FrameDestroy(m_store);
    EXPECT_EQ(s_shopLog.back(), "end");
}

TEST_F(StoreFrameTest, CatalogueOutOfRangeShowsItsErrorAndCloses) {
    const uint32_t ok = 0;
    Post(NET_EVENT_SHOP_INIT, &ok, sizeof ok);
    auto catalog = std::make_unique<NetShopCatalog>();
    catalog->currency = 4;
    catalog->count = 100;
    Post(NET_EVENT_SHOP_CATALOG, catalog.get(), sizeof(NetShopCatalog));
    EXPECT_NE(FrameGetChild(m_store, STORE_CHILD_CATALOG_ERROR), 0u);
    EXPECT_LT(Cart()->Currency(), 4u);
    FrameNotify(FrameGetChild(m_store, STORE_CHILD_CATALOG_ERROR), 7, 0, nullptr);
    EXPECT_EQ(Notified(), std::vector<uint32_t>{STORE_NOTIFY_CLOSED});
}

}  // namespace
