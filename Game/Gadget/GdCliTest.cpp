// The gadget client: the type table, records, views, props, dialog texts,
// and what a hostile server may send.
#include "Game/Gadget/GdCli.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Char/CharModTestUtil.h"

namespace {

std::vector<std::string> s_calls;

// Writes a call as "what a b", with b as 0 for hooks that take one argument: creating agent 50
// gives "create 50 0". The tests compare whole lists, so the order of calls counts too.
void Call(const std::string& what, uint32_t a, uint32_t b = 0) {
    s_calls.push_back(what + " " + std::to_string(a) + " " + std::to_string(b));
}

// Installs recording hooks around each test and sends messages as the raw bytes GadgetCliRecv
// expects. Hooks not set here stay null, which the client must accept.
class GadgetTest : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        s_calls.clear();
        GadgetWorldApi w;
        w.viewCreate = [](uint32_t agent) { Call("create", agent); };
        w.viewDestroy = [](uint32_t agent) { Call("destroy", agent); };
        w.viewLaunch = [](uint32_t agent) { Call("launch", agent); };
        w.viewPlayActive = [](uint32_t agent, uint32_t mode) { Call("active", agent, mode); };
        w.viewPlayInactive = [](uint32_t agent, uint32_t mode) { Call("inactive", agent, mode); };
        w.viewSetUnselectable = [](uint32_t agent, bool on) { Call("unselectable", agent, on); };
        w.viewSetTeam = [](uint32_t agent, uint32_t team) { Call("team", agent, team); };
        w.propPlaySequence = [](uint32_t prop, uint32_t seq, uint32_t mode) { Call("sequence " + std::to_string(seq), prop, mode); };
        w.propSetGate = [](uint32_t prop, uint32_t gate, bool open) { Call(open ? "open" : "close", prop, gate); };
        w.propSetSight = [](uint32_t prop, uint32_t state) { Call("sight", prop, state); };
        // Team 3 is the one valid team; any other number takes the refusal path.
        w.teamValid = [](uint32_t team) { return team == 3; };
        GadgetSetWorldApi(w);
        // Turns the payload into numbers while the broadcast runs, because the text is freed
        // afterwards. 0xFFFFFFFF marks a null text and can't be mistaken for a 16-bit unit.
        Listen(UI_MSG_GADGET_LONG_TEXT, [](const void* data) {
            const auto* t = static_cast<const GadgetText*>(data);
            std::vector<uint32_t> words{t->value};
            if (t->text)
                for (const char16_t* p = t->text; *p; ++p)
                    words.push_back(*p);
            else
                words.push_back(0xFFFFFFFF);
            return words;
        });
    }
    void TearDown() override {
        GadgetCliReset();
        // The reset keeps the hooks, so they are cleared separately and don't reach the next test.
        GadgetSetWorldApi(GadgetWorldApi{});
        CharModTest::TearDown();
    }
    // A message of words with a string field of `units` after `before` words.
    static void Recv(std::vector<uint32_t> words, const std::u16string& text = {}, unsigned units = 0,
                     std::vector<uint32_t> after = {}) {
        // The buffer starts zeroed, so a text shorter than its field is terminated without further
        // work.
        std::vector<uint8_t> msg(words.size() * 4 + units * 2 + after.size() * 4);
        memcpy(msg.data(), words.data(), words.size() * 4);
        // The copy stops at the field's length. A text of exactly `units` units therefore arrives
        // without a terminator, which the test of cut names relies on.
        memcpy(msg.data() + words.size() * 4, text.data(), std::min<size_t>(text.size(), units) * 2);
        if (!after.empty())
            memcpy(msg.data() + words.size() * 4 + units * 2, after.data(), after.size() * 4);
        GadgetCliRecv(msg.data(), nullptr);
    }
    static void Type(uint32_t id, uint32_t flags, const std::u16string& name) {
        // The model id is derived from the type id, so type 10 gets 5010 and a mixed-up entry
        // would show.
        Recv({GD_MSG_TYPE, id, 5000 + id, flags, 100}, name, GD_NAME_UNITS);
    }
};

TEST_F(GadgetTest, ATypeGrowsTheTableWithZeroEntries) {
    Type(10, 0, u"Chest");
    ASSERT_EQ(GdCliTypeCount(), 11u);
    // Type 3 was never defined; it exists because type 10 needed 11 entries.
    EXPECT_EQ(GdCliGetType(3)->modelFileId, 0u);
    EXPECT_EQ(GdCliGetType(10)->modelFileId, 5010u);
    EXPECT_EQ(GdCliGetType(10)->name, u"Chest");
    Type(10, 0, u"");  // an empty name keeps the previous one
    EXPECT_EQ(GdCliGetType(10)->name, u"Chest");
    EXPECT_EQ(GdCliGetType(11), nullptr);
}

TEST_F(GadgetTest, ATypeWithoutViewGivesGadgetsNoView) {
    Type(2, 0, u"Lever");
    // Sent after the full definition, to show that it changes the flags and keeps the name "Lever"
    // that is checked below.
    Recv({GD_MSG_TYPE_NO_VIEW, 2});
    EXPECT_EQ(GdCliGetType(2)->flags, GD_TYPE_NO_VIEW);
    GadgetCliAgentCreate(40, 2);
    GadgetCliAgentEvent(40, 0);
    Recv({GD_MSG_STATE, 40, 1});
    Recv({GD_MSG_LAUNCH, 40});
    EXPECT_TRUE(s_calls.empty());
    EXPECT_EQ(GdCliGetState(40), 1u);  // the record keeps the state all the same
    EXPECT_STREQ(reinterpret_cast<const char*>(GdCliGetName(40)), reinterpret_cast<const char*>(u"Lever"));
}

TEST_F(GadgetTest, ViewsFollowStateLaunchAndTheAgentsLife) {
    Type(1, 0, u"Chest");
    GadgetCliAgentCreate(50, 1);
    GadgetCliAgentEvent(50, 0);
    Recv({GD_MSG_STATE, 50, 0x1});          // active, looping and blended: 4 + 3
    // State 0x23 plays again with mode 4, then reports the 0x20 bit, since the animation call
    // comes before the unselectable call.
    Recv({GD_MSG_STATE, 50, 0x1 | 0x2 | 0x20});  // no blend; became unselectable
    Recv({GD_MSG_STATE, 50, 0x8 | 0x4 | 0x20});  // inactive, neither
    Recv({GD_MSG_STATE, 50, 0x0});          // inactive 4 + 3, selectable again
    Recv({GD_MSG_LAUNCH, 50});
    Recv({GD_MSG_TEAM, 50, 9});             // not a team: dropped
    Recv({GD_MSG_TEAM, 50, 3});
    Recv({GD_MSG_NAME, 50}, u"Old Chest", GD_NAME_UNITS);
    GadgetCliAgentEvent(50, 1);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"create 50 0", "active 50 7", "active 50 4", "unselectable 50 1",
                                                 "inactive 50 0", "inactive 50 7", "unselectable 50 0",
                                                 "launch 50 0", "team 50 3", "destroy 50 0"}));
    // Event 1 erased the record, so the name is null and doesn't fall back to "Chest".
    EXPECT_EQ(GdCliGetName(50), nullptr);
}

TEST_F(GadgetTest, LongTextPiecesJoinIntoOneBroadcast) {
    Recv({GD_MSG_LONG_TEXT_PIECE}, u"ab", GD_TEXT_UNITS);
    Recv({GD_MSG_LONG_TEXT_PIECE}, u"cd", GD_TEXT_UNITS);
    Recv({GD_MSG_LONG_TEXT_PIECE}, u"ef", GD_TEXT_UNITS);
    Recv({GD_MSG_LONG_TEXT_END, 7});
    // A second end with no piece in between shows that the first one emptied the buffer and
    // cleared the pending mark.
    Recv({GD_MSG_LONG_TEXT_END, 8});
    const auto heard = Heard(UI_MSG_GADGET_LONG_TEXT);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].words, (std::vector<uint32_t>{7, 'a', 'b', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(heard[1].words, (std::vector<uint32_t>{8, 0xFFFFFFFF}));  // no pieces: a null text
}

TEST_F(GadgetTest, PropGatesOpenAndCloseLowestBitFirst) {
    // The first mask holds the positions, the second the selection. Bit 1 is not selected, so gate
    // 1 appears in no call.
    Recv({GD_MSG_PROP_GATES, 12, 0b100, 0b101});
    // Index 13 picks 0x6EBF21C4 from the sequence table, and the bits 0x3 make mode 4 + 3 = 7.
    Recv({GD_MSG_PROP_SEQUENCE, 12, 13, 0x3});
    EXPECT_EQ(s_calls, (std::vector<std::string>{"close 12 0", "sight 12 1", "open 12 2", "sight 12 2",
                                                 "sequence " + std::to_string(0x6EBF21C4u) + " 12 7"}));
}

TEST_F(GadgetTest, WhatAHostileServerSendsIsDropped) {
    // Adding 1 to this id in 32 bits would wrap to 0, so the limit has to be checked before any
    // size is worked out.
    Type(0xFFFFFFFF, 0, u"Huge");           // a type id far beyond the table
    // GD_MAX_TYPES itself is the first id refused, and the table must still be empty afterwards.
    Recv({GD_MSG_TYPE_NO_VIEW, GD_MAX_TYPES});
    EXPECT_EQ(GdCliTypeCount(), 0u);
    Recv({GD_MSG_PROP_SEQUENCE, 1, 26, 0});  // beyond the animation table
    Recv({GD_MSG_STATE, 99, 1});             // not a gadget
    Recv({GD_MSG_LAUNCH, 99});
    Recv({GD_MSG_COLOR, 99, 2});
    EXPECT_TRUE(s_calls.empty());
    // A gadget of a type the table does not hold gets no view.
    GadgetCliAgentCreate(60, 400);
    // The record exists, but its unknown type marked it as having no view, so appearing makes no
    // call.
    GadgetCliAgentEvent(60, 0);
    EXPECT_TRUE(s_calls.empty());
    // A name without a terminator is cut at its field.
    Type(1, 0, std::u16string(GD_NAME_UNITS, u'x'));
    EXPECT_EQ(GdCliGetType(1)->name.size(), GD_NAME_UNITS);
    // A long text stops growing at its cap.
    for (int i = 0; i < 200; ++i)
        Recv({GD_MSG_LONG_TEXT_PIECE}, std::u16string(GD_TEXT_UNITS, u'y'), GD_TEXT_UNITS);
    // 200 pieces of 122 units offer 24400 units, of which 8192 are kept.
    Recv({GD_MSG_LONG_TEXT_END, 1});
    ASSERT_EQ(Heard(UI_MSG_GADGET_LONG_TEXT).size(), 1u);
    // The extra 1 is the value word that the listener puts before the text.
    EXPECT_EQ(Heard(UI_MSG_GADGET_LONG_TEXT)[0].words.size(), 1 + GD_MAX_LONG_TEXT);
}

}  // namespace
