// The character window's faction page over a recording fake of the
// character client: which standings show and in what order, the rows'
// position flags and separators, and the bars of points against maxima
// that follow the client's broadcasts, and the rows' tooltips of the totals
// earned.
#include "Game/Ui/Game/Attrib/AttribFactionPage.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameTipPlacement.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Game/Attrib/AttribTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(AttribFactionModelTest, WhichStandingsShow) {
    struct Case {
        const char* name;
        bool mapCounts;
        uint32_t earned[ATTRIB_FACTIONS];
        std::vector<unsigned> shown;
    };
    const Case kCases[] = {
        {"nothing earned, a map that does not count factions", false, {0, 0, 0, 0}, {2}},
        {"faction 2's own points do not open the others", false, {0, 0, 9, 0}, {2}},
        {"a map that counts factions", true, {0, 0, 0, 0}, {2, 0, 1, 3}},
        {"points of faction 0", false, {1, 0, 0, 0}, {2, 0, 1, 3}},
        {"points of faction 1", false, {0, 1, 0, 0}, {2, 0, 1, 3}},
        {"points of faction 3", false, {0, 0, 0, 1}, {2, 0, 1, 3}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AttribFactionsShown(c.mapCounts, c.earned), c.shown) << c.name;
}

TEST(AttribFactionModelTest, PositionFlags) {
    struct Case {
        size_t index, shown;
        uint32_t flags;
    };
    const Case kCases[] = {
        {0, 1, ATTRIB_POSITION_FIRST | ATTRIB_POSITION_LAST},
        {0, 4, ATTRIB_POSITION_FIRST},
        {1, 4, 0},
        {3, 4, ATTRIB_POSITION_LAST},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AttribPositionFlags(c.index, c.shown), c.flags) << c.index << " of " << c.shown;
}

class AttribFactionPageTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_host = MakeParent({0, 0}, {800, 600});
    }
    void Open() {
        m_page = Make(m_host, AttribFactionPageProc, 0, 1, {10, 10}, {340, 300});
        Pass();
    }
    FrameId Rows() { return AttribFactionPageGetRows(m_page); }
    FrameId Row(unsigned faction) { return CtlFrameListGetItemFrameId(Rows(), faction); }
    // The shown rows in order with their position flags.
    std::vector<std::pair<unsigned, uint32_t>> Shown() {
        std::vector<std::pair<unsigned, uint32_t>> shown;
        FrameId item = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(Rows(), CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            if (CtlFrameListIsItemShown(Rows(), code)) {
                uint32_t flags = 0;
                FrameSend(item, ATTRIB_ROW_MSG_GET_POSITION, nullptr, &flags);
                shown.push_back({code, flags});
            }
            FrameId next = 0;
            CtlFrameListGetRelativeItem(Rows(), CTL_FRAMELIST_AFTER, code, &next, &code);
            item = next;
        }
        return shown;
    }
    bool HasSeparator(unsigned faction) { return FrameGetChild(Row(faction), ATTRIB_FACTION_CODE_SEPARATOR) != 0; }
    void StatChanged(uint32_t stat, uint32_t value) {
        m_world.stats[stat] = value;
        FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(stat)), nullptr);
        Pass();
    }

    AttribFakeWorld m_world;
    FrameId m_host = 0, m_page = 0;
};

TEST_F(AttribFactionPageTest, BeforeAnyPointsOnlyFaction2ShowsWithBothFlagsThenTheOthersFollowIt) {
    Open();
    using Rows = std::vector<std::pair<unsigned, uint32_t>>;
    EXPECT_EQ(Shown(), (Rows{{2, ATTRIB_POSITION_FIRST | ATTRIB_POSITION_LAST}}));
    EXPECT_FALSE(HasSeparator(2)) << "the last row has no separator";

    // Points earned for faction 1 (its total, statistic 4) show the others.
    StatChanged(AttribFactionGet(1).earnedStat, 10);
    EXPECT_EQ(Shown(), (Rows{{2, ATTRIB_POSITION_FIRST}, {0, 0}, {1, 0}, {3, ATTRIB_POSITION_LAST}}));
    EXPECT_TRUE(HasSeparator(2));
    EXPECT_FALSE(HasSeparator(3));

    // A map that counts factions shows them all from the opening on.
    FrameDestroy(m_page);
    Pass();
    m_world.stats.clear();
    m_world.mapCountsFactions = true;
    Open();
    EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(AttribFactionPageTest, EachBarShowsItsPointsAgainstItsMaximum) {
    for (unsigned f = 0; f < ATTRIB_FACTIONS; ++f) {
        m_world.stats[AttribFactionGet(f).pointsStat] = 100 * (f + 1);
        m_world.factionMax[AttribFactionGet(f).maxIndex] = 1000 * (f + 1);
    }
    m_world.mapCountsFactions = true;
    Open();
    auto bar = [&](unsigned f) { return FrameGetChild(Row(f), ATTRIB_FACTION_CODE_BAR); };
    for (unsigned f = 0; f < ATTRIB_FACTIONS; ++f) {
        EXPECT_EQ(CtlProgressGetPos(bar(f)), 100 * (f + 1)) << f;
        EXPECT_EQ(CtlProgressGetMax(bar(f)), 1000 * (f + 1)) << f;
    }
    // Faction 2's points (statistic 11) and its maximum (the sheet's third
    // value) follow their broadcasts; the other rows keep theirs.
    StatChanged(AttribFactionGet(2).pointsStat, 777);
    EXPECT_EQ(CtlProgressGetPos(bar(2)), 777u);
    EXPECT_EQ(CtlProgressGetPos(bar(0)), 100u);
    m_world.factionMax[AttribFactionGet(2).maxIndex] = 9000;
    FrameBroadcast(CHAR_MSG_SHEET_E9 + AttribFactionGet(2).maxIndex, nullptr, nullptr);
    EXPECT_EQ(CtlProgressGetMax(bar(2)), 9000u);
    EXPECT_EQ(CtlProgressGetMax(bar(3)), 4000u);
}

TEST_F(AttribFactionPageTest, EachRowsTooltipTellsItsTotalEarnedAndFollowsIt) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    m_world.mapCountsFactions = true;
    struct Case {
        unsigned faction;
        uint32_t earned;
        std::u16string shown;
    };
    const Case kCases[] = {
        {0, 12, u"Earned with the Dawnward Compact in all: 12"},
        {1, 340, u"Earned with the Duskbound League in all: 340"},
        {2, 0, u"Earned with the Hollow Wardens in all: 0"},
        {3, 7, u"Earned with the Saltmarch Riders in all: 7"},
    };
    for (const Case& c : kCases)
        m_world.stats[AttribFactionGet(c.faction).earnedStat] = c.earned;
    Open();
    auto shown = [&] {
        const FrameId tip = FrameGetTooltipFrame();
        if (!tip || !FrameGetChild(tip, 0))
            return std::u16string(u"<no tip>");
        const std::u16string coded = CtlTextMlGetCodedText(FrameGetChild(tip, 0));
        return texts.Decode(coded.substr(0, coded.find(u'\0')).c_str());
    };
    for (const Case& c : kCases) {
        FrameTipPlacement placement{};
        ASSERT_TRUE(FrameGetTooltipPlacement(Row(c.faction), &placement)) << c.faction;
        EXPECT_EQ(placement.anchorFlags, 10u);
        EXPECT_EQ(placement.alignFlags, 3u);
        EXPECT_EQ(placement.offset.x, 0.f);
        FrameSetTooltipOwner(Row(c.faction));
        EXPECT_EQ(shown(), c.shown) << c.faction;
        FrameSetTooltipOwner(0);
    }

    // Faction 1's open tip follows its total (statistic 4), not its current
    // points or another faction's total.
    // (No layout pass meanwhile: with no pointer over the row it would
    // close the tip.)
    auto changed = [&](uint32_t stat, uint32_t value) {
        m_world.stats[stat] = value;
        FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(stat)), nullptr);
    };
    FrameSetTooltipOwner(Row(1));
    changed(AttribFactionGet(1).pointsStat, 999);
    changed(AttribFactionGet(2).earnedStat, 998);
    EXPECT_EQ(shown(), u"Earned with the Duskbound League in all: 340");
    changed(AttribFactionGet(1).earnedStat, 341);
    EXPECT_EQ(shown(), u"Earned with the Duskbound League in all: 341");
    FrameSetTooltipOwner(0);
}

}  // namespace
