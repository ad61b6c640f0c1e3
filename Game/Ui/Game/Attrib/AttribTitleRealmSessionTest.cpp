// A session against the test realm's titles through the title page, over
// the real character client: the realm's entry fills the page with its
// three titles; the player checks the tenths title's box, which the realm
// grants, unchecks it, which it also grants, and asks for the tiered title
// below its display tier, which it refuses. Each request goes to the realm
// byte for byte and the displayed tier comes back through the character
// client, so the boxes show what the realm made of it.
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/CharSheet.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Game/Attrib/AttribTitlePage.h"
#include "Tools/TestRealm/TestGameDeliver.h"
#include "Tools/TestRealm/TestGameScene.h"
#include "Tools/TestRealm/TestGameTitles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kPlayer = 1;

std::vector<std::vector<uint32_t>>* s_sent = nullptr;

void Tap(const void* msg, unsigned bytes) {
    const auto* words = static_cast<const uint32_t*>(msg);
    s_sent->emplace_back(words, words + bytes / 4);
}

class AttribTitleRealmSessionTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_sent = &m_sent;
        CharProtoSetSendTap(Tap);
        CharCliStart();
        Deliver({TestGameMsg(0x198).U(kPlayer).U(0).U(0).U(1).U(0).U(0).Bytes()});
        ASSERT_EQ(MissionCliGetPlayerId(), kPlayer);
        Deliver(m_realm.Enter());
        m_host = MakeParent({0, 0}, {800, 600});
        m_page = Make(m_host, AttribTitlePageProc, 0, 1, {10, 10}, {340, 300});
        Pass();
    }
    void TearDown() override {
        FrameDestroy(m_page);
        MissionCliContextReset();
        CharCliStop();
        CharProtoSetSendTap(nullptr);
        s_sent = nullptr;
        CtlTest::TearDown();
    }
    static void Deliver(const std::vector<std::vector<uint8_t>>& msgs) { ASSERT_TRUE(TestGameDeliver(msgs)); }
    // What the client sent goes to the realm and its answers come back;
    // the messages sent, as words.
    std::vector<std::vector<uint32_t>> Exchange() {
        std::vector<std::vector<uint32_t>> sent;
        sent.swap(m_sent);
        for (const std::vector<uint32_t>& words : sent) {
            std::vector<uint8_t> bytes(words.size() * 4);
            memcpy(bytes.data(), words.data(), bytes.size());
            Deliver(m_realm.Answer(words[0], bytes));
        }
        Pass();
        return sent;
    }
    FrameId Rows() { return AttribTitlePageGetRows(m_page); }
    FrameId Child(uint32_t index, uint32_t code) {
        return FrameGetChild(CtlFrameListGetItemFrameId(Rows(), index), code);
    }
    FrameId Box(uint32_t index) { return Child(index, ATTRIB_TITLE_CODE_CHECK); }

    TestTitles m_realm{kPlayer};
    std::vector<std::vector<uint32_t>> m_sent;
    FrameId m_host = 0, m_page = 0;
};

using Sent = std::vector<std::vector<uint32_t>>;

TEST_F(AttribTitleRealmSessionTest, TheRealmGrantsADisplayAndAHideAndRefusesATitleBelowItsDisplayTier) {
    std::vector<uint32_t> order;
    FrameId item = 0;
    uint32_t code = 0;
    for (CtlFrameListGetRelativeItem(Rows(), CTL_FRAMELIST_FIRST, 0, &item, &code); item;)
        if (order.push_back(code); !CtlFrameListGetRelativeItem(Rows(), CTL_FRAMELIST_AFTER, code, &item, &code))
            break;
    // Complete first, then the tiered title (class 0) before the one in
    // tenths (class 1).
    EXPECT_EQ(order, (std::vector<uint32_t>{TestTitles::kComplete, TestTitles::kTiered, TestTitles::kTenths}));
    EXPECT_EQ(CtlProgressGetPos(Child(TestTitles::kTenths, ATTRIB_TITLE_CODE_BAR)), 1000u);
    EXPECT_FALSE(FrameIsShown(Box(TestTitles::kTiered))) << "below its display tier";

    CtlBtnClick(Box(TestTitles::kTenths));
    EXPECT_EQ(Exchange(), (Sent{{0x58, TestTitles::kTenths}}));
    const uint32_t tenthsTier = m_realm.Get(TestTitles::kTenths).values[2];
    EXPECT_EQ(m_realm.Displayed(), tenthsTier);
    EXPECT_EQ(CharCliPlayerGetValue(kPlayer), tenthsTier);
    EXPECT_TRUE(CtlBtnIsChecked(Box(TestTitles::kTenths)));

    CtlBtnClick(Box(TestTitles::kTenths));
    EXPECT_EQ(Exchange(), (Sent{{0x59}}));
    EXPECT_EQ(m_realm.Displayed(), 0u);
    EXPECT_FALSE(CtlBtnIsChecked(Box(TestTitles::kTenths)));

    // The client offers no box for the tiered title; a request that asks
    // for it anyway is the realm's to refuse.
    CharCliTitleDisplay(TestTitles::kTiered);
    EXPECT_EQ(Exchange(), (Sent{{0x58, TestTitles::kTiered}}));
    EXPECT_EQ(m_realm.Refused(), 1u);
    EXPECT_EQ(CharCliPlayerGetValue(kPlayer), 0u);
}

}  // namespace
