// The template dialogs drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser): the code dialog over a character's build (its
// skill summary with the profession and attribute lines) and the load
// dialog for a hero who has just left (the red tip over the list), compared
// with Game/Ui/Game/Templates/TestData/CodeSkill.png and LoadHeroLeft.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_TEMPLATES_PICTURES_DUMP=/tmp, then
// convert /tmp/CodeSkill.ppm PNG24:Game/Ui/Game/Templates/TestData/CodeSkill.png
// (likewise LoadHeroLeft).
#include "Game/Ui/Game/Templates/TemplatesCodeDialog.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Char/CharHero.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/Game/Templates/TemplatesLoadDialog.h"
#include "Game/Ui/Game/Templates/TemplatesSummary.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The dialogs are 520 by 340, so this picture leaves a margin of 20 at the sides and 10 above and
// below.
constexpr uint32_t kWidth = 560;
constexpr uint32_t kHeight = 360;
// Fills the margin around the dialog and is therefore part of the reference pictures. Another
// colour calls for new references.
constexpr uint32_t kClear = 0xFF304050;
constexpr uint32_t kDialogFlags = 0x159;

class TemplatesDialogsPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        // A failed ASSERT in SetUp ends it there, and the test body is then skipped, so the tests
        // can count on the device, the art and the store.
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        ASSERT_TRUE(m_kit.Made());
        UiTestLoadKitArtAndForms(m_kit, &m_archive);
        // An ASSERT that fails inside the helper returns only from the helper. This line carries
        // the stop over into SetUp.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_folder.Made());
        // The store works in a temporary folder of its own, so the saved templates are gone after
        // the test and cannot change the next picture.
        m_store = AccountCliTemplateCreate(TestWide(m_folder.Path()).c_str(), TemplatesStoreBroadcast, nullptr);
        TemplatesSetStore(m_store.get());
    }
    void TearDown() override {
        // The frames stop first, because they draw with the forms, the archive and the store that
        // are released after them.
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        // The templates hold a plain pointer to the store, so it is taken back before the store is
        // destroyed.
        TemplatesSetStore(nullptr);
        AccountCliTemplateDestroy(std::move(m_store));
        GrRecordTest::TearDown();
    }
    // Texts arrive by decoding over several steps. A picture taken straight away could lack some
    // of them, so the capture waits until the stepping is done.
    void DrawSettled() {
        UiGlTestStepWhileTextDecodes(m_device, 100, 10, kClear);
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    }
    // A dialog as its registry row opens it.
    FrameId Open(FrameId parent, uint32_t row, FrameProc proc, uintptr_t param, const char16_t* name, uint32_t title) {
        // The content's procedure creates the window and receives the parameter; the dialog's
        // frame is laid over it afterwards. Child codes start at 19, so row 1 gets 20 and row 3
        // gets 22.
        const FrameId window = FrameCreate(parent, 0x20, 19 + row, proc, param, name);
        FrameSubclass(window, UiCtlDlgProc, kDialogFlags);
        FrameSetTitle(window, TextEncodeId(title));
        FrameSetPosition(window, {0, 260, 170, 260, 170});  // from the centre: 520 x 340
        return window;
    }

    TemplatesFakeWorld world;
    // Members are destroyed in reverse order, so each folder is declared ahead of what uses it:
    // the kit before the archive, the template folder before the store.
    TestTempFolder m_kit{"hm_templates_dialogs_kit"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    TestTempFolder m_folder{"hm_templates_dialogs"};
    AcctCliTemplateStorePtr m_store;
    std::vector<uint32_t> m_pixels;
};

TEST_F(TemplatesDialogsPictureTest, TheCodeDialogShowsACharactersBuild) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    // Profession 3 with a secondary its attribute needs, attributes of 12, 3
    // and 9, a bar with gaps (skill 3068 stored as 411).
    world.controlled = 1;
    world.primary = {{1, 3}};
    // This table holds a bit for each profession, so profession 1 is 1u << 1, or 2. The chosen
    // secondary on the next line is the plain number 1.
    world.secondary = {{1, 1u << 1}};
    world.chosenSecondary = {{1, 1}};
    world.attributes[1] = {{14, 12}, {15, 3}, {16, 9}};
    world.skillBar[1] = {3068, 0, 412, 0, 415, 0, 0, 418};

    const FrameId parent = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    // With the agent set, the code and the name may stay null, as both are worked out from the
    // character.
    TemplatesCodeOpen open{1, ACCOUNT_TEMPLATE_TYPE_SKILL, nullptr, {}, nullptr};
    const FrameId dialog =
        Open(parent, 1, TemplatesCodeDialogProc, reinterpret_cast<uintptr_t>(&open), u"TempltCodeSkill", 50526);
    DrawSettled();
    // Written before the comparison, so a picture that does not match can still be looked at.
    ImgTestDumpWhenAsked("HM_TEMPLATES_PICTURES_DUMP", "CodeSkill", kWidth, kHeight, m_pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Templates/TestData/CodeSkill.png", kWidth, kHeight, m_pixels));
    // The controlled character's default name arrived through the decode.
    char16_t name[64] = {};
    // Read after DrawSettled, because before the decode has finished the field need not hold the
    // name yet.
    CtlEditGetText(FrameGetChild(dialog, TEMPLATES_CODE_CODE_NAME), name, 64);
    EXPECT_EQ(std::u16string(name), u"Ysolde's build");
    // The frames go before the texts, which are a local of this test and end with it.
    FrameDestroy(parent);
}

TEST_F(TemplatesDialogsPictureTest, TheLoadDialogSaysTheHeroHasLeft) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    constexpr uint32_t kHero = 4;
    world.primary = {{1, 1}, {kHero, 3}};
    // Made to suit the hero: its profession 3, attribute 14 at 10, and skill 411. The load button
    // can therefore be enabled until the hero leaves.
    AcctTemplateSkill data{};
    data.profPrimary = 3;
    data.attribCount = 1;
    data.attrib[0] = 14;
    data.attribValue[0] = 10;
    data.skill[0] = 411;
    unsigned error;
    uint32_t chosen = 0;
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Healer 2", data, &error, &chosen));
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Healer 10", data, &error));
    data.profPrimary = 1;
    // The record is used again for the other profession. With a count of 0 the old attribute 14
    // still in the array no longer counts.
    data.attribCount = 0;
    data.skill[0] = 0;
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Frontline", data, &error));
    ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Ashen Grove\\Support", data, &error));

    const FrameId parent = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const TemplatesLoadOpen open{ACCOUNT_TEMPLATE_TYPE_SKILL, kHero};
    const FrameId dialog =
        Open(parent, 3, TemplatesLoadDialogProc, reinterpret_cast<uintptr_t>(&open), u"TempltLoadSkill", 50526);
    // The list's scan hands out new ids.
    for (uint32_t id = 0; AccountCliTemplateEnumInDir(m_store.get(), 0, u"", &id);)
        if (std::u16string(AccountCliTemplateGetName(m_store.get(), id)) == u"Healer 2")
            chosen = id;
    TemplatesSelection s{chosen, 1};
    const FrameId list = FrameGetChild(dialog, TEMPLATES_LOAD_CODE_LIST);
    FrameSend(list, TEMPLATES_LIST_MSG_SELECT, &s, nullptr);
    // The message sets the selection in the list, and the notification tells the dialog about it,
    // as a user's choice would. The load button depends on the dialog knowing.
    FrameNotify(list, TEMPLATES_LIST_NOTIFY_SELECTED, reinterpret_cast<uintptr_t>(&s), nullptr);
    // Checked before the hero leaves, so that the disabled button afterwards is known to come from
    // the broadcast.
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(dialog, TEMPLATES_LOAD_CODE_LOAD)));
    CharHeroActive left{};
    // The hero is matched by agent, so the other fields can stay zero.
    left.agent = kHero;
    FrameBroadcast(CHAR_MSG_HERO_DEACTIVATED, &left, nullptr);
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(dialog, TEMPLATES_LOAD_CODE_LOAD)));
    DrawSettled();
    ImgTestDumpWhenAsked("HM_TEMPLATES_PICTURES_DUMP", "LoadHeroLeft", kWidth, kHeight, m_pixels.data());
    EXPECT_TRUE(
        ImgTestMatchesReference("Game/Ui/Game/Templates/TestData/LoadHeroLeft.png", kWidth, kHeight, m_pixels));
    FrameDestroy(parent);
}

}  // namespace
