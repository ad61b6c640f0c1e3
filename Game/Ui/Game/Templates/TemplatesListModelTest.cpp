/*
 * Runs the list model against a real template store in a temporary folder, with a fake world that
 * supplies one character and its profession. Templates are saved through the store, the model is
 * given a type and sometimes a target, and its rows are compared as short strings that show order,
 * kind and fit at once. The tests play the list frame's part themselves: they select a row before
 * entering it and pass on added and removed templates by hand. Row indexes used for selecting rely
 * on the order checked just before or on there being few rows.
 */
#include "Game/Ui/Game/Templates/TemplatesListModel.h"

#include "Base/Os/OsPath.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kPlayer = 1;

// The world gives kPlayer primary profession 2. Templates from Save() therefore fit by default,
// and ones saved with 3 do not.
class TemplatesListModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is created on this folder's path, so a folder that could not be made must stop
        // the test here.
        ASSERT_TRUE(m_folder.Made());
        m_store = AccountCliTemplateCreate(TestWide(m_folder.Path()).c_str(), nullptr, nullptr);
        world.controlled = kPlayer;
        world.primary = {{kPlayer, 2}};
    }
    // The store goes before the fixture's members are destroyed, and so before the temporary
    // folder object it works in.
    void TearDown() override { AccountCliTemplateDestroy(std::move(m_store)); }
    // A skill template of the primary profession.
    uint32_t Save(const char16_t name[], uint32_t primary = 2) {
        // The braces zero the other fields, so templates differ in name and primary profession
        // alone.
        AcctTemplateSkill data{};
        data.profPrimary = primary;
        unsigned error;
        uint32_t id = 0;
        EXPECT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, name, data, &error, &id)) << TestNarrow(name);
        return id;
    }
    std::string SkillDir() const { return m_folder.Path("Templates/Skills"); }
    // The rows as "name" for folders, "name!" for templates that do not fit.
    static std::vector<std::string> Shown(const TemplatesListModel& list) {
        // The folder "Sub" is shown as "Sub/", the parent row as "../", a fitting template as
        // "Zed" and an unfit one as "Other!".
        std::vector<std::string> shown;
        for (const TemplatesListRow& row : list.Rows())
            shown.push_back(TestNarrow(row.name.c_str()) + (row.isTemplate ? "" : "/") + (row.error ? "!" : ""));
        return shown;
    }

    TemplatesFakeWorld world;
    TestTempFolder m_folder{"hm_templates_list"};
    AcctCliTemplateStorePtr m_store;
};

TEST_F(TemplatesListModelTest, FoldersThenFittingTemplatesInNumberAwareOrder) {
    Save(u"Build 10");
    // Saved after "Build 10" yet expected before it, which neither the order of saving nor a plain
    // character compare would give.
    Save(u"Build 9");
    // Names are one template whatever their case; capitals sort first.
    Save(u"alpha");
    Save(u"Zed");
    // Profession 3 against the player's 2: this one moves to the end once the target is set.
    Save(u"Other", 3);
    Save(u"Sub\\Inner 2");
    // Lies two levels down, so "Lower" must show neither at the root nor in "Sub\", where only its
    // folder "Deep" is listed.
    Save(u"Sub\\Deep\\Lower");
    Save(u"Sub\\inner 10", 3);
    Save(u"Another\\x");
    TemplatesListModel list(m_store.get());
    list.SetType(ACCOUNT_TEMPLATE_TYPE_SKILL);
    // Without a target every template fits.
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"Another/", "Sub/", "Build 9", "Build 10", "Other", "Zed",
                                                     "alpha"}));
    list.SetTarget(kPlayer);
    // Setting the target alone re-sorts the rows; there is no refresh in between.
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"Another/", "Sub/", "Build 9", "Build 10", "Zed", "alpha",
                                                     "Other!"}));
    // At the root {0, 0} clears the selection; ".." does not exist there.
    list.Select(0, 0);
    EXPECT_EQ(list.Selection().id, 0u);
    EXPECT_EQ(list.Selection().isTemplate, 1u);
    // Row 1 is "Sub", behind "Another".
    list.Select(list.Rows()[1].id, 0);
    ASSERT_TRUE(list.EnterSelected());
    EXPECT_EQ(list.Folder(), u"Sub\\");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"../", "Deep/", "Inner 2", "inner 10!"}));
    list.Select(0, 0);
    EXPECT_EQ(list.Selection().id, 0u);
    EXPECT_EQ(list.Selection().isTemplate, 0u);
    // Row 0 is now "..", which makes row 1 "Deep".
    list.Select(list.Rows()[1].id, 0);
    ASSERT_TRUE(list.EnterSelected());
    EXPECT_EQ(list.Folder(), u"Sub\\Deep\\");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"../", "Lower"}));
    // A template is no folder to enter.
    list.Select(list.Rows()[1].id, 1);
    EXPECT_FALSE(list.EnterSelected());
    list.Select(0, 0);
    ASSERT_TRUE(list.EnterSelected());
    // EnterSelected() clears the selection, so ".." has to be selected again for the second step
    // up, from "Sub\" to the root.
    list.Select(0, 0);
    ASSERT_TRUE(list.EnterSelected());
    EXPECT_EQ(list.Folder(), u"");
    EXPECT_EQ(Shown(list).front(), "Another/");
}

TEST_F(TemplatesListModelTest, AddedTemplatesShowUntilTheNextRefreshAndRefreshReadsTheDisk) {
    Save(u"Top");
    TemplatesListModel list(m_store.get());
    list.SetType(ACCOUNT_TEMPLATE_TYPE_SKILL);
    // Saved into another folder while the root is shown: listed here too.
    list.OnAdded(Save(u"Elsewhere\\New"));
    // OnAdded() adds just the template's row. Its folder "Elsewhere" is not listed until the store
    // is enumerated again.
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"New", "Top"}));
    // Files made and removed outside the program appear at the refresh.
    ASSERT_TRUE(TestWriteFile(SkillDir() + "/Outside.txt", "OQAAAAAAAAAAAAAA"));
    // Both changes go straight to the disk, past the store, so its records still hold "Top" until
    // Refresh() loads them again.
    ASSERT_TRUE(PathDeleteFile(TestWide(SkillDir() + "/Top.txt").c_str()));
    list.Refresh();
    // "New" is gone because the refill lists direct children only, and its parent is "Elsewhere\".
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"Elsewhere/", "Outside"}));
}

TEST_F(TemplatesListModelTest, DeletingTheLastTemplateKeepsItsFolderAndTheSelectionFollowsRemovals) {
    const uint32_t only = Save(u"Kept\\Only");
    TemplatesListModel list(m_store.get());
    list.SetType(ACCOUNT_TEMPLATE_TYPE_SKILL);
    // At the root there is no ".." row, so row 0 is the folder "Kept".
    list.Select(list.Rows()[0].id, 0);
    ASSERT_TRUE(list.EnterSelected());
    list.Select(only, 1);
    EXPECT_EQ(list.Selection().id, only);
    unsigned error;
    ASSERT_TRUE(AccountCliTemplateDelete(m_store.get(), only, &error));
    // The test passes on the removal itself; this call is what drops the row and the selection.
    list.OnRemoved(only);
    EXPECT_EQ(list.Selection().id, 0u);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"../"}));
    list.Refresh();
    // The refresh keeps the current folder even though it holds no templates any more.
    EXPECT_EQ(list.Folder(), u"Kept\\");
    list.Select(0, 0);
    ASSERT_TRUE(list.EnterSelected());
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"Kept/"}));
}

// A refresh gives new ids; the selection stays on the same template.
TEST_F(TemplatesListModelTest, TheSelectionSurvivesARefreshAndTypeTwoEmptiesTheList) {
    Save(u"One");
    Save(u"Two");
    TemplatesListModel list(m_store.get());
    list.SetType(ACCOUNT_TEMPLATE_TYPE_SKILL);
    ASSERT_EQ(Shown(list), (std::vector<std::string>{"One", "Two"}));
    list.Select(list.Rows()[1].id, 1);
    list.Refresh();
    // Checked first, because the next line looks up a name by this id. The name is compared rather
    // than the id, which a refresh may change.
    ASSERT_NE(list.Selection().id, 0u);
    EXPECT_EQ(TestNarrow(AccountCliTemplateGetName(m_store.get(), list.Selection().id)), "Two");
    // No row has this id, so the earlier selection must be cleared rather than kept.
    list.Select(9999, 1);
    EXPECT_EQ(list.Selection().id, 0u);
    list.SetType(ACCOUNT_TEMPLATE_TYPES);
    EXPECT_TRUE(list.Rows().empty());
}

TEST_F(TemplatesListModelTest, TypedNamesSelectWhatTheyName) {
    Save(u"Frontline 2");
    Save(u"Group\\Inner");
    TemplatesListModel list(m_store.get());
    list.SetType(ACCOUNT_TEMPLATE_TYPE_SKILL);
    struct Case {
        const char16_t* typed;
        bool changed, emptied;
        const char* selected;  // "" none, "/name" a folder, "name" a template, ".." the parent row
    };
    // The cases share one list and run in order: the fourth expects "/Group" because the third
    // selected it and a failed lookup must leave it alone.
    const Case cases[] = {
        {u"frontline 2", true, false, "Frontline 2"},  // an existing template, whatever the case
        {u"Frontline", true, false, ""},               // no such template: nothing selected
        {u"group\\", true, true, "/Group"},             // a folder: selected, the edit emptied
        {u"Nowhere\\", false, false, "/Group"},         // no such folder: nothing changes
        {u"..\\", true, true, ""},                      // ".." at the root clears the selection
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if the function does
        // not write it.
        bool emptied = !c.emptied;
        EXPECT_EQ(TemplatesListFindTyped(&list, c.typed, &emptied), c.changed) << TestNarrow(c.typed);
        EXPECT_EQ(emptied, c.changed && c.emptied) << TestNarrow(c.typed);
        const TemplatesSelection s = list.Selection();
        std::string selected;
        // With nothing selected the id is 0 and no row matches, which leaves the string empty. The
        // parent row also has id 0 and is told apart below by its kind.
        for (const TemplatesListRow& row : list.Rows())
            if (s.id && row.id == s.id && row.isTemplate == (s.isTemplate != 0))
                selected = (row.isTemplate ? "" : "/") + TestNarrow(row.name);
        if (!s.id && !s.isTemplate)
            selected = "..";
        EXPECT_EQ(selected, c.selected) << TestNarrow(c.typed);
    }
    // Inside a folder "..\\" selects the parent row.
    bool emptied = false;
    ASSERT_TRUE(TemplatesListFindTyped(&list, u"Group\\", &emptied));
    ASSERT_TRUE(list.EnterSelected());
    ASSERT_TRUE(TemplatesListFindTyped(&list, u"..\\", &emptied));
    EXPECT_EQ(list.Selection().id, 0u);
    EXPECT_EQ(list.Selection().isTemplate, 0u);
}

}  // namespace
