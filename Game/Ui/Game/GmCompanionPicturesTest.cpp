// The companion windows drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser) at the smallest and the largest UI size, from the
// kit's art and English texts with the doll's stand-in figure: the party
// roster with four heroes, one hovered and one selected; the dye window
// with two identical dyes and their warning; the stylist window; and, on
// their own, the mercenary roster with six slots, two of them held, the
// first of these selected. Each size is compared with its reference:
// Game/Ui/Game/TestData/{Companions,Mercenaries}{Small,Large}.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_COMPANION_PICTURES_DUMP=/tmp, then for each picture
// convert /tmp/CompanionsSmall.ppm PNG24:Game/Ui/Game/TestData/CompanionsSmall.png
// (and CompanionsLarge, MercenariesSmall, MercenariesLarge alike)
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/GmCompanionTestUtil.h"
#include "Game/Ui/Game/GmDye.h"
#include "Game/Ui/Game/GmDyeRules.h"
#include "Game/Ui/Game/GmHairStyle.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/Game/GmMercenaryRoster.h"
#include "Game/Ui/Game/GmPosseRoster.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Renders the companion windows with fixed data and compares the pixels with stored pictures.
// SetUp starts the frames on an off-screen device, loads the kit's art and installs fake worlds;
// the two tests build frames under a root, step until texts are decoded, capture, dump when asked
// and compare. TearDown stops the frames before it takes the worlds and fakes away. Anything that
// could vary between runs, such as the random source, is pinned, since it would change the pixels.
constexpr uint32_t kWidth = 960;
constexpr uint32_t kHeight = 600;
constexpr uint32_t kClear = 0xFF203040;
// Item ids in the fake item world; the dye window is created with both.
constexpr uint32_t kDye = 11, kCoat = 20;

struct Size {
    int32_t uiSize;
    const char* name;
    bool windows;  // the dye and stylist windows too (they need the room of the small size)
};

// GmStyleWith returns the word with one slot replaced, so the calls chain: profession 3, then hair
// style 2, then the height in its stored form.
uint32_t StylistAppearance() {
    uint32_t word = GmStyleWith(0, GM_STYLE_SLOT_PROFESSION, 3);
    word = GmStyleWith(word, GM_STYLE_SLOT_HAIR_STYLE, 2);
    return GmStyleWith(word, GM_STYLE_SLOT_HEIGHT, GmStyleHeightStored(8));
}

class GmCompanionPicturesTest : public GrRecordTest, public ::testing::WithParamInterface<Size> {
protected:
    // The device comes first, then the archive with art and forms, then the worlds that the frame
    // procs will ask. The assertions stop the set-up early when there is no device or the art
    // fails to load.
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        const ContentModel figure = TestModelFixture("doll_figure");
        // The doll's figure is a test model, added to the archive under its own file id so that
        // the path built from that id below finds it.
        const std::map<uint32_t, std::vector<uint8_t>> extra = {{figure.fileId, TestModelBytes(figure)}};
        UiTestLoadKitArtAndForms(m_folder, &m_archive, {}, {}, &extra);
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        m_figurePath = MdlTestIdPath(figure.fileId);
        // Taken here and given back with false in TearDown, so the count is balanced for the next
        // test.
        ModelAddMtlReadyRef(true);
        GmDollStandInSetModelFile(m_figurePath.c_str());
        m_items = std::make_unique<GmFakeItemWorld>();
        GmFakeItem& dye = m_items->items[kDye];
        // Two of the dye, because AddWindows puts the same item into a second slot.
        dye.quantity = 2;
        dye.data.type = GM_DYE_ITEM_TYPE;
        dye.data.dyeColor = 0x2;
        m_items->items[kCoat].data.type = 5;
        m_companions = std::make_unique<GmCompanionFakes>();
        m_companions->heroes = {{21, 3}, {22, 3}, {23, 3}, {24, 3}};
        GmHairStyleWorld stylist = GmHairStyleDefaultWorld();
        // Fixed answers: the look does not depend on a character, and random gives 0 so that the
        // same picture comes out on each run. The send and sound calls do nothing.
        stylist.appearance = [] { return StylistAppearance(); };
        stylist.unlocksLeft = [](uint32_t) { return 1u; };
        stylist.gameMaster = [] { return false; };
        stylist.random = [] { return 0u; };
        stylist.sendAppearance = [](uint32_t) {};
        stylist.playSound = [](const char16_t*) {};
        GmHairStyleSetWorld(&stylist);
        GmMercenaryWorld mercenaries = GmMercenaryDefaultWorld();
        // Only kind 119 counts, with 6, which is where the six slots expected by the mercenary
        // test come from.
        mercenaries.accountCount = [](uint32_t kind) { return kind == 119 ? 6u : 0u; };
        mercenaries.mercenary = [](uint32_t hero, GmMercenary* out) {
            // Heroes 29 and 32 are the two held slots. For other ids the function returns false
            // and leaves the record untouched.
            const char16_t* name = hero == 29 ? u"Ysolde Marrow" : hero == 32 ? u"Corvin Ashdale" : nullptr;
            if (!name)
                return false;
            *out = {};
            out->occupied = true;
            // The two mercenaries share the stylist's appearance except for the hair style, 4 for
            // hero 29 and 1 for hero 32, so their portraits differ.
            out->appearance = GmStyleWith(StylistAppearance(), GM_STYLE_SLOT_HAIR_STYLE, hero == 29 ? 4 : 1);
            // std::u16string::copy writes no terminator, so one unit less than the constant is the
            // limit and the reset record supplies the end.
            std::u16string(name).copy(out->name, CHAR_HERO_NAME_UNITS - 1);
            return true;
        };
        mercenaries.accountName = []() -> const char16_t* { return u"Brannoc Vell"; };
        mercenaries.appearance = [] { return StylistAppearance(); };
        mercenaries.characterFlags = [] { return 0u; };
        mercenaries.hire = [](uint32_t, uint32_t) {};
        mercenaries.dismiss = [](uint32_t) {};
        GmMercenarySetWorld(&mercenaries);
    }
    void TearDown() override {
        // The doll's model path is cleared while m_figurePath, whose characters were handed over
        // in SetUp, still exists.
        GmDollStandInSetModelFile(nullptr);
        ModelAddMtlReadyRef(false);
        // Frames stop before the worlds are reset: the roster's world reads through a pointer that
        // the destructor of GmCompanionFakes sets to null.
        UiGlTestStopFrames();
        FrameFormClearAll();
        GmHairStyleSetWorld(nullptr);
        GmMercenarySetWorld(nullptr);
        m_companions.reset();
        m_items.reset();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    // The dye window with two identical dyes and its warning, and the stylist.
    void AddWindows(FrameId root, MathVec2 screen);

    HGrDevice m_device = nullptr;
    std::u16string m_figurePath;
    TestTempFolder m_folder{"hm-companion-pictures"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::unique_ptr<GmFakeItemWorld> m_items;
    std::unique_ptr<GmCompanionFakes> m_companions;
};

TEST_P(GmCompanionPicturesTest, RosterDyeAndStylistMatchTheirReference) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const MathVec2 screen = FrameGetScreenSize();

    const FrameId roster = FrameCreate(root, 0, 2, GmPosseRosterProc, 0, nullptr);
    // The width is that of eight cells, or the screen less 16 units where that is narrower, as can
    // happen at the large UI size.
    FrameSetRect(roster, {8, 8}, {std::min(screen.x - 16, 8 * GM_ROSTER_CELL_WIDTH), 90});
    GmPosseRosterSelect(roster, 22);
    // Roster children are coded by agent, so agent 23 is found at the first code plus 23. Hover is
    // set directly because no mouse moves here; 22 is selected, so both looks are in the picture.
    GmAgentDollSetHover(FrameGetChild(roster, GM_ROSTER_AGENT_CODE_FIRST + 23), true);
    if (GetParam().windows)
        AddWindows(root, screen);

    // Texts decode over several frames; a capture taken at once could miss some of them.
    UiGlTestStepWhileTextDecodes(m_device, 16, 40, kClear);
    const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    const std::string name = std::string("Companions") + GetParam().name;
    // The dump comes before the comparison, so a picture that fails to match can still be looked
    // at.
    ImgTestDumpWhenAsked("HM_COMPANION_PICTURES_DUMP", name, kWidth, kHeight, pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/TestData/" + name + ".png", kWidth, kHeight, pixels));
    FrameDestroy(root);
}

TEST_P(GmCompanionPicturesTest, TheMercenaryRosterMatchesItsReference) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const MathVec2 screen = FrameGetScreenSize();
    const FrameId roster = FrameCreate(root, 0, 2, GmMercenaryRosterProc, 0, nullptr);
    FrameSetRect(roster, {8, 8}, {screen.x - 16, screen.y - 16});
    // Stands for a click in the picker: the notification carries slot 1 as its parameter. That
    // slot is held, so dismissing must be enabled.
    FrameNotify(FrameGetChild(roster, GM_MERC_CHILD_PICKER), GM_MERC_NOTIFY_CHOSEN, 1, nullptr);
    const GmMercenaryRosterState state = GmMercenaryRosterGetState(roster);
    EXPECT_EQ(state.slots, 6u);
    EXPECT_TRUE(state.dismissEnabled) << "slot 1 holds a mercenary";

    UiGlTestStepWhileTextDecodes(m_device, 16, 40, kClear);
    const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    const std::string name = std::string("Mercenaries") + GetParam().name;
    ImgTestDumpWhenAsked("HM_COMPANION_PICTURES_DUMP", name, kWidth, kHeight, pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/TestData/" + name + ".png", kWidth, kHeight, pixels));
    FrameDestroy(root);
}

void GmCompanionPicturesTest::AddWindows(FrameId root, MathVec2 screen) {
    // A local record passed by address, valid only until this method returns.
    GmDyeCreate create = {kDye, kCoat};
    const FrameId dye = FrameCreate(root, 0, 3, GmDyeProc, uintptr_t(&create), nullptr);
    FrameSetRect(dye, {8, 110}, {screen.x * 0.45f, screen.y - 118});
    uint32_t item = kDye;
    FrameDragRec drop{};
    // The drag record is built by hand, pointing at the item id, and sent as a drop to the second
    // dye slot. The window started with the same dye, so both slots hold one colour and the
    // all-equal warning must be up before the picture is taken.
    drop.type = 5;
    drop.data = &item;
    FrameSendSys(FrameGetChild(dye, GM_DYE_CHILD_SLOT_FIRST + 1), FRAME_MSG_DROP, &drop, nullptr);
    EXPECT_EQ(GmDyeGetState(dye).warning, uint32_t(GM_DYE_WARN_ALL_EQUAL));

    const FrameId stylist = FrameCreate(root, 0, 4, GmHairStyleProc, 0, nullptr);
    // The two windows share the width with 8 units between them: on a screen 960 wide the dye
    // window ends at 440 and the stylist runs from 448 to 952.
    FrameSetRect(stylist, {screen.x * 0.45f + 16, 8}, {screen.x * 0.55f - 24, screen.y - 16});
}

// The large size leaves out the dye and stylist windows, so the warning check in AddWindows runs
// at the small size only.
INSTANTIATE_TEST_SUITE_P(UiSizes, GmCompanionPicturesTest, ::testing::Values(Size{-1, "Small", true}, Size{4, "Large", false}),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.name); });

}  // namespace
