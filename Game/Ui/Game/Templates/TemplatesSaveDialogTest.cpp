// The save dialog over the templates' fake world and a template folder:
// typed names selecting templates and folders, saving over an existing
// template (an open summary of it follows), a name the store refuses, and
// equipment that waits for the server's record.
#include "Game/Ui/Game/Templates/TemplatesSaveDialog.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharHero.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/Game/Templates/TemplatesSummary.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the dialog against a real template store in a temporary folder and a fake world in which
// character 1 has profession 3, skill 411 and inventory 71. The tests act through child frames and
// broadcasts and read results back the same way, so they cover the message paths and not the
// class's methods directly. The store must be set before a dialog is opened and must outlive its
// frames.
class TemplatesSaveDialogTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        ASSERT_TRUE(m_folder.Made());
        m_store = AccountCliTemplateCreate(TestWide(m_folder.Path()).c_str(), TemplatesStoreBroadcast, nullptr);
        TemplatesSetStore(m_store.get());
        // Both templates are saved with an empty skill bar, so a skill seen in "Ward 2" later can
        // only come from a save made by the test.
        AcctTemplateSkill data{};
        data.profPrimary = 3;
        unsigned error;
        ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Ward 2", data, &error));
        // The path gives the root a folder "Deep" for the folder tests to select and enter.
        ASSERT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, u"Deep\\Inner", data, &error));
        m_parent = MakeParent({0, 0}, {500, 400});
        world.primary = {{1, 3}};
        world.skillBar[1] = {411};
        world.inventory = {{1, 71}};
    }
    // Frames go first, because they use the store. The shared store pointer is cleared before the
    // store itself is destroyed.
    void TearDown() override {
        // SetUp may have stopped at a failed assertion before the parent was made, and TearDown
        // still runs then.
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        TemplatesSetStore(nullptr);
        AccountCliTemplateDestroy(std::move(m_store));
        CtlTest::TearDown();
    }
    // The record is a local, which works because the dialog copies what it needs while it is being
    // created.
    FrameId Open(uint32_t type, uint32_t agent) {
        TemplatesSaveOpen open{};
        open.type = type;
        open.agent = agent;
        return FrameCreate(m_parent, 0, 1, TemplatesSaveDialogProc, reinterpret_cast<uintptr_t>(&open), u"Save");
    }
    static void Type(FrameId dialog, const std::u16string& text) {
        const FrameId edit = FrameGetChild(dialog, TEMPLATES_SAVE_CODE_NAME);
        CtlEditSetText(edit, text.c_str());
        // Sent by hand to stand for the user's typing; it is what makes the dialog look the name
        // up.
        FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }
    static std::u16string Edit(FrameId dialog) {
        char16_t text[300] = {};
        CtlEditGetText(FrameGetChild(dialog, TEMPLATES_SAVE_CODE_NAME), text, 300);
        return text;
    }
    static TemplatesSelection Selection(FrameId dialog) {
        // Values the list wouldn't answer with, so an unanswered message can't pass for "nothing
        // selected" ({0, 1}) or for a folder.
        TemplatesSelection s{7, 7};
        FrameSend(FrameGetChild(dialog, TEMPLATES_SAVE_CODE_LIST), TEMPLATES_LIST_MSG_GET_SELECTION, nullptr, &s);
        return s;
    }
    // Gives "save", "save-off" or "open". Both buttons showing would give "saveopen" and neither
    // an empty string, so each comparison also checks that just one is visible.
    static std::string State(FrameId dialog) {
        const FrameId save = FrameGetChild(dialog, TEMPLATES_SAVE_CODE_SAVE);
        const FrameId open = FrameGetChild(dialog, TEMPLATES_SAVE_CODE_OPEN);
        return std::string(FrameIsShown(save) ? (FrameIsEnabled(save) ? "save" : "save-off") : "") +
               (FrameIsShown(open) ? "open" : "");
    }
    uint32_t IdOf(const char16_t name[]) {
        // Walks the root folder from id 0, each call moving id on to the next entry. The name
        // comparison is exact, unlike the dialog's own lookup.
        for (uint32_t id = 0; AccountCliTemplateEnumInDir(m_store.get(), 0, u"", &id);)
            if (std::u16string(AccountCliTemplateGetName(m_store.get(), id)) == name)
                return id;
        return 0;
    }

    TemplatesFakeWorld world;
    TestTempFolder m_folder{"hm_templates_save"};
    AcctCliTemplateStorePtr m_store;
    FrameId m_parent = 0;
};

TEST_F(TemplatesSaveDialogTest, TypedNamesSelectTemplatesAndFolders) {
    const FrameId dialog = Open(ACCOUNT_TEMPLATE_TYPE_SKILL, 1);
    EXPECT_EQ(State(dialog), "save-off");  // no name yet
    Type(dialog, u"ward 2");
    // The lookup ignores case: "ward 2" finds "Ward 2".
    EXPECT_EQ(Selection(dialog).id, IdOf(u"Ward 2"));
    EXPECT_EQ(State(dialog), "save");
    Type(dialog, u"Ward 3");
    // A new name selects nothing but can still be saved.
    EXPECT_EQ(Selection(dialog).id, 0u);
    EXPECT_EQ(State(dialog), "save");
    Type(dialog, u"deep\\");
    EXPECT_EQ(Selection(dialog).isTemplate, 0u);
    // The folder name is taken out of the edit once it has selected its folder.
    EXPECT_EQ(Edit(dialog), u"");
    EXPECT_EQ(State(dialog), "open");
    // Enter in the edit opens the folder.
    FrameNotify(FrameGetChild(dialog, TEMPLATES_SAVE_CODE_NAME), CTL_EDIT_NOTIFY_ENTER, 0, nullptr);
    std::u16string folder;
    FrameSend(FrameGetChild(dialog, TEMPLATES_SAVE_CODE_LIST), TEMPLATES_LIST_MSG_GET_FOLDER, nullptr, &folder);
    EXPECT_EQ(folder, u"Deep\\");
    // "..\" selects ".." inside a folder; at the root the selection stays clear.
    Type(dialog, u"..\\");
    // The ".." row counts as a folder, so Open shows here too, and the Enter below leads back to
    // the root.
    EXPECT_EQ(State(dialog), "open");
    FrameNotify(FrameGetChild(dialog, TEMPLATES_SAVE_CODE_NAME), CTL_EDIT_NOTIFY_ENTER, 0, nullptr);
    Type(dialog, u"..\\");
    EXPECT_EQ(Selection(dialog).id, 0u);
    EXPECT_EQ(Selection(dialog).isTemplate, 1u);
    // A folder name that does not exist changes nothing.
    Type(dialog, u"Ward 2");
    Type(dialog, u"Nowhere\\");
    // The template selected by the previous name stays selected.
    EXPECT_EQ(Selection(dialog).id, IdOf(u"Ward 2"));
}

TEST_F(TemplatesSaveDialogTest, SavingOverAnExistingTemplateReachesItsSummary) {
    // A second summary, apart from the dialog's own, so that the change has to reach it through
    // the store.
    const FrameId summary = FrameCreate(m_parent, 0, 2, TemplatesSummaryProc, 0, u"Other");
    const FrameId dialog = Open(ACCOUNT_TEMPLATE_TYPE_SKILL, 1);
    const uint32_t ward = IdOf(u"Ward 2");
    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TEMPLATE, reinterpret_cast<void*>(uintptr_t(ward)), nullptr);
    const FrameId skills = FrameGetChild(summary, TEMPLATES_SUMMARY_CODE_SKILL);
    ASSERT_NE(skills, 0u);
    EXPECT_EQ(GmCtlSkImageGetState(FrameGetChild(skills, 0)).skill, 0u);
    // Different case, same template: the save must overwrite "Ward 2" and not add a second one.
    Type(dialog, u"WARD 2");
    FrameSend(FrameGetChild(dialog, TEMPLATES_SAVE_CODE_SAVE), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    // One click both saves and closes.
    EXPECT_FALSE(FrameIsValid(dialog));
    EXPECT_EQ(world.Take(), std::vector<std::string>{"chat 10"});
    // The character's bar (411) now shows in the open summary of the template.
    EXPECT_EQ(GmCtlSkImageGetState(FrameGetChild(FrameGetChild(summary, TEMPLATES_SUMMARY_CODE_SKILL), 0)).skill,
              411u);
}

// The store turns the name down, and the dialog still closes. 54104 is the general failure text,
// as this is not a file error.
TEST_F(TemplatesSaveDialogTest, ANameOfDotsIsRefusedAndReported) {
    const FrameId dialog = Open(ACCOUNT_TEMPLATE_TYPE_SKILL, 1);
    Type(dialog, u"...");
    FrameSend(FrameGetChild(dialog, TEMPLATES_SAVE_CODE_SAVE), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    ASSERT_EQ(world.chat.size(), 1u);
    const std::u16string refused = TextEncode(
        54104, {TextParam::Coded(TEXT_PARAM_CODED1, TemplatesTypeText(0, 0)), TextParam::Str(TEXT_PARAM_LITERAL1 + 1, u"...")});
    EXPECT_EQ(world.chat[0], refused);
    EXPECT_FALSE(FrameIsValid(dialog));
}

TEST_F(TemplatesSaveDialogTest, EquipmentWaitsForTheRecordAndAHeroLeavingFirstShowsTheTip) {
    const FrameId dialog = Open(ACCOUNT_TEMPLATE_TYPE_EQUIP, 1);
    // Opening asks for the record of inventory 71 straight away.
    EXPECT_EQ(world.Take(), std::vector<std::string>{"0x85 71"});
    Type(dialog, u"Set 1");
    // A name alone is not enough while the equipment is missing.
    EXPECT_EQ(State(dialog), "save-off");
    ItemEquipSpec spec{};
    spec.count = 1;
    spec.entries[0] = {2, 20, 0, {0, 0, 0}, 0};
    // Must be in place before the broadcast, since the dialog fetches the record while handling
    // it.
    world.equipSpecs[71] = spec;
    uint32_t inventory = 71;
    FrameBroadcast(ITEM_MSG_EQUIP_SPEC, &inventory, nullptr);
    EXPECT_EQ(State(dialog), "save");
    // Makes way for the second dialog, which Open creates under the same child code.
    FrameDestroy(dialog);

    const FrameId waiting = Open(ACCOUNT_TEMPLATE_TYPE_EQUIP, 1);
    CharHeroActive left{};
    left.agent = 1;
    FrameBroadcast(CHAR_MSG_HERO_DEACTIVATED, &left, nullptr);
    EXPECT_NE(FrameGetChild(waiting, TEMPLATES_SAVE_CODE_LEFT_TIP), 0u);
    FrameBroadcast(ITEM_MSG_EQUIP_SPEC, &inventory, nullptr);  // too late: the source is gone
    Type(waiting, u"Set 2");
    // The world still holds the record, but the dialog dropped its character when the hero left,
    // so Save stays off.
    EXPECT_EQ(State(waiting), "save-off");
}

}  // namespace
