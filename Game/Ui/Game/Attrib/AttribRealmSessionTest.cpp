// A session against the test realm's attributes through the attribute
// list, over the real character client: the realm's entry fills the list;
// the player raises an attribute twice, which the realm confirms, a third
// time past the realm's cap, which it refuses, and lowers it once; each
// request goes to the realm byte for byte and its answers come back through
// the character client, so the list shows at once what the player asked
// and then what the realm made of it.
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharProto.h"
#include "Game/Const/CharData.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Game/Attrib/AttribList.h"
#include "Game/Ui/Game/Attrib/AttribWorld.h"
#include "Tools/TestRealm/TestGameAttribs.h"
#include "Tools/TestRealm/TestGameDeliver.h"
#include "Tools/TestRealm/TestGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kAgent = 1000;

std::vector<std::vector<uint32_t>>* s_sent = nullptr;

void Tap(const void* msg, unsigned bytes) {
    const auto* words = static_cast<const uint32_t*>(msg);
    s_sent->emplace_back(words, words + bytes / 4);
}

class AttribRealmSessionTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_sent = &m_sent;
        CharProtoSetSendTap(Tap);
        CharCliStart();
        m_host = MakeParent({0, 0}, {800, 600});
        m_list = Make(m_host, AttribListProc, 0, 1, {10, 10}, {320, 400});
        // The character stands in an outpost (map kind 0), where attributes
        // may be lowered.
        Deliver({TestGameMsg(0x198).U(1).U(0).U(0).U(1).U(0).U(0).Bytes()});
        ASSERT_EQ(MissionCliGetMap(), 0u);
        Deliver(m_realm.Enter());
        const uint32_t agent = kAgent;
        FrameSend(m_list, ATTRIB_LIST_MSG_SET_AGENT, const_cast<uint32_t*>(&agent), nullptr);
        Pass();
    }
    void TearDown() override {
        FrameDestroy(m_list);
        MissionCliContextReset();
        CharCliStop();
        CharProtoSetSendTap(nullptr);
        s_sent = nullptr;
        CtlTest::TearDown();
    }
    static void Deliver(const std::vector<std::vector<uint8_t>>& msgs) { ASSERT_TRUE(TestGameDeliver(msgs)); }
    // What the client sent goes to the realm and its answers come back;
    // the ids sent.
    std::vector<uint32_t> Exchange() {
        std::vector<std::vector<uint32_t>> sent;
        sent.swap(m_sent);
        std::vector<uint32_t> ids;
        for (const std::vector<uint32_t>& words : sent) {
            std::vector<uint8_t> bytes(words.size() * 4);
            memcpy(bytes.data(), words.data(), bytes.size());
            ids.push_back(words[0]);
            Deliver(m_realm.Answer(words[0], bytes));
        }
        Pass();
        return ids;
    }
    FrameId Part(uint32_t attrib, uint32_t part) {
        return FrameGetChild(CtlFrameListGetItemFrameId(AttribListGetRows(m_list), attrib), part);
    }
    void Click(uint32_t attrib, uint32_t part) {
        FrameNotify(FrameGetChild(Part(attrib, part), ATTRIB_PART_CODE_CONTROL), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
        Pass();
    }
    int32_t LevelShown(uint32_t attrib) {
        AttribLevelState s;
        FrameSend(Part(attrib, ATTRIB_ROW_CODE_LEVEL), ATTRIB_LEVEL_MSG_GET, nullptr, &s);
        return s.shown;
    }

    TestAttribs m_realm{kAgent};
    std::vector<std::vector<uint32_t>> m_sent;
    FrameId m_host = 0, m_list = 0;
};

TEST_F(AttribRealmSessionTest, RaisesTheRealmConfirmsOneItRefusesAndALower) {
    const std::vector<uint32_t>& attribs = m_realm.Attribs();
    ASSERT_FALSE(attribs.empty());
    std::vector<uint32_t> rows;
    for (uint32_t a : attribs)
        if (CtlFrameListGetItemFrameId(AttribListGetRows(m_list), a))
            rows.push_back(a);
    EXPECT_EQ(rows, attribs) << "the realm's attributes fill the list";
    const uint32_t a = attribs[0];
    ASSERT_EQ(LevelShown(a), 2);
    EXPECT_EQ(CharCliAttribGetPointsAvail(kAgent), TestAttribs::kPoints);

    struct Step {
        const char* name;
        uint32_t part;
        uint32_t request;
        int32_t shownAtOnce, shownAfter;
        unsigned refused;
    };
    const Step kSteps[] = {
        {"raise to 3", ATTRIB_ROW_CODE_RAISE, 0x0f, 3, 3, 0},
        {"raise to the realm's cap", ATTRIB_ROW_CODE_RAISE, 0x0f, 4, 4, 0},
        {"raise past the cap, refused", ATTRIB_ROW_CODE_RAISE, 0x0f, 5, 4, 1},
        {"lower to 3", ATTRIB_ROW_CODE_LOWER, 0x0e, 3, 3, 1},
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.name);
        Click(a, s.part);
        EXPECT_EQ(LevelShown(a), s.shownAtOnce) << "the client shows the change before the answer";
        EXPECT_EQ(Exchange(), std::vector<uint32_t>{s.request});
        EXPECT_EQ(LevelShown(a), s.shownAfter);
        EXPECT_EQ(m_realm.Level(a), s.shownAfter);
        EXPECT_EQ(CharCliAttribGetPointsAvail(kAgent), m_realm.Points()) << "the client's points are the realm's";
        EXPECT_EQ(m_realm.Refused(), s.refused);
    }
    EXPECT_EQ(m_realm.Points(), TestAttribs::kPoints - CharDataAttribCost(2) - CharDataAttribCost(3) +
                                    CharDataAttribRefund(4));
}

}  // namespace
