// A session against the test realm's quests through the quest log, over the
// real character client: the realm's entry fills the log; the player makes
// a quest active, which the realm answers with its marker, and abandons
// another under the confirmation, which the realm answers by removing it;
// each request goes to the realm byte for byte and the answers come back
// through the character client.
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Game/Quest/QuestLog.h"
#include "Game/Ui/Game/Quest/QuestModel.h"
#include "Tools/TestRealm/TestGameDeliver.h"
#include "Tools/TestRealm/TestGameQuests.h"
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

class QuestRealmSessionTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        QuestGroupForgetAll();
        s_sent = &m_sent;
        CharProtoSetSendTap(Tap);
        CharCliStart();
        CharRelayReset(CharCliCtx().relay);
        // The character stands in an outpost, where quests may be abandoned.
        ASSERT_TRUE(TestGameDeliver({TestGameMsg(0x198).U(1).U(0).U(0).U(1).U(0).U(0).Bytes()}));
        ASSERT_TRUE(TestGameDeliver(m_realm.Enter()));
        m_host = MakeParent({0, 0}, {800, 700});
        m_window = Make(m_host, QuestLogProc, 0, 1, {10, 10}, {500, 600});
        Exchange();
    }
    void TearDown() override {
        FrameDestroy(m_window);
        Pass();
        MissionCliContextReset();
        CharCliStop();
        CharProtoSetSendTap(nullptr);
        s_sent = nullptr;
        QuestGroupForgetAll();
        CtlTest::TearDown();
    }
    // What the client sent goes to the realm and its answers come back;
    // the ids sent, leaving out the description requests the details pane
    // makes as it shows a quest.
    std::vector<uint32_t> Exchange() {
        std::vector<uint32_t> ids;
        for (int round = 0; round < 4; ++round) {
            Pass();
            std::vector<std::vector<uint32_t>> sent;
            sent.swap(m_sent);
            for (const std::vector<uint32_t>& words : sent) {
                std::vector<uint8_t> bytes(words.size() * 4);
                memcpy(bytes.data(), words.data(), bytes.size());
                if (words[0] != 0x12)
                    ids.push_back(words[0]);
                EXPECT_TRUE(TestGameDeliver(m_realm.Answer(words[0], bytes)));
            }
        }
        return ids;
    }
    FrameId Groups() { return FrameGetChild(QuestLogGetList(m_window), 0); }
    FrameId Entry(uint32_t quest) {
        uint32_t key = 0;
        if (!QuestEntryKey(QuestTagQuest(quest), &key))
            return 0;
        FrameId item = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(Groups(), CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            if (const FrameId entry = CtlFrameListGetItemFrameId(FrameGetChild(item, QUEST_GROUP_CODE_ENTRIES), key))
                return entry;
            FrameId next = 0;
            CtlFrameListGetRelativeItem(Groups(), CTL_FRAMELIST_AFTER, code, &next, &code);
            item = next;
        }
        return 0;
    }
    void Choose(uint32_t quest) {
        const FrameId entry = Entry(quest);
        ASSERT_TRUE(entry) << quest;
        FrameNotify(entry, CTL_FRAMELIST_ITEM_NOTIFY_WANT_SELECT, 0, nullptr);
        Pass();
    }
    static uint32_t Active() {
        uint32_t quest = 0, map = 0;
        CharPoint point{};
        return CharCliQuestGetActive(&quest, &point, &map) ? quest : 0;
    }

    TestQuests m_realm;
    std::vector<std::vector<uint32_t>> m_sent;
    FrameId m_host = 0, m_window = 0;
};

TEST_F(QuestRealmSessionTest, MakeAQuestActiveAndAbandonAnother) {
    for (uint32_t quest : {1u, 2u, 3u, 4u, 5u})
        EXPECT_TRUE(Entry(quest)) << "the realm's quest " << quest << " is in the log";

    // Choosing a quest makes it the active one; the realm answers with its
    // marker.
    Choose(2);
    EXPECT_EQ(Exchange(), std::vector<uint32_t>{0x14});
    EXPECT_EQ(Active(), 2u);
    EXPECT_EQ(QuestLogGetSelected(m_window), QuestTagQuest(2));

    // Abandoning another asks first; the realm removes what it is asked to.
    Choose(1);
    EXPECT_EQ(Exchange(), std::vector<uint32_t>{0x14});
    FrameNotify(FrameGetChild(m_window, QUEST_LOG_CODE_ABANDON), 7, 0, nullptr);
    Pass();
    const FrameId confirm = FrameGetChild(m_window, QUEST_LOG_CODE_CONFIRM);
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(Exchange().empty()) << "nothing goes out before the player confirms";
    FrameNotify(confirm, DLG_MSG_NOTIFY_OK, 0, nullptr);
    EXPECT_EQ(Exchange(), std::vector<uint32_t>{0x11});
    EXPECT_FALSE(Entry(1)) << "the abandoned quest left the log";
    uint32_t cursor = 0;
    std::vector<uint32_t> left;
    for (uint32_t id; (id = CharCliQuestEnum(&cursor)) != CHAR_QUEST_NONE;)
        left.push_back(id);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<uint32_t>{2, 3, 4, 5}));
    for (uint32_t quest : {2u, 3u, 4u, 5u})
        EXPECT_TRUE(Entry(quest)) << quest;
}

}  // namespace
