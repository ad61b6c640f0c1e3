// The template manager drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser) over a template folder with nested folders: the
// root's folders and templates, then the inside of a folder with "..",
// compared with Game/Ui/Game/Templates/TestData/Manage*.png. The window's
// behaviour (buttons following the selection, entering and leaving
// folders, delete) is checked on the way.
//
// To renew the references after an intended change of the look: run the
// test with HM_TEMPLATES_PICTURES_DUMP=/tmp, then
// convert /tmp/ManageRoot.ppm PNG24:Game/Ui/Game/Templates/TestData/ManageRoot.png
// (likewise ManageFolder).
#include "Game/Ui/Game/Templates/TemplatesList.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Game/Templates/TemplatesRename.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The surface, the captured pixels and the reference pictures share this size, so a change here
// needs new references.
constexpr uint32_t kWidth = 480;
constexpr uint32_t kHeight = 320;
constexpr uint32_t kClear = 0xFF304050;

// Draws the real window with the kit's art into an off-screen device, while the templates come
// from a temporary folder and the character from the fake world.
class TemplatesManagePictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        // The frame system and its device have to run before the art and forms are loaded and any
        // window is created.
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        ASSERT_TRUE(m_kit.Made());
        UiTestLoadKitArtAndForms(m_kit, &m_archive);
        // A fatal assertion inside the helper ends the helper alone, so SetUp has to ask for the
        // failure and stop here itself.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_folder.Made());
        m_store = AccountCliTemplateCreate(TestWide(m_folder.Path()).c_str(), TemplatesStoreBroadcast, nullptr);
        TemplatesSetStore(m_store.get());
    }
    void TearDown() override {
        // Frames stop first, as they may still use the forms, the archive and the store that are
        // released after them. The shared store pointer is cleared before the store is destroyed.
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        TemplatesSetStore(nullptr);
        AccountCliTemplateDestroy(std::move(m_store));
        GrRecordTest::TearDown();
    }
    void Save(const char16_t name[], uint32_t primary) {
        AcctTemplateSkill data{};
        data.profPrimary = primary;
        unsigned error;
        // A failure here returns from Save and marks the test as failed, but the test body carries
        // on.
        ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, name, data, &error));
    }
    // Steps frames until the texts have been decoded and captures then, so that a picture does not
    // depend on how far the decoding had come.
    void DrawSettled() {
        UiGlTestStepWhileTextDecodes(m_device, 100, 10, kClear);
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    }
    void Click(FrameId window, uint32_t button) {
        FrameSend(FrameGetChild(window, button), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    }
    TemplatesSelection Selection(FrameId window) {
        // Starts as a template selection, so a list that left the message unanswered would fail
        // the check for isTemplate 0.
        TemplatesSelection s{0, 1};
        FrameSend(TemplatesManageGetList(window), TEMPLATES_LIST_MSG_GET_SELECTION, nullptr, &s);
        return s;
    }

    TemplatesFakeWorld world;
    TestTempFolder m_kit{"hm_templates_kit"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    TestTempFolder m_folder{"hm_templates_manage"};
    AcctCliTemplateStorePtr m_store;
    std::vector<uint32_t> m_pixels;
};

TEST_F(TemplatesManagePictureTest, TheManagerBrowsesNestedFolders) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    // Names ending in 2 and 10, or 9 and 12, sort one way as text ("10" before "2") and the other
    // way by value, so the pictures pin down the order the list uses.
    Save(u"Ashen Grove\\Frontline 2", 1);
    Save(u"Ashen Grove\\Frontline 10", 1);
    Save(u"Ashen Grove\\Deep\\Healer", 3);
    Save(u"Ashen Grove\\Support", 3);  // another profession: greyed, after the rest
    Save(u"Tidewatch\\Runner", 2);
    Save(u"Solo farm 9", 1);
    Save(u"Solo farm 12", 1);
    world.controlled = 1;
    // The controlled agent 1 has profession 1, so the templates saved with 2 or 3 belong to other
    // professions.
    world.primary = {{1, 1}};

    const FrameId parent = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const FrameId window = FrameCreate(parent, 0x20, 19 + 5, TemplatesManageProc, ACCOUNT_TEMPLATE_TYPE_SKILL,
                                       u"TempltManage");
    // The dialog procedure is laid over the manager's own after creation, and the title is set
    // once it is in place.
    FrameSubclass(window, UiCtlDlgProc, 0x159);
    FrameSetTitle(window, TextEncodeId(54203));
    FrameSetPosition(window, {0, 190, 130, 190, 130});
    // The target agent's id 1 travels in the pointer itself; it is not an address to read from.
    FrameSend(TemplatesManageGetList(window), TEMPLATES_LIST_MSG_SET_TARGET, reinterpret_cast<void*>(uintptr_t(1)),
              nullptr);
    // Nothing selected: Delete shows, disabled.
    EXPECT_TRUE(FrameIsShown(FrameGetChild(window, TEMPLATES_MANAGE_CODE_DELETE)));
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(window, TEMPLATES_MANAGE_CODE_DELETE)));
    DrawSettled();
    ImgTestDumpWhenAsked("HM_TEMPLATES_PICTURES_DUMP", "ManageRoot", kWidth, kHeight, m_pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Templates/TestData/ManageRoot.png", kWidth, kHeight, m_pixels));

    // Selecting the first folder offers Open in Delete's place; Open enters it.
    uint32_t folderId = 0;
    // Folder ids are handed out by the store, so the folder is found by its path. An id of 0 after
    // the loop means it was not found.
    for (uint32_t id = 0; AccountCliTemplateDirEnum(m_store.get(), 0, u"", &id);)
        if (std::u16string(AccountCliTemplateDirGetPath(m_store.get(), id)) == u"Ashen Grove")
            folderId = id;
    ASSERT_NE(folderId, 0u);
    const TemplatesSelection folder{folderId, 0};
    FrameSend(TemplatesManageGetList(window), TEMPLATES_LIST_MSG_SELECT, const_cast<TemplatesSelection*>(&folder),
              nullptr);
    // The notification carries no selection, so the window has to ask its list for the current one
    // before it switches the buttons.
    FrameNotify(TemplatesManageGetList(window), TEMPLATES_LIST_NOTIFY_SELECTED, 0, nullptr);
    EXPECT_FALSE(FrameIsShown(FrameGetChild(window, TEMPLATES_MANAGE_CODE_DELETE)));
    EXPECT_TRUE(FrameIsShown(FrameGetChild(window, TEMPLATES_MANAGE_CODE_OPEN)));
    Click(window, TEMPLATES_MANAGE_CODE_OPEN);
    std::u16string path;
    FrameSend(TemplatesManageGetList(window), TEMPLATES_LIST_MSG_GET_FOLDER, nullptr, &path);
    // A folder path ends in a backslash, and the enumeration below is given the same form. The
    // root is the empty string.
    EXPECT_EQ(path, u"Ashen Grove\\");
    // A template selected: Delete is back in its place, enabled.
    uint32_t frontline = 0;
    for (uint32_t id = 0; AccountCliTemplateEnumInDir(m_store.get(), 0, u"Ashen Grove\\", &id);)
        if (std::u16string(AccountCliTemplateGetName(m_store.get(), id)) == u"Frontline 2")
            frontline = id;
    const TemplatesSelection chosen{frontline, 1};
    FrameSend(TemplatesManageGetList(window), TEMPLATES_LIST_MSG_SELECT, const_cast<TemplatesSelection*>(&chosen),
              nullptr);
    FrameNotify(TemplatesManageGetList(window), TEMPLATES_LIST_NOTIFY_SELECTED, 0, nullptr);
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(window, TEMPLATES_MANAGE_CODE_DELETE)));
    DrawSettled();
    ImgTestDumpWhenAsked("HM_TEMPLATES_PICTURES_DUMP", "ManageFolder", kWidth, kHeight, m_pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Templates/TestData/ManageFolder.png", kWidth, kHeight, m_pixels));
    // Rename opens its dialog for the selected template; Cancel closes it.
    Click(window, TEMPLATES_MANAGE_CODE_RENAME);
    const FrameId rename = FrameGetChild(window, TEMPLATES_MANAGE_CODE_RENAME_DIALOG);
    ASSERT_NE(rename, 0u);
    // The edit starts out empty, so there is no name to rename to yet.
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(rename, TEMPLATES_RENAME_CODE_RENAME)));
    Click(rename, TEMPLATES_RENAME_CODE_CANCEL);
    // Cancel reports to the window that the dialog is done, and the window has to destroy it.
    EXPECT_EQ(FrameGetChild(window, TEMPLATES_MANAGE_CODE_RENAME_DIALOG), 0u);
    // ".." at {0, 0} inside a folder; Back leads up again.
    const TemplatesSelection up{0, 0};
    FrameSend(TemplatesManageGetList(window), TEMPLATES_LIST_MSG_SELECT, const_cast<TemplatesSelection*>(&up), nullptr);
    EXPECT_EQ(Selection(window).isTemplate, 0u);
    // Back is the same child as Open, so the click uses the same code.
    Click(window, TEMPLATES_MANAGE_CODE_OPEN);
    FrameSend(TemplatesManageGetList(window), TEMPLATES_LIST_MSG_GET_FOLDER, nullptr, &path);
    EXPECT_EQ(path, u"");
    // Takes the window down with its parent while the store is still there.
    FrameDestroy(parent);
}

}  // namespace
