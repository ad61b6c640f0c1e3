// The character window drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser) from the kit's art and English texts, over a fake of
// the character and mission clients: a character of two professions with
// experience on the way to the next level, on each of its pages (the four
// faction standings, three titles of every class with the second one
// displayed, the account's statistics), and the attribute tooltip of a
// raise button short of points. Each is compared with its reference:
// Game/Ui/Game/Attrib/TestData/Attrib{Factions,Titles,Account,Tip}.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_ATTRIB_PICTURES_DUMP=/tmp, then
// convert /tmp/AttribFactions.ppm PNG24:Game/Ui/Game/Attrib/TestData/AttribFactions.png
// and likewise for the others.
#include "Base/Os/OsInput.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharProf.h"
#include "Game/Ui/Game/Attrib/AttribFactionModel.h"
#include "Game/Ui/Game/Attrib/AttribList.h"
#include "Game/Ui/Game/Attrib/AttribTestUtil.h"
#include "Game/Ui/Game/Attrib/AttribWindow.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr uint32_t kWidth = 400, kHeight = 520;
constexpr uint32_t kClear = 0xFF203040;
constexpr uint32_t kAgent = 7;

std::u16string Literal(const char16_t* text) {
    return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, text)});
}

// The figure's needs, none of them met: no inventory, no appearance.
GmAgentDollWorld DollWorld() {
    GmAgentDollWorld w = GmAgentDollDefaultWorld();
    w.controlledAgent = [] { return kAgent; };
    w.inventoryOf = [](uint32_t) { return 0u; };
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

AttribTitle Title(uint32_t flags, uint32_t points, uint32_t start, uint32_t next, uint32_t tier, uint32_t tierMax) {
    AttribTitle t{};
    t.flags = flags;
    t.points = points;
    t.tierStart = start;
    t.nextPoints = next;
    t.tier = tier;
    t.nextTier = tier + 1;
    t.displayTier = 0;
    t.tierMax = tierMax;
    return t;
}

class AttribPicturesTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        m_texts = std::make_unique<UiTestTexts>();
        ASSERT_TRUE(m_texts->Ready()) << "the English texts (HM_TEST_DATA)";
        AttribWindowForgetLastPage();
        m_doll = DollWorld();
        GmAgentDollSetWorld(&m_doll);
        Fill();
    }
    void TearDown() override {
        FrameSetTooltipOwner(0);
        GmAgentDollSetWorld(nullptr);
        AttribWindowForgetLastPage();
        m_texts.reset();
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    void Fill() {
        AttribFakeWorld& w = m_world;
        w.controlledAgent = kAgent;
        w.playerName = Literal(u"Mira Ashgrove");
        w.professions[kAgent] = {1, 4};
        w.stats = {{0, 5400}, {9, 12}, {13, 40}, {14, 160}};
        w.stepStart = 4000;
        w.stepNext = 7000;
        // Faction 2's points and every other total earned, so all four show.
        const uint32_t points[ATTRIB_FACTIONS] = {1200, 300, 4200, 50};
        for (unsigned f = 0; f < ATTRIB_FACTIONS; ++f) {
            w.stats[AttribFactionGet(f).pointsStat] = points[f];
            w.stats[AttribFactionGet(f).earnedStat] = points[f] * 3;
            w.factionMax[AttribFactionGet(f).maxIndex] = 5000;
        }
        w.titles[2] = Title(0, 500, 500, 0xFFFFFFFFu, 11, 3);
        w.titles[5] = Title(1, 640, 0, 5000, 20, 0);
        w.titles[7] = Title(2, 150, 100, 300, 30, 2);
        w.tierNames = {{11, Literal(u"Warden of the Reeds")}, {12, Literal(u"Warden")},
                       {30, Literal(u"Rover")},               {31, Literal(u"Far Rover")}};
        w.displayedTier = 30;
        w.accountName = u"Mira of the Reeds";
        w.accountValues[5] = 17;
        w.attribs[kAgent] = {{0, 3, 3, 2, 4}, {1, 5, 7, 3, 6}, {2, 1, 0, 1, 2}};
        w.points[kAgent] = 3;
    }
    // The window on a page, drawn and compared with its reference.
    void Picture(int32_t page, const std::string& name) {
        const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
        const MathVec2 screen = FrameGetScreenSize();
        const FrameId window = FrameCreate(root, 0, 2, AttribWindowProc, 0, nullptr);
        FrameSetRect(window, {8, 8}, {screen.x - 16, screen.y - 16});
        CtlPageSelect(FrameGetChild(window, ATTRIB_WINDOW_CODE_PAGES), page);
        Compare(name);
        FrameDestroy(root);
    }
    void Compare(const std::string& name) {
        UiGlTestStepWhileTextDecodes(m_device, 16, 40, kClear);
        const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
        ImgTestDumpWhenAsked("HM_ATTRIB_PICTURES_DUMP", name, kWidth, kHeight, pixels.data());
        EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Attrib/TestData/" + name + ".png", kWidth, kHeight, pixels));
    }

    HGrDevice m_device = nullptr;
    TestTempFolder m_folder{"hm-attrib-pictures"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::unique_ptr<UiTestTexts> m_texts;
    GmAgentDollWorld m_doll{};
    AttribFakeWorld m_world;
};

// One kit load draws every page (loading the kit's art takes seconds).
TEST_F(AttribPicturesTest, EachPageAndTheAttributeTooltipMatchTheirReferences) {
    Picture(ATTRIB_PAGE_FACTION, "AttribFactions");
    Picture(ATTRIB_PAGE_TITLES, "AttribTitles");
    Picture(ATTRIB_PAGE_ACCOUNT, "AttribAccount");

    // The attribute list with the raise button's tooltip of its second
    // attribute, three points short.
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const FrameId list = FrameCreate(root, 0, 2, AttribListProc, 0, nullptr);
    const MathVec2 screen = FrameGetScreenSize();
    FrameSetRect(list, {8, screen.y - 168}, {screen.x - 16, 160});
    const uint32_t agent = kAgent;
    FrameSend(list, ATTRIB_LIST_MSG_SET_AGENT, const_cast<uint32_t*>(&agent), nullptr);
    UiGlTestStepWhileTextDecodes(m_device, 16, 10, kClear);
    const FrameId row = CtlFrameListGetItemFrameId(AttribListGetRows(list), 1);
    ASSERT_NE(row, 0u);
    // The pointer over the button, as the player's mouse puts it there.
    const FrameId button = FrameGetChild(FrameGetChild(row, ATTRIB_ROW_CODE_RAISE), ATTRIB_PART_CODE_CONTROL);
    const MathRect r = FrameGetOuterRect(button);
    const EventMouseData event = {BUTTON_NONE, 0, (r.x0 + r.x1) / 2 / screen.x, (r.y0 + r.y1) / 2 / screen.y, 0, 0};
    FrameInputOnMouse(EVENT_MOUSE_MOVE, &event, sizeof event);
    ASSERT_EQ(FrameGetTooltipOwner(), button);
    Compare("AttribTip");
    ASSERT_NE(FrameGetTooltipFrame(), 0u) << "the tip stays while the pointer does";
    FrameSetTooltipOwner(0);
    FrameDestroy(root);
}

}  // namespace
