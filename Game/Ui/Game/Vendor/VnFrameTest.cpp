// The service window: refusal texts, the offers it accepts and drops, one
// window for a conversation with its tabs in arrival order, replacement on
// a first offer, the rows and layouts of the services, tab changes, closing
// from a page, and the replies every page handles the same way.
#include "Game/Ui/Game/Vendor/VnFrame.h"

#include "Engine/Controls/CtlPage.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives the service window from outside, through offers, frame messages and broadcasts, against a
// fake world. VnFrameTest swaps the page procedures of seven services for CountingPageProc, so a
// test can read which pages were created from s_created and how often they were reset from
// s_resets. Both are globals that SetUp clears, and TearDown puts the real procedures back. The
// refusal texts and the reply rules are tested without a service window.
TEST(VnTransactErrorTextTest, ReasonsAndServicesGiveTheirTexts) {
    struct Case {
        uint32_t service, reason, text;
    };
    // Reason 2 is the one tried with several services: 0 gives 58770, 8 gives 1033, while 1 and 11
    // give 1084. The same 1084 answers the numbers without a text of their own here, such as 0, 4,
    // 20 and 0xFFFFFFFF.
    const Case cases[] = {
        {1, 1, 58771}, {0, 2, 58770}, {8, 2, 1033},  {1, 2, 1084},  {11, 2, 1084}, {1, 3, 1083},
        {1, 5, 1085},  {1, 6, 1086},  {1, 7, 1088},  {1, 8, 1089},  {1, 9, 1087},  {1, 10, 1055},
        {1, 11, 1064}, {1, 12, 1035}, {1, 14, 1034}, {1, 15, 1091}, {1, 17, 1090}, {1, 18, 1092},
        {1, 19, 1093}, {1, 0, 1084},  {1, 4, 1084},  {1, 13, 1084}, {1, 16, 1084}, {1, 20, 1084},
        {1, 0xFFFFFFFF, 1084},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VnTransactErrorText(c.service, c.reason), c.text) << c.service << "/" << c.reason;
}

// A page that counts the window's 84 without data.
unsigned s_resets = 0;
std::vector<uint32_t> s_created;
int32_t CountingPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // The creation data points at the parameter, and the parameter is itself the record's address,
    // hence the two steps. Just the service number is kept, because the record is gone after
    // delivery.
    if (hdr.msgId == FRAME_MSG_CREATE && data) {
        const auto* service = reinterpret_cast<const VendorService*>(*static_cast<const uintptr_t*>(data));
        s_created.push_back(service->service);
    }
    // Message 84 has two uses: with a record it is an offer, with null data it tells a page that
    // the tab changed.
    if (hdr.msgId == VENDOR_MSG_SERVICE && !data)
        ++s_resets;
    return FrameCallBase(hdr, data, out);
}

class VnFrameTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        VendorInstall();
        // The previous procedures are saved because the rows belong to the process, not to a
        // window, and a stub left there would reach later tests.
        for (uint32_t service : {0u, 1u, 4u, 6u, 8u, 9u, 11u})
            m_saved.push_back({service, VendorSetPageProc(service, CountingPageProc)});
        s_resets = 0;
        s_created.clear();
        m_world.agentNames[77] = u"Ottlin the Cooper";
    }
    void TearDown() override {
        for (const auto& [service, proc] : m_saved)
            VendorSetPageProc(service, proc);
        // The two window rows and the offer handler are global as well, so they are emptied before
        // the view goes away.
        GmViewRegisterWindowProc(GM_WINDOW_VENDOR, nullptr);
        GmViewRegisterWindowProc(GM_WINDOW_NPC_SERVICE, nullptr);
        GmViewSetServiceOfferHandler(nullptr);
        GmViewTest::TearDown();
    }
    static VendorService Offer(uint32_t service, uint32_t first = 0) {
        // The fields are filled by position: service, agent, value, first, price factor, count,
        // items. The rest keep their defaults. Agent 77 is the one SetUp names.
        return VendorService{service, 77, 0, first, 1.0f, 0, nullptr};
    }
    // Looks the window up by its row on each call, so it gives 0 once the window has closed.
    FrameId Vendor() { return DialogGetFrame(m_view, GM_WINDOW_VENDOR); }
    VnFakeWorld m_world;
    std::vector<std::pair<uint32_t, FrameProc>> m_saved;
};

TEST_F(VnFrameTest, OneConversationBuildsOneWindowWithTabsInArrivalOrder) {
    MakeView();
    // The second 1 marks the start of a conversation; the offers after it carry 0 and must land in
    // the same window.
    const FrameId window = VendorOpenService(m_view, Offer(1, 1));
    ASSERT_TRUE(window);
    EXPECT_TRUE(FrameHasClass(window, VendorProc));
    EXPECT_EQ(VendorOpenService(m_view, Offer(11)), window);
    EXPECT_EQ(VendorOpenService(m_view, Offer(4)), window);
    EXPECT_EQ(VendorOpenService(m_view, Offer(0)), window);
    EXPECT_EQ(VendorGetPageCount(window), 4u);
    EXPECT_EQ(s_created, (std::vector<uint32_t>{1, 11, 4, 0}));
    EXPECT_EQ(FrameGetUserData(window), 0u) << "the normal layout";
}

TEST_F(VnFrameTest, ATabChangeReachesEveryPageAndACloseEndsTheWindow) {
    MakeView();
    const FrameId window = VendorOpenService(m_view, Offer(1, 1));
    VendorOpenService(m_view, Offer(11));
    VendorOpenService(m_view, Offer(4));
    const FrameId tabs = FrameGetChild(window, VENDOR_CODE_PAGES);
    FrameNotify(tabs, CTL_PAGE_NOTIFY_SELECT, 1, nullptr);
    // Three pages are open and each is told once, the newly selected one included.
    EXPECT_EQ(s_resets, 3u);
    // Page codes count from 0 in arrival order, so 2 is the page of the third offer, service 4.
    VnPageClose(CtlPageGetPageFrame(tabs, 2));
    EXPECT_FALSE(FrameIsValid(window));
    EXPECT_FALSE(Vendor());
}

TEST_F(VnFrameTest, AFirstOfferReplacesTheWindow) {
    MakeView();
    const FrameId first = VendorOpenService(m_view, Offer(1, 1));
    VendorOpenService(m_view, Offer(11));
    const FrameId second = VendorOpenService(m_view, Offer(4, 1));
    EXPECT_NE(second, first);
    EXPECT_FALSE(FrameIsValid(first));
    // Just the new offer's page is there: the pages of services 1 and 11 went with the old window.
    EXPECT_EQ(VendorGetPageCount(second), 1u);
}

TEST_F(VnFrameTest, RowsLayoutsAndTitleFollowTheService) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    MakeView();
    // Service 6 opens on the other registry row, so the vendor row stays empty.
    const FrameId npc = VendorOpenService(m_view, Offer(6, 1));
    EXPECT_EQ(npc, DialogGetFrame(m_view, GM_WINDOW_NPC_SERVICE));
    EXPECT_FALSE(Vendor());

    const FrameId normal = VendorOpenService(m_view, Offer(1, 1));
    EXPECT_EQ(FrameGetUserData(normal), 0u);
    // Service 8 arrives as a later offer: the frame stays the same while its user data goes from 0
    // to 1. Service 9 below has that layout from the start.
    EXPECT_EQ(VendorOpenService(m_view, Offer(8)), normal);
    EXPECT_EQ(FrameGetUserData(normal), 1u) << "switched to the big layout";

    const FrameId big = VendorOpenService(m_view, Offer(9, 1));
    EXPECT_EQ(FrameGetUserData(big), 1u);

    VendorService unnamed = Offer(1, 1);
    unnamed.agent = 5;  // no such agent: text 3
    const FrameId window = VendorOpenService(m_view, unnamed);
    // The caption shows the text, never its coded words.
    EXPECT_EQ(texts.Title(window), texts.Decode(TextEncodeId(3)));
}

TEST_F(VnFrameTest, OffersWithoutAPageAreDroppedWithOneLine) {
    MakeView();
    VendorOpenService(m_view, Offer(1, 1));
    TakeLog("");
    // These offers are marked as first, which would normally replace the window. The old one must
    // survive, so an offer has to be judged before anything is closed.
    for (uint32_t service : {7u, 17u, 0xFFFFFFFFu}) {
        EXPECT_EQ(VendorOpenService(m_view, Offer(service, 1)), 0u) << service;
        EXPECT_EQ(TakeLog("offer dropped").size(), 1u) << service;
        EXPECT_TRUE(Vendor()) << "no window is replaced for it";
        EXPECT_EQ(VendorGetPageCount(Vendor()), 1u);
    }
    // Sent straight to the window, past VendorOpenService: the window must refuse a service
    // without a page by itself too.
    VendorService bad = Offer(7);
    FrameSend(Vendor(), VENDOR_MSG_SERVICE, &bad, nullptr);
    EXPECT_EQ(VendorGetPageCount(Vendor()), 1u);
}

TEST_F(VnFrameTest, RelayedOffersBecomeRecordsOfTheirRowsShape) {
    const uint32_t items[3] = {4, 5, 6};
    // The inner braces are the head: service 1, agent 77, value 0, first 1. Factor, count and
    // items follow, and row 0xc9 is what says that they are there.
    const CharMsgDialogueFloat buy{{1, 77, 0, 1}, 1.5f, 3, items};
    VendorService service;
    ASSERT_TRUE(VendorServiceFromDialogue(0xc9, &buy, &service));
    EXPECT_EQ(service.service, 1u);
    EXPECT_EQ(service.agent, 77u);
    EXPECT_EQ(service.first, 1u);
    EXPECT_FLOAT_EQ(service.priceFactor, 1.5f);
    EXPECT_EQ(service.count, 3u);
    // Compares addresses: the record points into the payload and holds no copy of the list.
    EXPECT_EQ(service.items, items);

    const CharMsgDialogueHead customize{4, 77, 250, 0};
    ASSERT_TRUE(VendorServiceFromDialogue(0xc2, &customize, &service));
    EXPECT_EQ(service.value, 250u);
    EXPECT_EQ(service.count, 0u);

    TakeLog("");
    // Service 1 was accepted above under row 0xc9. Under 0xc2 the payload is a bare head, and
    // reading a list from it would run past its end.
    const CharMsgDialogueHead buyHeadOnly{1, 77, 0, 0};
    EXPECT_FALSE(VendorServiceFromDialogue(0xc2, &buyHeadOnly, &service)) << "a buy offer needs its list";
    const CharMsgDialogueHead seven{7, 77, 0, 0};
    EXPECT_FALSE(VendorServiceFromDialogue(0xc2, &seven, &service));
    EXPECT_EQ(TakeLog("dropped").size(), 2u);
}

// The handler below captures nothing, so it leaves the payload's address in a global.
const void* s_offerHeard = nullptr;

TEST_F(VnFrameTest, TheViewHandsOffersOnAndOnlyRelayedOnesOpenTheWindow) {
    MakeView();
    CharMsgDialogueHead sell{11, 77, 0, 1};
    // Outside a relay broadcast there is no row: the offer is dropped.
    FrameBroadcast(UI_MSG_VENDOR_SERVICE, &sell, nullptr);
    EXPECT_FALSE(Vendor());
    GmViewSetServiceOfferHandler([](FrameId, const void* payload) { s_offerHeard = payload; });
    FrameBroadcast(UI_MSG_VENDOR_SERVICE, &sell, nullptr);
    EXPECT_EQ(s_offerHeard, &sell);
}

class VnPageReplyTest : public CtlTest {
protected:
    VnFakeWorld m_world;
};

TEST_F(VnPageReplyTest, OnlyAWaitingPageTakesItsOwnRepliesAndANewRefusalReplacesTheBox) {
    const FrameId page = MakeParent({0, 0}, {400, 300});
    const VnPageReplyRule rule{1, 7, 144759};
    bool waiting = false;
    CharMsgKindValue refused{1, 3};
    EXPECT_EQ(VnPageOnReply(page, UI_MSG_TRANSACTION_FAILED, &refused, rule, &waiting), 0u) << "not waiting";
    EXPECT_FALSE(FrameGetChild(page, 7));
    waiting = true;
    // A reply for service 11 must leave the wait untouched, or the page would miss its own reply
    // afterwards.
    CharMsgKindValue other{11, 3};
    EXPECT_EQ(VnPageOnReply(page, UI_MSG_TRANSACTION_FAILED, &other, rule, &waiting), 0u) << "another service";
    EXPECT_TRUE(waiting);
    EXPECT_EQ(VnPageOnReply(page, UI_MSG_TRANSACTION_FAILED, &refused, rule, &waiting), 1u);
    EXPECT_FALSE(waiting);
    const FrameId box = FrameGetChild(page, 7);
    ASSERT_TRUE(box);
    // As if the page had asked again: the second refusal destroys the old box and puts a new one
    // under the same code 7.
    waiting = true;
    EXPECT_EQ(VnPageOnReply(page, UI_MSG_TRANSACTION_FAILED, &refused, rule, &waiting), 1u);
    EXPECT_FALSE(FrameIsValid(box));
    EXPECT_TRUE(FrameGetChild(page, 7));
    CharMsgByte done{1};
    // The last refusal ended the wait, so this completion is ignored and plays nothing.
    EXPECT_EQ(VnPageOnReply(page, UI_MSG_TRANSACTION_DONE, &done, rule, &waiting), 0u) << "not waiting";
    waiting = true;
    EXPECT_EQ(VnPageOnReply(page, UI_MSG_TRANSACTION_DONE, &done, rule, &waiting), 2u);
    EXPECT_FALSE(waiting);
    // One sound in all, from the completion that was handled; neither the refusals nor the ignored
    // completion added one.
    EXPECT_EQ(m_world.sounds, (std::vector<uint32_t>{144759}));
}

}  // namespace
