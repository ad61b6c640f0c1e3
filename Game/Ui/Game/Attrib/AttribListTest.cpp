// The attribute list over a recording fake of the character and mission
// clients: the rows of the list's agent, the buttons and levels each
// attribute record gives and the requests their clicks send, the
// broadcasts that update, add and remove rows, and the attribute ids from
// the server that name no attribute.
#include "Game/Ui/Game/Attrib/AttribList.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharProf.h"
#include "Game/Ui/Game/Attrib/AttribTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Drives the list with the messages, clicks and broadcasts it meets in play, and reads the result
// back from its frames. Each case writes its records to m_world, then Open creates the list and
// names its agent, which fills the rows. The helpers find a row by attribute id and a part of it
// by child code. A later change to m_world is followed by the broadcast that announces it, and
// clicks end up in m_world as request strings that Take hands back.
constexpr uint32_t kAgent = 7;

class AttribListTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_host = MakeParent({0, 0}, {800, 600});
    }
    FrameId Open() {
        m_list = Make(m_host, AttribListProc, 0, 1, {10, 10}, {320, 400});
        const uint32_t agent = kAgent;
        FrameSend(m_list, ATTRIB_LIST_MSG_SET_AGENT, const_cast<uint32_t*>(&agent), nullptr);
        Pass();
        return m_list;
    }
    // Walks the frame list by child code: the first item, then the one after the last code, until
    // none is found. With rows 9, 3, 5 it asks for the first, after 9, after 3 and after 5; the
    // last call finds nothing.
    std::vector<uint32_t> Rows() {
        std::vector<uint32_t> codes;
        const FrameId rows = AttribListGetRows(m_list);
        FrameId item = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(rows, CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            codes.push_back(code);
            // Starts at 0 for each step, so a lookup that finds no item ends the loop. The current
            // code goes in as the anchor and is overwritten with the next one.
            FrameId next = 0;
            CtlFrameListGetRelativeItem(rows, CTL_FRAMELIST_AFTER, code, &next, &code);
            item = next;
        }
        return codes;
    }
    // Looks the frame up anew on each call, so no test holds a frame id across a broadcast that
    // removes or refills rows.
    FrameId Part(uint32_t attrib, uint32_t part) {
        return FrameGetChild(CtlFrameListGetItemFrameId(AttribListGetRows(m_list), attrib), part);
    }
    AttribButtonState Button(uint32_t attrib, uint32_t part) {
        // The defaults read as a hidden, disabled button with 0 points, so a part that gave no
        // answer would fail the cases that expect a shown one.
        AttribButtonState s;
        FrameSend(Part(attrib, part), ATTRIB_BTN_MSG_GET, nullptr, &s);
        return s;
    }
    AttribLevelState Level(uint32_t attrib) {
        AttribLevelState s;
        FrameSend(Part(attrib, ATTRIB_ROW_CODE_LEVEL), ATTRIB_LEVEL_MSG_GET, nullptr, &s);
        return s;
    }
    // The button's control as the player finds it: shown and usable.
    bool Usable(uint32_t attrib, uint32_t part) {
        const FrameId control = FrameGetChild(Part(attrib, part), ATTRIB_PART_CODE_CONTROL);
        return FrameIsShownInTree(control) && FrameIsEnabledInTree(control);
    }
    // The control's click as the engine button reports it.
    void Click(uint32_t attrib, uint32_t part) {
        FrameNotify(FrameGetChild(Part(attrib, part), ATTRIB_PART_CODE_CONTROL), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
        Pass();
    }
    void Broadcast(uint32_t attrib) {
        // Sends nothing when the agent has no record of this attribute, so the record must be in
        // m_world before the call.
        for (const CharAttribEntry& e : m_world.attribs[kAgent])
            if (e.attrib == attrib) {
                // The message points at the record inside m_world, so the agent's vector must not
                // be changed while the broadcast runs.
                CharMsgAttribEntry m{kAgent, &e};
                FrameBroadcast(CHAR_MSG_ATTRIB_ENTRY, &m, nullptr);
            }
        Pass();
    }

    AttribFakeWorld m_world;
    FrameId m_host = 0, m_list = 0;
};

TEST_F(AttribListTest, TheAgentsAttributesInTheClientsOrder) {
    // The ids are out of numeric order on purpose: a list that sorted them would give 3, 5, 9.
    // Agent 8's record must not show until that agent is set.
    m_world.attribs[kAgent] = {{9, 1, 1, 1, 1}, {3, 0, 0, 0, 1}, {5, 2, 2, 1, 2}};
    m_world.attribs[8] = {{4, 1, 1, 1, 1}};
    Open();
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{9, 3, 5}));
    const uint32_t other = 8;
    FrameSend(m_list, ATTRIB_LIST_MSG_SET_AGENT, const_cast<uint32_t*>(&other), nullptr);
    // Read without a Pass in between: the rows are already replaced when the message returns.
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{4}));
    // Agent 0 stands for no agent and leaves the list empty.
    const uint32_t none = 0;
    FrameSend(m_list, ATTRIB_LIST_MSG_SET_AGENT, const_cast<uint32_t*>(&none), nullptr);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(AttribListTest, ButtonsAndLevelOfEachRecordAndWhatTheirClicksSend) {
    // lower and raise say whether the button is shown, lowerUsable and raiseUsable whether the
    // player can also press it. A button can be shown yet not usable, but not the reverse.
    struct Case {
        const char* name;
        CharAttribEntry entry;  // {attrib, raised, current, returned, cost}
        int32_t points;
        bool outpost, gameFlag;
        uint32_t mapFlags;
        bool lower, lowerUsable, raise, raiseUsable;
        AttribLevelState level;
    };
    // 50 points cover every cost here, so the points decide only in the row that has 4 against a
    // cost of 5.
    const Case kCases[] = {
        {"at the maximum: no raise button", {3, 12, 12, 3, -1}, 50, true, false, 0,
         true, true, false, false, {12, ATTRIB_LEVEL_COLOR_PLAIN}},
        {"nothing raised: no lower button", {3, 0, 0, 0, 1}, 50, true, false, 0,
         false, false, true, true, {0, ATTRIB_LEVEL_COLOR_PLAIN}},
        {"too few points to raise", {3, 4, 4, 2, 5}, 4, true, false, 0,
         true, true, true, false, {4, ATTRIB_LEVEL_COLOR_PLAIN}},
        {"explorable map: lowering disabled", {3, 4, 4, 2, 5}, 50, false, false, 0,
         true, false, true, true, {4, ATTRIB_LEVEL_COLOR_PLAIN}},
        {"explorable map with the game flag", {3, 4, 4, 2, 5}, 50, false, true, 0,
         true, true, true, true, {4, ATTRIB_LEVEL_COLOR_PLAIN}},
        {"explorable map refusing raises", {3, 4, 4, 2, 5}, 50, false, true, ATTRIB_MAP_FLAG_NO_RAISE,
         true, true, true, false, {4, ATTRIB_LEVEL_COLOR_PLAIN}},
        {"a penalty shows red", {3, 6, 4, 2, 5}, 50, true, false, 0,
         true, true, true, true, {4, ATTRIB_LEVEL_COLOR_PENALTY}},
        {"a bonus shows blue", {3, 6, 9, 2, 5}, 50, true, false, 0,
         true, true, true, true, {9, ATTRIB_LEVEL_COLOR_BONUS}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_world.attribs[kAgent] = {c.entry};
        m_world.points[kAgent] = c.points;
        m_world.outpost = c.outpost;
        m_world.gameFlag = c.gameFlag;
        m_world.mapFlags = c.mapFlags;
        Open();
        EXPECT_EQ(FrameIsShown(Part(3, ATTRIB_ROW_CODE_LOWER)), c.lower);
        EXPECT_EQ(FrameIsShown(Part(3, ATTRIB_ROW_CODE_RAISE)), c.raise);
        EXPECT_EQ(Usable(3, ATTRIB_ROW_CODE_LOWER), c.lowerUsable);
        EXPECT_EQ(Usable(3, ATTRIB_ROW_CODE_RAISE), c.raiseUsable);
        // The label is compared only for a shown button, as a hidden one reports 0 points and not
        // the record's number: a raise cost of -1 gives 0.
        if (c.lower) {
            EXPECT_EQ(Button(3, ATTRIB_ROW_CODE_LOWER).points, c.entry.refundCost);
        }
        if (c.raise) {
            EXPECT_EQ(Button(3, ATTRIB_ROW_CODE_RAISE).points, c.entry.raiseCost);
        }
        EXPECT_EQ(Level(3), c.level);

        // Both buttons are clicked whatever their state, so a hidden or disabled one must send no
        // request. The strings hold the agent, then the attribute; at the maximum only "lower 7 3"
        // is expected.
        std::vector<std::string> sent;
        Click(3, ATTRIB_ROW_CODE_LOWER);
        if (c.lowerUsable)
            sent.push_back("lower 7 3");
        Click(3, ATTRIB_ROW_CODE_RAISE);
        if (c.raiseUsable)
            sent.push_back("raise 7 3");
        EXPECT_EQ(m_world.Take(), sent);
        // Every case opens its own list for the same agent, so the old one is destroyed before the
        // next is made.
        FrameDestroy(m_list);
        Pass();
    }
}

TEST_F(AttribListTest, BroadcastsUpdateAddAndRemoveRows) {
    // Nothing is raised, which hides the lower button, and 2 points fall short of the cost of 4,
    // which leaves the raise button shown but disabled.
    m_world.attribs[kAgent] = {{3, 0, 0, 0, 4}};
    m_world.points[kAgent] = 2;
    Open();
    EXPECT_FALSE(FrameIsShown(Part(3, ATTRIB_ROW_CODE_LOWER)));
    EXPECT_FALSE(Usable(3, ATTRIB_ROW_CODE_RAISE));

    // The raise confirmed: the record changes and its broadcast follows.
    m_world.attribs[kAgent][0] = {3, 1, 2, 1, 5};
    Broadcast(3);
    // A raised level of 1 brings the lower button out; that it is usable rests on the map state
    // m_world starts with, which this test leaves alone.
    EXPECT_TRUE(Usable(3, ATTRIB_ROW_CODE_LOWER));
    EXPECT_EQ(Level(3), (AttribLevelState{2, ATTRIB_LEVEL_COLOR_BONUS}));
    EXPECT_EQ(Button(3, ATTRIB_ROW_CODE_RAISE).points, 5);

    // New unspent points reach every button of the agent, not another's.
    m_world.points[kAgent] = 9;
    // The client already holds 9 points, enough for the cost of 5, so a button that reacted to
    // agent 8's message would turn usable here.
    CharMsgAttribPoints other{8, 9};
    FrameBroadcast(CHAR_MSG_ATTRIB_POINTS, &other, nullptr);
    EXPECT_FALSE(Usable(3, ATTRIB_ROW_CODE_RAISE));
    CharMsgAttribPoints points{kAgent, 9};
    FrameBroadcast(CHAR_MSG_ATTRIB_POINTS, &points, nullptr);
    EXPECT_TRUE(Usable(3, ATTRIB_ROW_CODE_RAISE));

    // A record of a new attribute adds its row; a removal removes it.
    m_world.attribs[kAgent].push_back({11, 0, 0, 0, 1});
    Broadcast(11);
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{3, 11}));
    // m_world still holds the record of attribute 3, so the row goes because of the message and
    // not through a refill.
    CharMsgAttribId removed{kAgent, 3};
    FrameBroadcast(CHAR_MSG_ATTRIB_REMOVED, &removed, nullptr);
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{11}));
    // An id without a row is ignored and leaves the other rows alone.
    CharMsgAttribId unknown{kAgent, 40};
    FrameBroadcast(CHAR_MSG_ATTRIB_REMOVED, &unknown, nullptr);
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{11}));

    // New professions refill the list from the client's records.
    m_world.attribs[kAgent] = {{20, 0, 0, 0, 1}, {21, 0, 0, 0, 1}};
    // No entry broadcast is sent for 20 or 21, so their rows can come only from reading the
    // client's records again, and row 11 must go with the old ones.
    CharMsgProfessions professions{kAgent, 2, 0};
    FrameBroadcast(CHAR_MSG_PROFESSIONS, &professions, nullptr);
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{20, 21}));
}

TEST_F(AttribListTest, AttributeIdsThatNameNoAttributeAreLeftOut) {
    // CHAR_ATTRIBS is the first id past the known ones and 0xFFFFFFFF the largest possible, so
    // both ends of the invalid range are covered when the list fills.
    m_world.attribs[kAgent] = {{3, 1, 1, 1, 1}, {CHAR_ATTRIBS, 1, 1, 1, 1}, {0xFFFFFFFF, 1, 1, 1, 1}};
    Open();
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{3}));
    // The same limit holds for a record that arrives by broadcast, which must not add a row.
    const CharAttribEntry far{CHAR_ATTRIBS + 4, 1, 1, 1, 1};
    CharMsgAttribEntry m{kAgent, &far};
    FrameBroadcast(CHAR_MSG_ATTRIB_ENTRY, &m, nullptr);
    // A broadcast may carry no record at all; the list must test the pointer before it reads the
    // id.
    CharMsgAttribEntry empty{kAgent, nullptr};
    FrameBroadcast(CHAR_MSG_ATTRIB_ENTRY, &empty, nullptr);
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{3}));
}

}  // namespace
