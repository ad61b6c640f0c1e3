// The villager's pages reach the client as its receive rows give them: text
// pieces (0x7f) of at most 121 units that join to the coded page, then the
// speech message (0x80) naming her; she answers only her own interaction
// and only the choice that leads on, once she talks.
#include "Tools/TestRealm/TestWorldNpc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Base/Rtl/ByteOrder.h"
#include "Game/Char/CharProto.h"
#include "Net/Msg/MsgDef.h"
#include "Tools/TestRealm/TestGameSrv.h"
#include "Tools/TestRealm/TestWorldScript.h"

namespace {

uint32_t Word(const std::vector<uint8_t>& m, size_t i) {
    return m.size() >= 4 * (i + 1) ? ByteGetLe32(m.data() + 4 * i) : 0xFFFFFFFF;
}

std::vector<uint8_t> Msg(const std::vector<uint32_t>& words) {
    std::vector<uint8_t> bytes(words.size() * 4);
    memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// The coded text the pieces of a page carry, joined; every message is
// checked against its row of the client's receive table on the way.
std::u16string JoinedPage(const std::vector<std::vector<uint8_t>>& msgs, uint32_t speaker) {
    std::u16string joined;
    for (size_t i = 0; i < msgs.size(); ++i) {
        const std::vector<uint8_t>& m = msgs[i];
        const bool last = i + 1 == msgs.size();
        const uint32_t id = Word(m, 0);
        EXPECT_EQ(id, last ? 0x80u : 0x7fu) << "message " << i;
        const MsgRecvDef* row = CharProtoRecvRow(id);
        if (!row) {
            ADD_FAILURE() << "no receive row for 0x" << std::hex << id;
            continue;
        }
        EXPECT_EQ(m.size(), MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES)) << "message " << i;
        if (last) {
            EXPECT_EQ(Word(m, 1), speaker);
            continue;
        }
        std::u16string piece((m.size() - 4) / 2, u'\0');
        memcpy(piece.data(), m.data() + 4, 2 * piece.size());
        const size_t end = piece.find(u'\0');
        if (end == std::u16string::npos) {
            ADD_FAILURE() << "piece " << i << " has no end";
            continue;
        }
        EXPECT_LE(end, TEST_NPC_PIECE_UNITS);
        EXPECT_GT(end, 0u) << "an empty piece";
        if (i + 2 < msgs.size()) {
            EXPECT_EQ(end, TEST_NPC_PIECE_UNITS) << "only the last piece is short";
        }
        joined += piece.substr(0, end);
    }
    return joined;
}

TEST(TestWorldNpc, APageIsItsPiecesAndTheSpeechMessageAsTheClientsRowsGiveThem) {
    const TestWorldNpc npc;
    struct Case {
        const char* what;
        std::u16string markup;
        size_t pieces;  // 0: as many as its length needs
    };
    // The coded text adds three units to the literal (text id, parameter,
    // end) and escapes brackets.
    const Case kCases[] = {
        {"one short piece", u"Hello.", 1},
        {"exactly one full piece", std::u16string(TEST_NPC_PIECE_UNITS - 3, u'a'), 1},
        {"one unit past a piece", std::u16string(TEST_NPC_PIECE_UNITS - 2, u'a'), 2},
        {"escaped brackets count", u"[" + std::u16string(TEST_NPC_PIECE_UNITS - 4, u'a'), 2},
        {"a long page", std::u16string(3 * TEST_NPC_PIECE_UNITS, u'a'), 4},
        {"the greeting", TestWorldNpc::Greeting(), 0},
        {"the second page", TestWorldNpc::SecondPage(), 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const auto msgs = npc.Page(c.markup);
        const size_t units = TestGameChatCoded(c.markup).size();
        const size_t pieces = c.pieces ? c.pieces : (units + TEST_NPC_PIECE_UNITS - 1) / TEST_NPC_PIECE_UNITS;
        ASSERT_EQ(msgs.size(), pieces + 1);
        EXPECT_EQ(JoinedPage(msgs, npc.Facts().agent), TestGameChatCoded(c.markup));
    }
}

TEST(TestWorldNpc, SheAnswersHerOwnInteractionAndTheChoiceThatLeadsOn) {
    TestWorldNpc npc;
    const uint32_t me = npc.Facts().agent, onward = npc.Facts().onward;
    const std::u16string greeting = TestGameChatCoded(TestWorldNpc::Greeting());
    const std::u16string second = TestGameChatCoded(TestWorldNpc::SecondPage());
    EXPECT_TRUE(npc.Answer(0x3b, Msg({0x3b, onward})).empty()) << "an answer before she talks";
    EXPECT_TRUE(npc.Answer(0x39, Msg({0x39, me + 1, 0})).empty()) << "another agent";
    EXPECT_TRUE(npc.Answer(0x39, Msg({0x39})).empty()) << "a request cut short";
    EXPECT_EQ(JoinedPage(npc.Answer(0x39, Msg({0x39, me, 0})), me), greeting);
    EXPECT_TRUE(npc.Answer(0x3b, Msg({0x3b, 4})).empty()) << "a choice that leads nowhere";
    EXPECT_TRUE(npc.Answer(0x3b, Msg({0x3b})).empty()) << "an answer cut short";
    EXPECT_EQ(JoinedPage(npc.Answer(0x3b, Msg({0x3b, onward})), me), second);
}

// With her buttons, the greeting's speech message is followed by one 0x7d
// per button as the client's receive row gives it; every answer but the
// onward one then leads to an empty text (the speech message alone) and
// ends the talk.
TEST(TestWorldNpc, WithHerButtonsTheGreetingBringsThemAndOtherAnswersEndInAnEmptyText) {
    TestWorldNpcFacts facts;
    facts.buttons = true;
    TestWorldNpc npc(facts);
    const uint32_t me = facts.agent;
    const auto greeting = npc.Answer(0x39, Msg({0x39, me, 0}));
    const auto& buttons = TestWorldNpc::Buttons();
    ASSERT_GT(greeting.size(), buttons.size());
    const std::vector<std::vector<uint8_t>> page(greeting.begin(), greeting.end() - ptrdiff_t(buttons.size()));
    EXPECT_EQ(JoinedPage(page, me), TestGameChatCoded(TestWorldNpc::Greeting()));
    const MsgRecvDef* row = CharProtoRecvRow(0x7d);
    ASSERT_NE(row, nullptr);
    std::vector<uint32_t> icons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<uint8_t>& m = greeting[page.size() + i];
        ASSERT_EQ(m.size(), MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES));
        EXPECT_EQ(Word(m, 0), 0x7du);
        icons.push_back(Word(m, 1));
        std::u16string label(TEST_NPC_LABEL_UNITS + 1, u'\0');
        memcpy(label.data(), m.data() + 8, 2 * label.size());
        EXPECT_EQ(label.substr(0, label.find(u'\0')), TestGameChatCoded(buttons[i].label));
        EXPECT_EQ(Word(m, 66), buttons[i].value);
        EXPECT_EQ(Word(m, 67), buttons[i].param);
    }
    // A skill, the known page 5, the unknown page 99 and a bottom-row button.
    EXPECT_EQ(icons, (std::vector<uint32_t>{27, 28, 28, 12}));
    EXPECT_EQ(Word(greeting[page.size() + 1], 67), 5u);
    EXPECT_EQ(Word(greeting[page.size() + 2], 67), 99u);

    // The onward choice still shows the second page.
    EXPECT_EQ(JoinedPage(npc.Answer(0x3b, Msg({0x3b, facts.onward})), me),
              TestGameChatCoded(TestWorldNpc::SecondPage()));
    for (uint32_t value : {4u, buttons[1].value}) {
        SCOPED_TRACE(value);
        npc.Answer(0x39, Msg({0x39, me, 0}));
        const auto empty = npc.Answer(0x3b, Msg({0x3b, value}));
        ASSERT_EQ(empty.size(), 1u);
        EXPECT_EQ(JoinedPage(empty, me), u"");
        EXPECT_TRUE(npc.Answer(0x3b, Msg({0x3b, facts.onward})).empty()) << "the talk has ended";
    }
}

// In the world script she is there only with her option; her class makes
// her an ally who talks, and the script passes her requests on.
TEST(TestWorldNpc, TheWorldScriptSpawnsHerOnlyWithTheOption) {
    const std::vector<uint8_t> client = {1, 2, 3};
    for (bool with : {false, true}) {
        SCOPED_TRACE(with ? "with the villager" : "without");
        TestWorldFacts facts;
        facts.npc = with;
        facts.npcButtons = with;
        TestWorldScript script(facts);
        const auto entry = script.Enter(client, facts.packMap);
        const TestWorldNpcFacts npc;
        bool classSent = false, named = false;
        for (const auto& m : entry) {
            if (Word(m, 0) == 0x55 && Word(m, 1) == npc.classId) {
                classSent = true;
                const MsgRecvDef* row = CharProtoRecvRow(0x55);
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(m.size(), MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES));
                EXPECT_EQ(Word(m, 6), TEST_NPC_CLASS_FLAGS) << "the class's flags word";
            }
            named = named || (Word(m, 1) == npc.agent && Word(m, 0) != 0x55);
        }
        EXPECT_EQ(classSent, with);
        EXPECT_EQ(named, with);
        const auto answer = script.Answer(0x39, Msg({0x39, npc.agent, 0}), client);
        EXPECT_EQ(answer.empty(), !with);
        if (with) {
            EXPECT_EQ(Word(answer.back(), 0), 0x7du) << "her buttons follow the greeting";
        }
    }
}

}  // namespace
