// The trade window on the game view's registry: the view's trade flow opens
// the real window with the partner's request, asks it whether the prompt
// was left and who the partner is, and a second request with the same
// partner leaves the prompt for the trade.
#include "Game/Ui/Game/Trade/GmTrade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Trade/TradeCli.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmViewTrade.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

constexpr uint32_t kPartnerAgent = 12, kPartnerPlayer = 2;
constexpr uint32_t kTradeOpened = 0x10000163;  // {incoming, agent}

std::vector<uint32_t> s_sounds;

const GmTradeWorld kWorld = {
    [](uint32_t player) -> const char16_t* { return player == kPartnerPlayer ? u"Orla Thistlewick" : nullptr; },
    [](uint32_t) { return 0u; },
    [](uint32_t) { return false; },
    [](uint32_t, uint32_t, uint32_t) { return TextCodedString{}; },
    [](uint32_t) { return TextCodedString{}; },
    [](uint32_t, TextCodedString) {},
    [](uint32_t file) { s_sounds.push_back(file); },
};

const GmGoldSource kGold = {[] { return 5000u; }, [] { return 0u; }};

GmRouteEffects Effects() {
    GmRouteEffects e{};
    e.playerOfAgent = [](uint32_t agent) { return agent == kPartnerAgent ? kPartnerPlayer : 0u; };
    e.localPlayer = [] { return 1u; };
    e.agentValid = [](uint32_t agent) { return agent == kPartnerAgent; };
    return e;
}

class GmTradeViewTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        s_sounds.clear();
        TradeCliReset();
        GmGoldSetSource(&kGold);
        GmTradeSetWorld(&kWorld);
        const GmRouteEffects effects = Effects();
        GmViewSetRouteEffects(&effects);
        GmTradeInstall();
        MakeView();
    }
    void TearDown() override {
        GmViewTest::TearDown();
        FrameSetTitleDecoder(nullptr);
        GmViewRegisterWindowProc(GM_WINDOW_TRADE, nullptr);
        GmViewSetRouteEffects(nullptr);
        GmTradeSetWorld(nullptr);
        GmGoldSetSource(nullptr);
        TradeCliSetPartnerName(nullptr);
        TradeCliReset();
    }
    FrameId Window() const { return DialogGetFrame(m_view, GM_WINDOW_TRADE); }
};

TEST_F(GmTradeViewTest, APartnersRequestOpensTheRealWindowAndASecondRequestViewsTheTrade) {
    const uint32_t asked[2] = {0x0, 42};
    ASSERT_TRUE(TradeCliDispatch(asked));
    uint32_t opened[2] = {1, kPartnerAgent};
    FrameBroadcast(kTradeOpened, opened, nullptr);
    const FrameId window = Window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(FrameHasClass(window, GmTradeProc)) << "the registry row holds the trade window, not a stand-in";
    EXPECT_TRUE(FrameGetChild(window, TRADE_CODE_PROMPT));
    EXPECT_FALSE(GmViewTradeUnderWay(m_view));
    EXPECT_EQ(FrameSend(window, TRADE_WINDOW_MSG_GET_PARTNER, nullptr, nullptr), int32_t(kPartnerPlayer));

    // The player asks to trade with the same partner: the prompt gives way
    // to the trade, in the same window.
    uint32_t agent = kPartnerAgent;
    FrameBroadcast(GM_MSG_TRADE_WITH, &agent, nullptr);
    EXPECT_EQ(Window(), window);
    EXPECT_FALSE(FrameGetChild(window, TRADE_CODE_PROMPT));
    EXPECT_TRUE(FrameGetChild(window, TRADE_CODE_MODIFY));
    EXPECT_TRUE(GmViewTradeUnderWay(m_view));
    EXPECT_TRUE(TradeCliIsPartnerName(u"Orla Thistlewick"));
}

// The view gives its windows their captions again when the key map changes
// (a row without a title text gets its name): the trade window keeps its
// own title ("Trade with ...") through that, not the row's "DlgTrade".
TEST_F(GmTradeViewTest, TheWindowKeepsItsOwnTitleWhenTheKeyMapChanges) {
    // Captions read as their coded words.
    static const FrameTitleDecoder kCodedWords = {
        [](const char16_t coded[], uintptr_t cookie, void (*done)(uintptr_t, const char16_t[])) { done(cookie, coded); },
        nullptr};
    FrameSetTitleDecoder(&kCodedWords);
    const uint32_t asked[2] = {0x0, 42};
    ASSERT_TRUE(TradeCliDispatch(asked));
    uint32_t opened[2] = {1, kPartnerAgent};
    FrameBroadcast(kTradeOpened, opened, nullptr);
    const FrameId window = Window();
    ASSERT_TRUE(window);
    Pass();
    const std::u16string rowName = TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"DlgTrade")});
    const std::u16string own = FrameGetTitle(window);
    EXPECT_NE(own.find(u"Orla Thistlewick"), std::u16string::npos);
    EXPECT_NE(own, rowName);
    uint32_t keys[117] = {};
    FrameGetKeyRemapTable(117, keys);
    FrameSetKeyRemapTable(117, keys);
    EXPECT_EQ(Window(), window);
    for (int i = 0; i < 3; ++i) {
        Pass();
        EXPECT_EQ(std::u16string(FrameGetTitle(window)), own) << "pass " << i;
    }
}

}  // namespace
