// The promotion notice with the frame clock in the test's hands: the
// countdown's two forms and its end, the feature the account owns, and
// what following the link does per feature.
#include "Game/Ui/Game/Hud/GmPromotion.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstTime.h"
#include "Game/Ui/UiConstText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts up promotion panels through GmPromotionProc or GmPromotionShow and checks them by their
// state, their coded text and their frame position. SetUp installs a world of lambdas that capture
// nothing, so the owned feature and the records of what happened sit in file-scope variables,
// reset before each test. Following a link shows its effect in two ways: opened addresses go
// through openUrl into s_opened, and a dismissal reaches the listener frame as a message and goes
// into s_dismissed. Tests set the owned feature before they create the panel it is meant for.
uint32_t s_ownedFeature = 0;  // the account feature owned (feature - 11), 0: none
std::vector<std::string> s_opened;
std::vector<uint32_t> s_dismissed;

// Copies the word out of data at once, since the pointer belongs to the sender, and still hands
// the message on to the base procedure.
int32_t Listener(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == GM_MSG_PROMOTION_DISMISSED && data)
        s_dismissed.push_back(*static_cast<uint32_t*>(data));
    return FrameCallBase(hdr, data, out);
}

class GmPromotionTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_ownedFeature = 0;
        s_opened.clear();
        s_dismissed.clear();
        GmPromotionWorld world{};
        // The panel is answered in numbers that are 11 lower than the feature it ends up with:
        // with s_ownedFeature at 69, only a question for 69 gets a count of 1, and the panel takes
        // feature 80.
        world.featureCount = [](uint16_t feature) { return feature == s_ownedFeature ? 1u : 0u; };
        world.currentPromotion = [] { return GM_PROMOTION_NONE; };
        world.openUrl = [](const char* address) { s_opened.emplace_back(address); };
        // Index 0 and the other indexes give different addresses, so a test can tell which
        // retailers were opened and in what order.
        world.retailerUrl = [](unsigned index) { return index ? "https://b.example/" : "https://a.example/"; };
        GmPromotionSetWorld(&world);
        m_view = MakeParent({0, 0}, {1280, 720});
        m_listener = FrameCreate(0, 0, 99, Listener, 0, nullptr);
        FrameRegisterMsg(m_listener, GM_MSG_PROMOTION_DISMISSED);
    }
    void TearDown() override {
        FrameDestroy(m_listener);
        GmPromotionSetWorld(nullptr);
        CtlTest::TearDown();
    }
    // The message struct lives only until this call returns, while the words stay in m_words until
    // the next Panel call replaces them. Each test passes as many words as its type carries: one
    // for type 0, three for type 2, with the seconds second.
    FrameId Panel(uint32_t type, std::vector<uint32_t> words) {
        m_words = std::move(words);
        const GmPromotionMsg msg = {type, m_words.data()};
        return FrameCreate(m_view, 0, GM_VIEW_CODE_PROMOTION, GmPromotionProc, reinterpret_cast<uintptr_t>(&msg),
                           nullptr);
    }
    std::u16string Coded(FrameId panel) {
        std::u16string coded;
        FrameSend(FrameGetChild(panel, GM_PROMOTION_CHILD_TEXT), CTL_TEXTML_MSG_GET_CODED_TEXT, nullptr, &coded);
        return coded;
    }
    // Builds the link notification by hand, as if it came from the text child, and sends it
    // straight to the panel, so no test has to hit the link with the mouse.
    void FollowLink(FrameId panel) {
        FrameNotifyRec n{};
        n.childFrameId = FrameGetChild(panel, GM_PROMOTION_CHILD_TEXT);
        n.childCode = GM_PROMOTION_CHILD_TEXT;
        n.notifyId = CTL_TEXTML_NOTIFY_LINK;
        FrameSendSys(panel, FRAME_MSG_NOTIFY, &n, nullptr);
    }
    // Whether the panel's text holds a time text (its words without the
    // terminator) as a parameter.
    static bool Holds(const std::u16string& coded, const ConstCodedText& time) {
        const std::u16string piece = UiConstTextEncode(time);
        return coded.find(piece.substr(0, piece.size() - 1)) != std::u16string::npos;
    }
    // The expected text is built with the game's own formatter instead of being spelled out, so
    // the tests check which form the panel chose and not how that form reads.
    static ConstCodedText HoursMinutes(uint32_t seconds) {
        ConstCodedText text;
        ConstTimeFormatHoursMinutes(seconds, &text);
        return text;
    }
    static ConstCodedText Seconds(uint32_t seconds) {
        ConstCodedText text;
        ConstTimeFormatUnit({0, seconds}, &text);
        return text;
    }
    std::vector<uint32_t> m_words;
    FrameId m_view = 0, m_listener = 0;
};

TEST_F(GmPromotionTest, ACountdownOfSixtyOneSecondsShowsHoursAndMinutesThenTheShortForm) {
    const FrameId panel = Panel(2, {0, 61, 0});
    EXPECT_TRUE(Holds(Coded(panel), HoursMinutes(61))) << "hours and minutes at 61 s";
    EXPECT_FALSE(Holds(Coded(panel), Seconds(61)));
    // Two steps of one second take 61 to 59, across the minute where the form changes.
    Advance(1.0f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(GmPromotionGetState(panel)->remaining, 59.0f);
    EXPECT_TRUE(Holds(Coded(panel), Seconds(59))) << "the seconds alone at 59 s";
    EXPECT_FALSE(Holds(Coded(panel), HoursMinutes(59)));
    // 70 steps are more than the 59 seconds left, so the last ones would push the value below 0 if
    // the countdown did not stop there.
    for (int i = 0; i < 70; ++i)
        Advance(1.0f);
    EXPECT_EQ(GmPromotionGetState(panel)->remaining, 0.0f);
    EXPECT_EQ(FrameKillTimer(panel, GM_PROMOTION_TIMER), 0u) << "the timer stopped at 0";
}

TEST_F(GmPromotionTest, TheLargestCountdownAServerCanSendShowsHoursAndMinutes) {
    // 2^32 - 1 seconds read as a float round up past what a u32 holds.
    const FrameId panel = Panel(2, {0, 0xFFFFFFFFu, 0});
    EXPECT_TRUE(Holds(Coded(panel), HoursMinutes(0xFFFFFFFFu)));
    Advance(1.0f);
    EXPECT_TRUE(FrameIsValid(panel));
}

TEST_F(GmPromotionTest, AnAccountWithoutTheFeaturesKeepsFeature132) {
    EXPECT_EQ(GmPromotionGetState(Panel(0, {1}))->feature, GM_PROMOTION_DEFAULT_FEATURE);
    // 69 stands for feature 80; the same words now give another feature, so the choice depends on
    // the account and not on the message.
    s_ownedFeature = 80 - 11;
    EXPECT_EQ(GmPromotionGetState(Panel(0, {1}))->feature, 80u);
}

TEST_F(GmPromotionTest, TheLinkOfFeature80ClosesThePanelAndOf79OpensTheRetailers) {
    s_ownedFeature = 80 - 11;
    const FrameId closing = Panel(2, {0, 300, 0});
    FollowLink(closing);
    Step(16);
    EXPECT_FALSE(FrameIsValid(closing));
    EXPECT_EQ(s_dismissed, std::vector<uint32_t>{1});
    EXPECT_TRUE(s_opened.empty());

    // The first part left one dismissal in s_dismissed and nothing in s_opened. Neither is cleared
    // here, so the size of 1 checked at the end means that this second panel added none.
    s_ownedFeature = 79 - 11;
    const FrameId staying = Panel(2, {0, 300, 0});
    FollowLink(staying);
    Step(16);
    EXPECT_TRUE(FrameIsValid(staying));
    EXPECT_EQ(s_opened, (std::vector<std::string>{"https://a.example/", "https://b.example/"}));
    EXPECT_EQ(s_dismissed.size(), 1u);
}

TEST_F(GmPromotionTest, AMessageOutsideTheTablesIsShownPlain) {
    // Type 7 falls back to type 0, and the state must exist all the same. The second panel keeps a
    // known type and has only its promotion, 42, out of range, so the two fallbacks are checked
    // apart.
    const FrameId panel = Panel(7, {99});
    const GmPromotionState* state = GmPromotionGetState(panel);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->type, 0u);
    EXPECT_EQ(GmPromotionGetState(Panel(2, {42, 5, 0}))->promotion, 0u) << "promotion past the tables";
}

}  // namespace

// The view's notice: each broadcast replaces it with its type and words; a
// new one fades in from nothing, a replacement does not; the plain one is a
// box in the middle, the timed ones sit at the left; one without words is
// dropped with a log line.
TEST_F(GmPromotionTest, TheViewsNoticeIsReplacedByEachBroadcastAndOnlyANewOneFadesIn) {
    const uint32_t plain[1] = {2}, timed[3] = {3, 90, 0};
    const FrameId first = GmPromotionShow(m_view, GM_MSG_PROMOTION_FIRST, plain);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(FrameGetChild(m_view, GM_VIEW_CODE_PROMOTION), first);
    // No time has been advanced since the call, so this is the opacity the fade starts from.
    EXPECT_EQ(FrameGetOpacity(first), 0.0f);
    ASSERT_NE(GmPromotionGetState(first), nullptr);
    EXPECT_EQ(GmPromotionGetState(first)->type, 0u);
    EXPECT_EQ(GmPromotionGetState(first)->promotion, 2u);
    FramePosition pos{};
    FrameGetPosition(first, &pos);
    EXPECT_EQ(pos.flags, 0u);  // centred on both axes
    EXPECT_EQ(pos.x1 - pos.x0, 350.0f);
    EXPECT_EQ(pos.y1 - pos.y0, 128.0f);

    const FrameId second = GmPromotionShow(m_view, GM_MSG_PROMOTION_FIRST + 2, timed);
    ASSERT_NE(second, 0u);
    // Frame ids may be reused, so first can equal second or still be valid. What must not happen
    // is that a different, older frame is still found under the notice's child code.
    EXPECT_FALSE(FrameIsValid(first) && first != second && FrameGetChild(m_view, GM_VIEW_CODE_PROMOTION) == first);
    EXPECT_EQ(FrameGetOpacity(second), 1.0f);  // a replacement shows at once
    EXPECT_EQ(GmPromotionGetState(second)->type, 2u);
    EXPECT_EQ(GmPromotionGetState(second)->remaining, 90.0f);
    FrameGetPosition(second, &pos);
    EXPECT_EQ(pos.flags, uint32_t(FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_NEAR));
    EXPECT_EQ(pos.x0, 25.0f);
    EXPECT_EQ(pos.y1, 198.0f);

    // Neither refused call may disturb the notice on show: one has a message in range but no
    // words, the other has words but a message one past the last type used here. The child looked
    // up afterwards must still be second.
    EXPECT_EQ(GmPromotionShow(m_view, GM_MSG_PROMOTION_FIRST + 1, nullptr), 0u);
    EXPECT_EQ(GmPromotionShow(m_view, GM_MSG_PROMOTION_FIRST + 3, timed), 0u);
    EXPECT_EQ(FrameGetChild(m_view, GM_VIEW_CODE_PROMOTION), second);
}
