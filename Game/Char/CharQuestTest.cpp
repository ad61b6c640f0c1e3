// Quests, markers, the explored map and mission completion, driven by
// hand-built character messages; the explored-map transfer is checked
// against a small decoder of the run-length form written here.
#include "Game/Char/CharQuest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharModTestUtil.h"
#include "Tools/TestRealm/TestCharMsg.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

using Words = std::u16string;

class CharQuestLog : public CharClientTest {
protected:
    void SetUp() override {
        CharClientTest::SetUp();
        for (uint32_t msg : {CHAR_MSG_QUEST_ADDED, CHAR_MSG_QUEST_DESC, CHAR_MSG_QUEST_MARKER, CHAR_MSG_QUEST_CURRENT,
                             CHAR_MSG_QUEST_MARKER_SET})
            Listen(msg, 7);
        Listen(CHAR_MSG_QUEST_REMOVED, 1);
        Listen(CHAR_MSG_QUEST_CLEARED, 0);
        Listen(CHAR_MSG_MARKER, 0);
        Listen(CHAR_MSG_MAP_MARKED, 0);
        Listen(CHAR_MSG_SHARED_POINT, 4);
        Listen(CHAR_MSG_MISSION, 0);
        Listen(CHAR_MSG_MISSION_FIFTH, 2);
    }
    static void Add(uint32_t quest, uint32_t flags, float x = 1, float y = 2) {
        TestCharMsg(0x48).U(quest).XY(x, y).U(3).U(40).U(flags).S(u"Name").S(u"Two").S(u"Three").U(9).Send();
    }
};

float AsFloat(uint32_t w) {
    float f;
    memcpy(&f, &w, 4);
    return f;
}

TEST_F(CharQuestLog, AddingAKnownQuestKeepsItsFlagsButBroadcastsTheMessagesFlags) {
    Add(7, 0x10);
    Add(7, 0x20);
    const auto added = Heard(CHAR_MSG_QUEST_ADDED);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[1].words[0], 7u);
    EXPECT_EQ(AsFloat(added[1].words[1]), 1.0f);
    EXPECT_EQ(added[1].words[3], 3u);  // plane
    EXPECT_EQ(added[1].words[5], 40u); // map id
    EXPECT_EQ(added[1].words[6], 0x20u);
    CharQuestInfo info;
    ASSERT_TRUE(CharCliQuestGetInfo(7, &info));
    EXPECT_EQ(info.flags, 0x10u);
    EXPECT_EQ(Words(info.name), u"Name");
    uint32_t active = 0, map = 0;
    EXPECT_EQ(CharCliQuestGetActive(&active, nullptr, &map), 1u);
    EXPECT_EQ(active, 7u);
    EXPECT_EQ(map, 40u);
}

TEST_F(CharQuestLog, DescriptionsAndLogTextsNeedTheQuestAndItsDescription) {
    TestCharMsg(0x4f).U(5).U(0).S(u"N").S(u"S").S(u"T").U(2).Send();
    TestCharMsg(0x53).U(5).S(u" more").Send();  // no description yet: nothing
    EXPECT_TRUE(Heard(CHAR_MSG_QUEST_DESC).empty());
    TestCharMsg(0x4b).U(5).S(u"Desc").S(u"Log").Send();
    TestCharMsg(0x53).U(5).S(u" more").Send();
    EXPECT_EQ(Heard(CHAR_MSG_QUEST_DESC).size(), 2u);
    CharQuestDescription d;
    ASSERT_EQ(CharCliQuestGetDescription(5, &d), 1u);
    EXPECT_EQ(Words(d.log), u"Log more");
    EXPECT_EQ(Words(d.third), u"T");
    // The quest without a marker has no point and no map.
    CharPoint point;
    uint32_t quest;
    EXPECT_EQ(CharCliQuestGetActive(&quest, &point, nullptr), 0u);
    EXPECT_TRUE(CharPointIsNone(point));
}

TEST_F(CharQuestLog, MessagesForQuestsNotInTheLogAreLoggedAndDropped) {
    GcTestLogCapture log;
    TestCharMsg(0x4b).U(99).S(u"D").S(u"L").Send();
    TestCharMsg(0x4c).U(99).XY(1, 1).U(0).U(0).Send();
    TestCharMsg(0x52).U(99).XY(1, 1).U(0).U(0).Send();
    TestCharMsg(0x4f).U(98).U(CHAR_CHALLENGE_FLAG_DESC_FILLED).S(u"").S(u"").S(u"").U(0).Send();
    CharCliQuestRequest(99);
    EXPECT_TRUE(log.Contains(u"quest 99, which is not in the log"));
    EXPECT_TRUE(log.Contains(u"claims a description"));
    EXPECT_TRUE(Heard(CHAR_MSG_QUEST_CURRENT).empty());
    EXPECT_EQ(CharCliCtx().challengeSortArray.Count(), 0u);
    // Removing one still tells the windows.
    TestCharSend(0x51, {99});
    ASSERT_EQ(Heard(CHAR_MSG_QUEST_REMOVED).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_QUEST_REMOVED)[0].words[0], 99u);
}

TEST_F(CharQuestLog, MarkersMoveAndTheCurrentQuestFollows) {
    Add(3, 0);
    Add(8, 0);
    TestCharMsg(0x50).U(3).XY(5, 6).U(0).U(41).Send();  // not current: silent
    EXPECT_TRUE(Heard(CHAR_MSG_QUEST_MARKER).empty());
    TestCharMsg(0x52).U(3).XY(7, 8).U(0).U(42).Send();
    EXPECT_EQ(Heard(CHAR_MSG_QUEST_CURRENT).size(), 1u);
    TestCharMsg(0x50).U(3).XY(9, 9).U(0).U(43).Send();
    EXPECT_EQ(Heard(CHAR_MSG_QUEST_MARKER).size(), 1u);
    TestCharMsg(0x4c).U(8).XY(1, 1).U(0).U(44).Send();
    CharQuestInfo info;
    CharCliQuestGetInfo(8, &info);
    EXPECT_EQ(info.flags, CHAR_CHALLENGE_FLAG_MARKER);
    uint32_t cursor = 0;
    EXPECT_EQ(CharCliQuestEnum(&cursor), 3u);
    EXPECT_EQ(CharCliQuestEnum(&cursor), 8u);
    EXPECT_EQ(CharCliQuestEnum(&cursor), CHAR_QUEST_NONE);
    // Completing the current quest sets its bit and clears the current quest.
    TestCharSend(0x49, {3});
    EXPECT_TRUE(CharCliQuestIsCompleted(3));
    EXPECT_EQ(CharCliQuestGetActive(nullptr, nullptr, nullptr), 0u);
    TestCharMsg(0x4a).N({0x1, 0x80000000u}).Send();
    EXPECT_TRUE(CharCliQuestIsCompleted(0));
    EXPECT_TRUE(CharCliQuestIsCompleted(63));
    EXPECT_FALSE(CharCliQuestIsCompleted(3));
}

TEST_F(CharQuestLog, MarkerSlotsAreClearedInPlaceAndAnEmptySlotReadsAsNothing) {
    TestCharMsg(0x8c).U(2).XY(3, 4).U(1).U(5).U(6).U(7).S(u"Gate").Send();
    TestCharMsg(0x8c).U(4).XY(3, 4).U(1).U(5).U(6).U(7).S(u"Well").Send();
    TestCharSend(0x8e, {2, 9});
    TestCharSend(0x8f, {3, 9});  // slot 3 is empty: nothing
    TestCharSend(0x8d, {4});
    const auto marks = Heard(CHAR_MSG_MARKER);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[2].value, 2u);
    EXPECT_EQ(marks[3].value, 4u);
    CharMarkerInfo info;
    EXPECT_EQ(CharCliMarkerGet(3, &info), 0u);
    EXPECT_EQ(info.markerId, 0u);
    ASSERT_EQ(CharCliMarkerGet(2, &info), 1u);
    EXPECT_EQ(info.a, 9u);
    EXPECT_EQ(Words(info.text), u"Gate");
    EXPECT_EQ(CharCliCtx().markers.Count(), 5u);
    uint32_t cursor = 0;
    EXPECT_EQ(CharCliMarkerEnum(&cursor, &info), 1u);
    EXPECT_EQ(info.markerId, 2u);
    EXPECT_EQ(CharCliMarkerEnum(&cursor, &info), 0u);
    GcTestLogCapture log;
    TestCharMsg(0x8c).U(0x7FFFFFFF).XY(0, 0).U(0).U(0).U(0).U(0).S(u"").Send();
    EXPECT_TRUE(log.Contains(u"markers"));
}

// The reference decoder: per 16-row group a little-endian u16 byte count,
// then runs (bytes summed while 255) alternately clear and set, every run
// after the first one longer.
std::vector<bool> ReferenceDecode(const std::vector<uint8_t>& data, uint32_t w, uint32_t h) {
    std::vector<bool> cells(size_t(w) * h);
    size_t pos = 0;
    for (uint32_t g = 0; g < h / 16 && pos + 2 <= data.size(); ++g) {
        size_t end = pos + 2 + (data[pos] | data[pos + 1] << 8);
        pos += 2;
        end = std::min(end, data.size());
        size_t cell = size_t(g) * 16 * w;
        const size_t last = cell + size_t(16) * w;
        bool set = false;
        for (int run = 0; pos < end; ++run) {
            size_t length = 0;
            while (true) {
                const uint8_t b = data[pos++];
                length += b;
                if (b != 255 || pos >= end)
                    break;
            }
            length += run ? 1 : 0;
            for (size_t i = 0; i < length && cell < last; ++i, ++cell)
                cells[cell] = set;
            set = !set;
        }
        pos = end;
    }
    return cells;
}

// Sends a transfer in 0x89 pieces of at most 64 words.
void SendTransfer(uint32_t w, uint32_t h, const std::vector<uint8_t>& data) {
    TestCharSend(0x8a, {w, h, uint32_t(data.size())});
    for (size_t at = 0; at < data.size(); at += 256) {
        std::vector<uint32_t> words((std::min<size_t>(256, data.size() - at) + 3) / 4);
        memcpy(words.data(), &data[at], std::min<size_t>(256, data.size() - at));
        TestCharMsg(0x89).N(words).Send();
    }
}

std::vector<bool> GridCells() {
    uint32_t w, h;
    CharCliGetMapDims(&w, &h);
    std::vector<bool> cells(size_t(w) * h);
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = CharCliCtx().mapBits.Get(uint32_t(i));
    return cells;
}

TEST_F(CharQuestLog, TheExploredMapExampleGivesThreeClearCellsThen256Set) {
    SendTransfer(64, 16, {3, 0, 3, 255, 0});
    const std::vector<bool> cells = GridCells();
    ASSERT_EQ(cells.size(), 64u * 16u);
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i], i >= 3 && i < 259) << i;
}

TEST_F(CharQuestLog, TheExploredMapTransferMatchesTheReferenceDecoder) {
    // Groups of every shape: long runs, 255 chains, a run past the group's
    // end, a length past the data's end, a grid taller than its groups.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    long set = 0;
    for (int round = 0; round < 20; ++round) {
        const uint32_t w = 32 * (1 + next() % 4);
        const uint32_t h = 16 * (1 + next() % 4) + next() % 3;
        std::vector<uint8_t> data;
        for (uint32_t g = 0; g < h / 16 + 1; ++g) {
            std::vector<uint8_t> runs(next() % 40);
            for (uint8_t& b : runs)
                b = next() % 7 == 0 ? 255 : uint8_t(next() % 60);
            const uint16_t length = uint16_t(runs.size() + (round % 5 == 4 ? 30 : 0));
            data.push_back(uint8_t(length));
            data.push_back(uint8_t(length >> 8));
            data.insert(data.end(), runs.begin(), runs.end());
        }
        SendTransfer(w, h, data);
        const std::vector<bool> expected = ReferenceDecode(data, w, h);
        EXPECT_EQ(GridCells(), expected) << "round " << round;
        set += std::count(expected.begin(), expected.end(), true);
    }
    EXPECT_GT(set, 1000);
}

TEST_F(CharQuestLog, AnEmptyTransferSizesAndClearsTheGridAtOnce) {
    SendTransfer(32, 32, {2, 0, 0, 5});
    EXPECT_TRUE(CharCliCtx().mapBits.Get(0));
    TestCharSend(0x8a, {64, 16, 0});
    uint32_t w, h;
    CharCliGetMapDims(&w, &h);
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(CharCliGetMapBits().size(), 32u);
    EXPECT_FALSE(CharCliCtx().mapBits.Get(0));
}

TEST_F(CharQuestLog, MarkingClampsToTheGridAndRefusesPointsOutsideIt) {
    TestCharSend(0x8b, {0, 0});  // no grid yet: nothing
    EXPECT_TRUE(Heard(CHAR_MSG_MAP_MARKED).empty());
    TestCharSend(0x8a, {32, 4, 0});
    TestCharSend(0x8b, {0, 0});
    std::vector<bool> cells = GridCells();
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i], i == 0 || i == 1 || i == 32 || i == 33) << i;
    TestCharSend(0x8b, {31, 3});
    cells = GridCells();
    EXPECT_TRUE(cells[2 * 32 + 30] && cells[3 * 32 + 31]);
    EXPECT_EQ(Heard(CHAR_MSG_MAP_MARKED).size(), 2u);
    GcTestLogCapture log;
    TestCharSend(0x8b, {32, 0});
    TestCharSend(0x8b, {0xFFFFFFFF, 0xFFFFFFFF});
    EXPECT_EQ(Heard(CHAR_MSG_MAP_MARKED).size(), 2u);
    EXPECT_TRUE(log.Contains(u"outside the 32 x 4 grid"));
}

TEST_F(CharQuestLog, BrokenTransfersAreLoggedAndDropped) {
    GcTestLogCapture log;
    TestCharMsg(0x89).N({1, 2}).Send();  // nothing pending
    TestCharSend(0x8a, {33, 16, 4});     // width not a multiple of 32
    TestCharMsg(0x89).N({1}).Send();
    TestCharSend(0x8a, {0x10000, 0x10000, 4});
    TestCharSend(0x8a, {32, 16, 0xFFFFFFFF});
    EXPECT_TRUE(log.Contains(u"without a pending transfer"));
    EXPECT_TRUE(log.Contains(u"explored map of 33 x 16"));
    EXPECT_TRUE(log.Contains(u"explored map of 65536 x 65536"));
    EXPECT_TRUE(CharCliCtx().accumMap.data.empty());
    // A transfer in progress survives more bytes than it announced.
    TestCharSend(0x8a, {32, 16, 4});
    TestCharMsg(0x89).N({0x05000002, 0xFFFFFFFF}).Send();
    EXPECT_TRUE(CharCliCtx().mapBits.Get(0));
    EXPECT_TRUE(CharCliCtx().accumMap.data.empty());
}

TEST_F(CharQuestLog, MissionCompletionBitsAnswerPerMapAndSurviveAReset) {
    TestCharSend(0x94, {5, 1});
    TestCharSend(0x94, {5, 4 | 2});
    TestCharSend(0x94, {6, 3});
    EXPECT_EQ(CharCliGetMissionCompletion(5), 2u);
    EXPECT_EQ(CharCliGetMissionCompletionHard(5), 1u);
    EXPECT_EQ(CharCliGetMissionCompletion(6), 3u);
    EXPECT_EQ(CharCliGetMissionCompletion(5000), 0u);
    TestCharSend(0x98, {7, 2});
    ASSERT_EQ(Heard(CHAR_MSG_MISSION_FIFTH).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_MISSION_FIFTH)[0].words, (std::vector<uint32_t>{7, 2}));
    CharCliContextReset();
    EXPECT_EQ(CharCliGetMissionCompletion(6), 3u);
    TestCharMsg(0x93).N({1}).N({2}).N({4}).N({8}).N({16}).Send();
    EXPECT_EQ(CharCliGetMissionCompletion(0), 2u);
    EXPECT_EQ(CharCliGetMissionCompletion(1), 1u);
    EXPECT_EQ(CharCliGetMissionCompletionHard(2), 2u);
    EXPECT_EQ(CharCliGetMissionCompletionHard(3), 1u);
    EXPECT_EQ(CharCliGetMissionFifth(), std::vector<uint32_t>{16});
    EXPECT_EQ(Heard(CHAR_MSG_MISSION).size(), 4u);
    GcTestLogCapture log;
    TestCharSend(0x94, {0xFFFF, 1});
    EXPECT_EQ(Heard(CHAR_MSG_MISSION).size(), 4u);
}

TEST_F(CharQuestLog, TheSharedPointIsStoredWithoutItsSpareWord) {
    TestCharMsg(0x66).XY(1.5f, -2).U(3).Send();
    CharPoint p;
    CharCliGetSharedPoint(&p);
    EXPECT_EQ(p.x, 1.5f);
    EXPECT_EQ(p.plane, 3u);
    ASSERT_EQ(Heard(CHAR_MSG_SHARED_POINT).size(), 1u);
    EXPECT_EQ(AsFloat(Heard(CHAR_MSG_SHARED_POINT)[0].words[1]), -2.0f);
}

}  // namespace
