// The character window over a recording fake of the clients: the page it
// opens on and keeps for the run, the professions line, the figure and
// name of the controlled character, the header's statistics, and the
// registry row that opens it.
#include "Game/Ui/Game/Attrib/AttribWindow.h"

#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharProf.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstChar.h"
#include "Game/Ui/Controls/UiCtlStat.h"
#include "Game/Ui/Game/Attrib/AttribCharStat.h"
#include "Game/Ui/Game/Attrib/AttribTestUtil.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Drives the real window and its child frames through messages, with the character data and the
// figure's needs replaced by fakes. A test usually fills the fake world, opens the window, and
// compares the coded text, bar values or rectangles of children found by their codes. Later
// changes need both a new value in the fake and a broadcast, because the window reads its data at
// creation and on messages. A second fixture opens the same window through the view's registry.
constexpr uint32_t kAgent = 7;

// The figure's needs, none of them met: no inventory, no appearance.
GmAgentDollWorld DollWorld() {
    // Starts from the default table and replaces the entries below, so an entry not listed here
    // keeps its default function.
    GmAgentDollWorld w = GmAgentDollDefaultWorld();
    w.controlledAgent = [] { return kAgent; };
    w.inventoryOf = [](uint32_t) { return 0u; };
    // The out pointer is optional for callers, hence the check before writing 0 through it.
    w.equipped = [](uint32_t, uint32_t, uint32_t* shown) {
        if (shown)
            *shown = 0;
        return 0u;
    };
    w.appearanceOf = [](uint32_t) { return 0u; };
    w.isHero = [](uint32_t) { return false; };
    w.characterFlags = [] { return 0u; };
    w.mapKind = [] { return 0u; };
    w.mapFlags = [] { return 0u; };
    w.playerGuildCape = []() -> const GuildCape* { return nullptr; };
    w.nameOf = [](uint32_t) -> const char16_t* { return nullptr; };
    w.carriedGold = [] { return 0u; };
    w.storageGold = [] { return 0u; };
    return w;
}

// Gives each test a host frame of 800 by 600 and at most one open window, held in m_window. The
// figure's table is a member because GmAgentDollSetWorld receives its address.
class AttribWindowTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // The remembered page is a static of the window's file and outlasts a test, so it is reset
        // before and after each one; otherwise the first opening would depend on test order.
        AttribWindowForgetLastPage();
        m_doll = DollWorld();
        GmAgentDollSetWorld(&m_doll);
        m_world.controlledAgent = kAgent;
        m_host = MakeParent({0, 0}, {800, 600});
    }
    void TearDown() override {
        // Withdraws the table before the fixture, which owns m_doll, is destroyed.
        GmAgentDollSetWorld(nullptr);
        AttribWindowForgetLastPage();
        CtlTest::TearDown();
    }
    // Values the window reads at creation, such as the name and professions, must be in the fake
    // world before this call. The pass after creation comes before any test reads a rectangle.
    FrameId Open() {
        m_window = Make(m_host, AttribWindowProc, 0, 1, {10, 10}, {360, 480});
        Pass();
        return m_window;
    }
    void Close() {
        FrameDestroy(m_window);
        m_window = 0;
        Pass();
    }
    FrameId Pages() { return FrameGetChild(m_window, ATTRIB_WINDOW_CODE_PAGES); }
    std::u16string Professions() {
        const std::u16string coded = CtlTextGetCodedText(FrameGetChild(m_window, ATTRIB_WINDOW_CODE_PROFESSIONS));
        // Building from c_str() cuts the string at its first zero, so trailing terminators do not
        // disturb the comparison.
        return std::u16string(coded.c_str());
    }

    GmAgentDollWorld m_doll{};
    AttribFakeWorld m_world;
    FrameId m_host = 0, m_window = 0;
};

TEST_F(AttribWindowTest, TheFirstOpeningShowsTheFactionPageAndLaterOnesTheLastShown) {
    Open();
    EXPECT_EQ(CtlPageGetCurrent(Pages()), ATTRIB_PAGE_FACTION);
    for (int32_t page : {ATTRIB_PAGE_FACTION, ATTRIB_PAGE_TITLES, ATTRIB_PAGE_ACCOUNT})
        EXPECT_TRUE(CtlPageGetPageFrame(Pages(), page)) << page;
    // Starts with titles because the window has just opened on the faction page, so every round
    // selects a page other than the current one. Ending on faction also shows that going back to
    // the default page is remembered.
    for (int32_t page : {ATTRIB_PAGE_TITLES, ATTRIB_PAGE_ACCOUNT, ATTRIB_PAGE_FACTION}) {
        CtlPageSelect(Pages(), page);
        Close();
        // Read after Close, since the page is saved when the tab control is destroyed and not when
        // it is selected.
        EXPECT_EQ(AttribWindowLastPage(), page);
        Open();
        EXPECT_EQ(CtlPageGetCurrent(Pages()), page);
    }
}

// The figure stands at the window's top left with the name to its right,
// the header under them and the pages below (rectangles count up from the
// bottom, so the top of a frame is its y1).
TEST_F(AttribWindowTest, TheFigureAndNameStandAtTheTopTheHeaderUnderThemThePagesBelow) {
    Open();
    const MathRect window = FrameGetClientRect(m_window);
    const MathRect doll = FrameGetOuterRect(FrameGetChild(m_window, ATTRIB_WINDOW_CODE_DOLL));
    const MathRect name = FrameGetOuterRect(FrameGetChild(m_window, ATTRIB_WINDOW_CODE_NAME));
    const MathRect stats = FrameGetOuterRect(FrameGetChild(m_window, ATTRIB_WINDOW_CODE_STATS));
    const MathRect pages = FrameGetOuterRect(FrameGetChild(m_window, ATTRIB_WINDOW_CODE_PAGES));
    EXPECT_FLOAT_EQ(doll.y1, window.y1);
    EXPECT_FLOAT_EQ(doll.x0, window.x0);
    EXPECT_GT(name.x0, doll.x1);
    EXPECT_LT(name.y1, window.y1);
    EXPECT_GT(name.y0, stats.y1) << "the name above the header";
    // Allows the edges to touch, while the name and pages must be strictly apart from the header.
    // The layout leaves 2 under the figure and 4 above the pages.
    EXPECT_LE(stats.y1, doll.y0) << "the header under the figure";
    EXPECT_LT(pages.y1, stats.y0) << "the pages under the header";
    // The pages reach down to the client's bottom edge, as they take all the height left over.
    EXPECT_FLOAT_EQ(pages.y0, window.y0);
}

TEST_F(AttribWindowTest, TheProfessionsLine) {
    const std::u16string warrior = TextEncodeId(ConstCharGetProfessionTextId(1));
    const std::u16string ranger = TextEncodeId(ConstCharGetProfessionTextId(2));
    struct Case {
        const char* name;
        uint32_t primary, secondary;
        std::u16string expected;
    };
    // The last two cases treat the sides differently: a secondary without a name is dropped and
    // the primary stays, but a primary without a name hides even a valid secondary.
    const Case kCases[] = {
        {"both", 1, 2,
         TextEncode(ATTRIB_TEXT_PROFESSIONS,
                    {TextParam::Coded(TEXT_PARAM_CODED1, warrior.c_str()), TextParam::Coded(TEXT_PARAM_CODED1 + 1, ranger.c_str())})},
        {"the primary alone", 1, 0, warrior},
        {"none", CHAR_PROFESSION_NONE, 0, std::u16string(TextEncodeId(1))},
        {"a secondary past the table", 1, 0xFFFFFFFF, warrior},
        {"a primary past the table", 0xFFFFFFFF, 2, std::u16string(TextEncodeId(1))},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Set before Open, as each case tests what the window reads while it is created.
        m_world.professions[kAgent] = {c.primary, c.secondary};
        Open();
        EXPECT_EQ(Professions(), c.expected);
        Close();
    }

    // New professions of the controlled character show; another agent's do not.
    m_world.professions[kAgent] = {1, 0};
    Open();
    // The fake already holds the new pair when the other agent's message goes out. Were the agent
    // not compared, the window would read {1, 2} and show both names, so the unchanged line proves
    // the filter.
    m_world.professions[kAgent] = {1, 2};
    CharMsgProfessions other{kAgent + 1, 1, 2};
    FrameBroadcast(CHAR_MSG_PROFESSIONS, &other, nullptr);
    EXPECT_EQ(Professions(), warrior);
    CharMsgProfessions own{kAgent, 1, 2};
    // The same world data now shows, because the message names the controlled character.
    FrameBroadcast(CHAR_MSG_PROFESSIONS, &own, nullptr);
    EXPECT_EQ(Professions(), kCases[0].expected);
}

TEST_F(AttribWindowTest, TheFigureNameAndStatisticsOfTheControlledCharacter) {
    m_world.playerName = TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Wren Tallowmere")});
    m_world.stats[ATTRIB_STAT_LEVEL] = 12;
    m_world.stats[ATTRIB_STAT_13] = 300;
    Open();
    EXPECT_EQ(GmAgentDollGetState(FrameGetChild(m_window, ATTRIB_WINDOW_CODE_DOLL)).agent, kAgent);
    EXPECT_EQ(std::u16string(CtlTextGetCodedText(FrameGetChild(m_window, ATTRIB_WINDOW_CODE_NAME)).c_str()),
              m_world.playerName);
    const FrameId stats = FrameGetChild(m_window, ATTRIB_WINDOW_CODE_STATS);
    // The value sits three frames below the header: the label by its code, the statistic control
    // inside it, and that control's value text.
    auto value = [&](uint32_t code) {
        const FrameId stat = FrameGetChild(FrameGetChild(stats, code), ATTRIB_CHAR_STAT_CODE_CONTROL);
        return std::u16string(CtlTextGetCodedText(FrameGetChild(stat, UI_CTL_STAT_CODE_VALUE)).c_str());
    };
    auto number = [](uint32_t n) { return std::u16string(TextEncode(4, {TextParam::Num(TEXT_PARAM_NUM1, n)})); };
    EXPECT_EQ(value(ATTRIB_STATS_CODE_LEVEL), number(12));
    EXPECT_EQ(value(ATTRIB_STATS_CODE_STAT13), number(300));
    // A changed level arrives as the statistic's broadcast; another
    // statistic's changes nothing shown.
    m_world.stats[ATTRIB_STAT_LEVEL] = 13;
    // Statistic 13 changes in the fake but is not broadcast; 9 and 14 are. The label staying at
    // 300 shows that it does not reread its value on another statistic's message.
    m_world.stats[ATTRIB_STAT_13] = 301;
    FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(ATTRIB_STAT_LEVEL)), nullptr);
    FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(14)), nullptr);
    EXPECT_EQ(value(ATTRIB_STATS_CODE_LEVEL), number(13));
    EXPECT_EQ(value(ATTRIB_STATS_CODE_STAT13), number(300));

    // The experience bar: the way into the step, following statistic 0; an
    // experience outside the step leaves it as it was.
    const FrameId bar = FrameGetChild(stats, ATTRIB_STATS_CODE_EXPERIENCE);
    EXPECT_EQ(CtlProgressGetMax(bar), 1u) << "no experience step yet: a full bar of 1";
    EXPECT_EQ(CtlProgressGetPos(bar), 1u);
    m_world.stepStart = 2000;
    m_world.stepNext = 4600;
    // The step spans 4600 - 2000 = 2600. An experience of 2600 is 600 into it, 5000 lies past its
    // end and must leave 2600 and 600 standing, and 4000 moves on to 2000. The order matters: 5000
    // needs the earlier fill to show that nothing changed.
    for (const auto& [experience, max, pos] : {std::tuple{2600u, 2600u, 600u}, std::tuple{5000u, 2600u, 600u},
                                               std::tuple{4000u, 2600u, 2000u}}) {
        m_world.stats[ATTRIB_STAT_EXPERIENCE] = experience;
        FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(ATTRIB_STAT_EXPERIENCE)), nullptr);
        EXPECT_EQ(CtlProgressGetMax(bar), max) << experience;
        EXPECT_EQ(CtlProgressGetPos(bar), pos) << experience;
    }
    // No player name leaves the line empty rather than decoding nothing.
    Close();
    // The name is read at creation and no message refreshes it, so an empty one needs a new window
    // to take effect.
    m_world.playerName.clear();
    Open();
    EXPECT_TRUE(CtlTextGetCodedText(FrameGetChild(m_window, ATTRIB_WINDOW_CODE_NAME)).empty());
}

// Opens the window as the view does, by its registry row, and so needs the view's fixture as well
// as the figure's table.
class AttribRegistryTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        m_doll = DollWorld();
        GmAgentDollSetWorld(&m_doll);
        AttribInstall();
    }
    void TearDown() override {
        // Clears the row so that the procedure registered by AttribInstall does not stay for later
        // tests. The figure's table is withdrawn after the view's own teardown.
        GmViewRegisterWindowProc(GM_WINDOW_ATTRIBUTES, nullptr);
        GmViewTest::TearDown();
        GmAgentDollSetWorld(nullptr);
    }
    GmAgentDollWorld m_doll{};
    AttribFakeWorld m_world;
};

TEST_F(AttribRegistryTest, TheRegistryRowOpensTheWindow) {
    MakeView();
    // The first toggle opens the window and returns its frame; the second, below, closes it and
    // returns 0.
    const FrameId window = DialogToggle(m_view, GM_WINDOW_ATTRIBUTES, 0);
    ASSERT_TRUE(window);
    EXPECT_TRUE(FrameHasClass(window, AttribWindowProc));
    EXPECT_FALSE(DialogToggle(m_view, GM_WINDOW_ATTRIBUTES, 0));
}

}  // namespace
