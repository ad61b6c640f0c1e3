// The load dialog over the templates' fake world and a template folder:
// Load follows the selection, the check against the character and the
// membership lock; Open takes its place on a folder; a load sends the build
// and closes the dialog; the hero leaving shows the red tip and stops loads.
#include "Game/Ui/Game/Templates/TemplatesLoadDialog.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharHero.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/Game/Templates/TemplatesSummary.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The agent the dialog is opened for. SetUp gives it profession 3, which decides the template that
// fits.
constexpr uint32_t kHero = 4;

// Runs the dialog against a real template folder, with the fake world standing in for the
// character checks and the messages sent.
class TemplatesLoadDialogTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        ASSERT_TRUE(m_folder.Made());
        // The store is made the shared one before any dialog opens, and its changes are broadcast
        // to frames through TemplatesStoreBroadcast.
        m_store = AccountCliTemplateCreate(TestWide(m_folder.Path()).c_str(), TemplatesStoreBroadcast, nullptr);
        TemplatesSetStore(m_store.get());
        // The second argument is the primary profession: 3 matches the hero, 2 does not. The third
        // save creates "Folder" as a side effect, which gives the tests a folder to select.
        Save(u"Fits", 3);
        Save(u"Other", 2);
        Save(u"Folder\\Inner", 3);
        m_parent = MakeParent({0, 0}, {500, 400});
        world.primary = {{1, 1}, {kHero, 3}};
    }
    // Runs even when SetUp stopped at its assertion, hence the check of m_parent. The frames go
    // first while the store still exists, then the shared pointer is cleared before the store it
    // points to is destroyed.
    void TearDown() override {
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        TemplatesSetStore(nullptr);
        AccountCliTemplateDestroy(std::move(m_store));
        CtlTest::TearDown();
    }
    uint32_t Save(const char16_t name[], uint32_t primary) {
        AcctTemplateSkill data{};
        data.profPrimary = primary;
        unsigned error;
        uint32_t id = 0;
        EXPECT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, name, data, &error, &id));
        return id;
    }
    // The list scans the folder anew, which hands out new ids: they are
    // looked up by name once it is open.
    FrameId Open() {
        // The parameter lives on this function's stack, so the dialog has to take what it needs
        // from it while FrameCreate runs.
        TemplatesLoadOpen open{ACCOUNT_TEMPLATE_TYPE_SKILL, kHero};
        const FrameId dialog =
            FrameCreate(m_parent, 0, 1, TemplatesLoadDialogProc, reinterpret_cast<uintptr_t>(&open), u"Load");
        // The id doubles as the loop's cursor: 0 starts the enumeration and each call moves it on.
        // A template of another name assigns id to itself, which leaves the cursor as it was.
        for (uint32_t id = 0; AccountCliTemplateEnumInDir(m_store.get(), 0, u"", &id);) {
            const std::u16string name = AccountCliTemplateGetName(m_store.get(), id);
            (name == u"Fits" ? m_fits : name == u"Other" ? m_other : id) = id;
        }
        return dialog;
    }
    // Sets the list's selection and then sends the dialog the notification for it by hand. A
    // selection is {id, 1} for a template and {id, 0} for a folder.
    static void Select(FrameId dialog, TemplatesSelection s) {
        const FrameId list = FrameGetChild(dialog, TEMPLATES_LOAD_CODE_LIST);
        FrameSend(list, TEMPLATES_LIST_MSG_SELECT, &s, nullptr);
        FrameNotify(list, TEMPLATES_LIST_NOTIFY_SELECTED, reinterpret_cast<uintptr_t>(&s), nullptr);
    }
    // Sums up both buttons in one string. If both were shown the result would be "loadopen", so a
    // match with "open" also proves that Load is hidden.
    static std::string State(FrameId dialog) {
        const FrameId load = FrameGetChild(dialog, TEMPLATES_LOAD_CODE_LOAD);
        const FrameId open = FrameGetChild(dialog, TEMPLATES_LOAD_CODE_OPEN);
        return std::string(FrameIsShown(load) ? (FrameIsEnabled(load) ? "load" : "load-off") : "") +
               (FrameIsShown(open) ? "open" : "");
    }
    uint32_t FolderId() {
        for (uint32_t id = 0; AccountCliTemplateDirEnum(m_store.get(), 0, u"", &id);)
            if (std::u16string(AccountCliTemplateDirGetPath(m_store.get(), id)) == u"Folder")
                return id;
        return 0;
    }

    TemplatesFakeWorld world;
    TestTempFolder m_folder{"hm_templates_load"};
    AcctCliTemplateStorePtr m_store;
    uint32_t m_fits = 0, m_other = 0;
    FrameId m_parent = 0;
};

TEST_F(TemplatesLoadDialogTest, LoadFollowsTheSelectionTheCheckAndTheLock) {
    const FrameId dialog = Open();
    EXPECT_EQ(State(dialog), "load-off");  // nothing selected
    Select(dialog, {m_other, 1});
    EXPECT_EQ(State(dialog), "load-off");  // another profession
    Select(dialog, {m_fits, 1});
    EXPECT_EQ(State(dialog), "load");
    EXPECT_NE(FrameGetChild(FrameGetChild(dialog, TEMPLATES_LOAD_CODE_SUMMARY), TEMPLATES_SUMMARY_CODE_SKILL), 0u);
    world.mapKind = 1;  // left the outpost
    uint32_t on = 1;
    // The payload stays 1 in all three broadcasts, yet the last one must enable Load again. The
    // state therefore has to come from the world and not from the message.
    FrameBroadcast(PARTY_MSG_MEMBERSHIP_LOCK, &on, nullptr);
    EXPECT_EQ(State(dialog), "load-off");
    world.mapKind = 0;
    world.membershipLocked = true;
    FrameBroadcast(PARTY_MSG_MEMBERSHIP_LOCK, &on, nullptr);
    EXPECT_EQ(State(dialog), "load-off");
    world.membershipLocked = false;
    FrameBroadcast(PARTY_MSG_MEMBERSHIP_LOCK, &on, nullptr);
    EXPECT_EQ(State(dialog), "load");
    Select(dialog, {FolderId(), 0});
    EXPECT_EQ(State(dialog), "open");

    Select(dialog, {m_fits, 1});
    FrameSend(FrameGetChild(dialog, TEMPLATES_LOAD_CODE_LOAD), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    const std::vector<std::string> sent = world.Take();
    ASSERT_EQ(sent.size(), 3u);  // 0x10, 0x5d and the chat line
    // Agent 4 with 0 attributes, as the saved template sets none.
    EXPECT_EQ(sent[0], "0x10 4 0");
    EXPECT_FALSE(FrameIsValid(dialog));
}

TEST_F(TemplatesLoadDialogTest, TheHeroLeavingShowsTheRedTipAndStopsLoads) {
    const FrameId dialog = Open();
    Select(dialog, {m_fits, 1});
    ASSERT_EQ(State(dialog), "load");
    // Another agent leaving comes first, to show that the dialog compares the agent with its own
    // before it reacts.
    CharHeroActive other{};
    other.agent = 9;
    FrameBroadcast(CHAR_MSG_HERO_DEACTIVATED, &other, nullptr);
    EXPECT_EQ(FrameGetChild(dialog, TEMPLATES_LOAD_CODE_LEFT_TIP), 0u);
    CharHeroActive left{};
    left.agent = kHero;
    FrameBroadcast(CHAR_MSG_HERO_DEACTIVATED, &left, nullptr);
    EXPECT_NE(FrameGetChild(dialog, TEMPLATES_LOAD_CODE_LEFT_TIP), 0u);
    EXPECT_EQ(State(dialog), "load-off");
    // The click is sent straight to the button although it is disabled, and still nothing may go
    // out or close the dialog.
    FrameSend(FrameGetChild(dialog, TEMPLATES_LOAD_CODE_LOAD), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    EXPECT_TRUE(world.Take().empty());
    EXPECT_TRUE(FrameIsValid(dialog));
}

}  // namespace
