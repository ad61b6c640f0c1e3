// The template tooltip (the template's summary in the tip form, checked
// against the character) and the list's wait frame, shown while the store
// has not read the list's type.
#include "Game/Ui/Game/Templates/TemplatesTip.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/Game/Templates/TemplatesSummary.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Runs the tip frames against a real template store in a temporary folder and a fake world. SetUp
// saves one skill template and makes a parent frame; the tests then create a tip or a list under
// it and look at the children that appear. The store is shared with the code under test through
// TemplatesSetStore, so TearDown has to withdraw it again.
class TemplatesTipTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        ASSERT_TRUE(m_folder.Made());
        m_store = AccountCliTemplateCreate(TestWide(m_folder.Path()).c_str(), TemplatesStoreBroadcast, nullptr);
        TemplatesSetStore(m_store.get());
        AcctTemplateSkill data{};
        data.profPrimary = 2;
        unsigned error;
        ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Runner", data, &error, &m_id));
        m_parent = MakeParent({0, 0}, {500, 400});
        // Agent 1 has profession 1 while the saved template is for primary 2, so the two differ.
        world.primary = {{1, 1}};
    }
    // Frames go first, while the store they read is still set; the shared pointer is cleared
    // before the store itself is destroyed.
    void TearDown() override {
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        TemplatesSetStore(nullptr);
        AccountCliTemplateDestroy(std::move(m_store));
        CtlTest::TearDown();
    }

    // As a member it is in place before SetUp and outlasts TearDown, so the frames find the fake
    // table for their whole life.
    TemplatesFakeWorld world;
    TestTempFolder m_folder{"hm_templates_tip"};
    AcctCliTemplateStorePtr m_store;
    uint32_t m_id = 0;
    FrameId m_parent = 0;
};

TEST_F(TemplatesTipTest, TheTipShowsTheTemplateInTheTipFormAgainstTheCharacter) {
    const TemplatesTipParam param{m_id, 1};
    const FrameId tip = FrameCreate(m_parent, 0, 3, TemplatesTipProc, reinterpret_cast<uintptr_t>(&param), u"Tip");
    const FrameId summary = FrameGetChild(tip, TEMPLATES_TIP_CODE_SUMMARY);
    ASSERT_NE(summary, 0u);
    EXPECT_TRUE(FrameTestStyles(summary, TEMPLATES_SUMMARY_STYLE_TIP));
    EXPECT_EQ(FrameGetChild(summary, TEMPLATES_SUMMARY_CODE_BUTTON), 0u);
    const FrameId skills = FrameGetChild(summary, TEMPLATES_SUMMARY_CODE_SKILL);
    ASSERT_NE(skills, 0u);
    EXPECT_TRUE(FrameTestStyles(skills, 0x1000));  // the sub-summary's tip form
    // A tooltip frame without a template stays empty and says so in the log.
    const TemplatesTipParam none{0, 1};
    // Template id 0 is the value the tip refuses: the summary child exists but was given nothing
    // to show.
    const FrameId empty = FrameCreate(m_parent, 0, 4, TemplatesTipProc, reinterpret_cast<uintptr_t>(&none), u"Tip");
    EXPECT_EQ(FrameGetChild(FrameGetChild(empty, TEMPLATES_TIP_CODE_SUMMARY), TEMPLATES_SUMMARY_CODE_SKILL), 0u);
}

TEST_F(TemplatesTipTest, TheListWaitsWhileTheStoreHasNotReadItsType) {
    const FrameId list = FrameCreate(m_parent, 0, 5, TemplatesListProc, 0, u"List");
    FrameSend(list, TEMPLATES_LIST_MSG_SET_TYPE, reinterpret_cast<void*>(uintptr_t(ACCOUNT_TEMPLATE_TYPE_SKILL)),
              nullptr);
    EXPECT_EQ(FrameGetChild(list, TEMPLATES_LIST_CODE_WAIT), 0u);  // read at once
    AccountCliTemplateUnload(m_store.get(), ACCOUNT_TEMPLATE_TYPE_SKILL);
    const TemplatesSelection none{0, 1};
    FrameSend(list, TEMPLATES_LIST_MSG_SELECT, const_cast<TemplatesSelection*>(&none), nullptr);
    const FrameId wait = FrameGetChild(list, TEMPLATES_LIST_CODE_WAIT);
    ASSERT_NE(wait, 0u);
    EXPECT_EQ(FrameGetLayer(wait), 1);
    AccountCliTemplateLoad(m_store.get(), ACCOUNT_TEMPLATE_TYPE_SKILL);
    // The test sends the list nothing after the load, so the load itself must lead it to drop the
    // wait frame.
    EXPECT_EQ(FrameGetChild(list, TEMPLATES_LIST_CODE_WAIT), 0u);
}

}  // namespace
