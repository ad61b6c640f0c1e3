// The attribute tooltip over a recording fake of the character and mission
// clients, decoded against the English texts: the lines each part of a row
// shows, the costs and missing points, the outpost rule of lowering, and
// the tips of the attribute list's rows with their places, following the
// broadcasts while open.
#include "Game/Ui/Game/Attrib/AttribTip.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameTipPlacement.h"
#include "Game/Ui/Game/Attrib/AttribList.h"
#include "Game/Ui/Game/Attrib/AttribTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Checks the attribute tips at two levels, comparing decoded English each time. The table test
// calls AttribTipText directly over a fresh AttribFakeWorld for each case. The AttribTipListTest
// cases fill m_world, open a real attribute list over it, make a part of the Strength row the
// tooltip owner and read the text from the tip's frame. Changing the fake world does not by itself
// renew an open tip, so the last test changes the data and sends the broadcast as separate steps.
constexpr uint32_t kAgent = 7, kStrength = 0;  // "Strength" in the English texts

TEST(AttribTipTextTest, EachPartsLines) {
    struct Case {
        const char* name;
        uint32_t lines;
        CharAttribEntry entry;
        int32_t points;
        bool outpost, gameFlag;
        std::u16string shown;
    };
    // Rank 3, refund 2 and raise cost 4. The refund and the cost differ, so a line that took the
    // wrong one would show it.
    const CharAttribEntry plain{kStrength, 3, 3, 2, 4};
    const Case kCases[] = {
        {"the name: its description", 0, plain, 0, true, false, u"Strength\nRaises physical damage."},
        {"the level: its rank", ATTRIB_TIP_RANK, plain, 0, true, false, u"Strength: rank 3"},
        {"a negative second rank shows 0 and the changed rank", ATTRIB_TIP_RANK, {kStrength, 3, -2, 2, 4}, 0, true,
         false, u"Strength: rank 3 (now 0)"},
        {"lowering in an outpost", ATTRIB_TIP_COST, plain, 0, true, false,
         u"Lowering Strength from rank 3 to 2 gives back 2 points."},
        {"lowering away from an outpost without the game flag", ATTRIB_TIP_COST, plain, 0, false, false,
         u"Lowering Strength from rank 3 to 2 gives back 2 points.\n"
         u"Outside an outpost points come back only where the map allows it."},
        {"lowering away from an outpost with the game flag", ATTRIB_TIP_COST, plain, 0, false, true,
         u"Lowering Strength from rank 3 to 2 gives back 2 points."},
        {"raising with enough points", ATTRIB_TIP_NEXT, plain, 4, true, false,
         u"Raising Strength from rank 3 to 4 costs 4 points."},
        {"raising short of points names what is missing", ATTRIB_TIP_NEXT, plain, 1, true, false,
         u"Raising Strength from rank 3 to 4 costs 4 points.\nYou need 3 more points to raise Strength."},
        {"negative unspent points count in full", ATTRIB_TIP_NEXT, plain, -2, true, false,
         u"Raising Strength from rank 3 to 4 costs 4 points.\nYou need 6 more points to raise Strength."},
        {"two lines stand a blank line apart", ATTRIB_TIP_RANK | ATTRIB_TIP_NEXT, plain, 9, true, false,
         u"Strength: rank 3\n\nRaising Strength from rank 3 to 4 costs 4 points."},
    };
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    for (const Case& c : kCases) {
        // Built inside the loop so that each case starts from default fields and its fake is gone
        // before the next one installs itself.
        AttribFakeWorld world;
        world.attribs[kAgent] = {c.entry};
        world.points[kAgent] = c.points;
        world.outpost = c.outpost;
        world.gameFlag = c.gameFlag;
        EXPECT_EQ(texts.Decode(AttribTipText(kAgent, kStrength, c.lines).c_str()), c.shown) << c.name;
    }
    // An attribute the agent has no record of reads as rank 0.
    AttribFakeWorld world;
    // This world has no attributes at all, so getAttrib returns false and the text comes from the
    // zeroed record.
    EXPECT_EQ(texts.Decode(AttribTipText(kAgent, kStrength, ATTRIB_TIP_RANK).c_str()), u"Strength: rank 0");
}

// m_world is a member, so it is installed before SetUp runs and removed after TearDown. The frames
// have a world to ask for the whole time between.
class AttribTipListTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_host = MakeParent({0, 0}, {800, 600});
    }
    void TearDown() override {
        // Gives up the tooltip owner before the base class takes its frames down.
        FrameSetTooltipOwner(0);
        CtlTest::TearDown();
    }
    // Separate from SetUp so that a test can fill m_world first; the list gets its agent here and
    // reads the world as it then stands.
    void Open() {
        m_list = Make(m_host, AttribListProc, 0, 1, {10, 10}, {320, 400});
        const uint32_t agent = kAgent;
        FrameSend(m_list, ATTRIB_LIST_MSG_SET_AGENT, const_cast<uint32_t*>(&agent), nullptr);
        Pass();
    }
    FrameId Part(uint32_t part) {
        // Rows are looked up by attribute id, and a row's parts by their child code.
        return FrameGetChild(CtlFrameListGetItemFrameId(AttribListGetRows(m_list), kStrength), part);
    }
    // The frame under the pointer for a part: the buttons' pressable
    // control, the level and name themselves.
    FrameId Hovered(uint32_t part) {
        const FrameId f = Part(part);
        // The tip of a button hangs on its inner control, so asking the outer part would test the
        // wrong frame.
        return part == ATTRIB_ROW_CODE_LOWER || part == ATTRIB_ROW_CODE_RAISE ? FrameGetChild(f, ATTRIB_PART_CODE_CONTROL)
                                                                              : f;
    }
    std::u16string Shown(UiTestTexts& texts) {
        const FrameId tip = FrameGetTooltipFrame();
        // A marker instead of an empty string makes a missing tip readable in a failed comparison.
        if (!tip || !FrameGetChild(tip, 0))
            return u"<no tip>";
        // Cuts the coded text at its first null character. Without one, find returns npos and
        // substr keeps the whole string.
        const std::u16string coded = CtlTextMlGetCodedText(FrameGetChild(tip, 0));
        return texts.Decode(coded.substr(0, coded.find(u'\0')).c_str());
    }

    AttribFakeWorld m_world;
    FrameId m_host = 0, m_list = 0;
};

TEST_F(AttribTipListTest, EveryPartOfARowCarriesItsTipInItsPlace) {
    m_world.attribs[kAgent] = {{kStrength, 3, 3, 2, 4}};
    // One point against a raise cost of 4 makes the raise button's tip carry its second line, with
    // 3 points missing. The world is an outpost by default, so the lower button's tip has a single
    // line.
    m_world.points[kAgent] = 1;
    Open();
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    struct Case {
        uint32_t part, align;
        float offsetX;
        std::u16string shown;
    };
    const Case kCases[] = {
        {ATTRIB_ROW_CODE_NAME, 3, 0, u"Strength\nRaises physical damage."},
        {ATTRIB_ROW_CODE_LOWER, 5, -13, u"Lowering Strength from rank 3 to 2 gives back 2 points."},
        {ATTRIB_ROW_CODE_RAISE, 5, -46,
         u"Raising Strength from rank 3 to 4 costs 4 points.\nYou need 3 more points to raise Strength."},
        {ATTRIB_ROW_CODE_LEVEL, 5, -79, u"Strength: rank 3"},
    };
    for (const Case& c : kCases) {
        const FrameId hovered = Hovered(c.part);
        ASSERT_NE(hovered, 0u) << c.part;
        // Checked before the owner is set, so a part without a tip fails here and not as a text
        // mismatch.
        ASSERT_TRUE(FrameHasTooltip(hovered)) << c.part;
        FrameTipPlacement placement{};
        ASSERT_TRUE(FrameGetTooltipPlacement(hovered, &placement));
        EXPECT_EQ(placement.anchorFlags, 10u) << c.part;
        EXPECT_EQ(placement.alignFlags, c.align) << c.part;
        // Exact comparison holds because these offsets are small whole numbers, which a float
        // represents exactly.
        EXPECT_EQ(placement.offset.x, c.offsetX) << c.part;
        EXPECT_EQ(placement.offset.y, 0.f) << c.part;
        FrameSetTooltipOwner(hovered);
        EXPECT_EQ(Shown(texts), c.shown) << c.part;
        // Closes this part's tip, so the next part cannot pass on text left over from it.
        FrameSetTooltipOwner(0);
    }
}

TEST_F(AttribTipListTest, AnOpenTipFollowsThePointsAndItsOwnAttributeOnly) {
    // The second record, attribute 1, is there only to be named in the broadcast that the Strength
    // tip must ignore.
    m_world.attribs[kAgent] = {{kStrength, 3, 3, 2, 4}, {1, 5, 5, 3, 6}};
    m_world.points[kAgent] = 1;
    Open();
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    FrameSetTooltipOwner(Hovered(ATTRIB_ROW_CODE_RAISE));
    ASSERT_EQ(Shown(texts), u"Raising Strength from rank 3 to 4 costs 4 points.\nYou need 3 more points to raise Strength.");

    // Another agent's points change nothing; the agent's own do.
    m_world.points[kAgent] = 4;
    // The agent's points are already 4 here. If the tip wrongly answered this message it would
    // read them and drop its second line, so the unchanged text proves that the agent is compared.
    const CharMsgAttribPoints other{kAgent + 1, 4};
    FrameBroadcast(CHAR_MSG_ATTRIB_POINTS, const_cast<CharMsgAttribPoints*>(&other), nullptr);
    EXPECT_EQ(Shown(texts), u"Raising Strength from rank 3 to 4 costs 4 points.\nYou need 3 more points to raise Strength.");
    const CharMsgAttribPoints own{kAgent, 4};
    FrameBroadcast(CHAR_MSG_ATTRIB_POINTS, const_cast<CharMsgAttribPoints*>(&own), nullptr);
    EXPECT_EQ(Shown(texts), u"Raising Strength from rank 3 to 4 costs 4 points.");

    // A record of another attribute leaves the tip; its own record renews it.
    m_world.attribs[kAgent][0] = {kStrength, 4, 4, 4, 5};
    // The message points into the vector inside m_world, so that vector must not grow or shrink
    // while the message is in use. Strength's record has already changed as well, which means a
    // tip that renewed itself here would show rank 4.
    const CharMsgAttribEntry otherAttrib{kAgent, &m_world.attribs[kAgent][1]};
    FrameBroadcast(CHAR_MSG_ATTRIB_ENTRY, const_cast<CharMsgAttribEntry*>(&otherAttrib), nullptr);
    EXPECT_EQ(Shown(texts), u"Raising Strength from rank 3 to 4 costs 4 points.");
    const CharMsgAttribEntry ownAttrib{kAgent, &m_world.attribs[kAgent][0]};
    FrameBroadcast(CHAR_MSG_ATTRIB_ENTRY, const_cast<CharMsgAttribEntry*>(&ownAttrib), nullptr);
    // The new raise cost is 5 and the points are still 4, so 5 - 4 = 1 is missing.
    EXPECT_EQ(Shown(texts), u"Raising Strength from rank 4 to 5 costs 5 points.\nYou need 1 more points to raise Strength.");
}

}  // namespace
