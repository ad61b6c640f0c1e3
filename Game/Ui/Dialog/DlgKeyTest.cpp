// The key-binding page: a key bound to another action moves to the chosen
// one (the capture text naming the old action first), Backspace in the
// capture field, the assign button's rules, remove, defaults and undo, and
// every change stored in the key-binding preference at once.
#include "Game/Ui/Dialog/DlgOptPages.h"

#include "Base/Os/OsInput.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextSelectable.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Game/Const/ConstKey.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiConstText.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Engine/Text/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// The fixture starts each test from default preferences and default bindings, so a test states
// only what it changes. The hook takes the place of the real key remapping and counts how often a
// table is announced.
class DlgKeyTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefHooks hooks = {};
        // The lambda captures nothing, so the count it raises has to be a static member rather
        // than one of the fixture object.
        hooks.setKeyRemapTable = [](const uint32_t*) { ++s_announced; };
        PrefSetHooks(hooks);
        PrefSetDefaultKeys(ConstKeyGetDefaultBindings());
        PrefLoad();
        // The count is cleared after loading, so announcements made while the preferences are set
        // up don't satisfy a test's check.
        s_announced = 0;
        m_parent = MakeParent({0, 0}, {800, 600});
    }
    void TearDown() override {
        // The page goes with its parent before the preferences it works on are reset, and the base
        // fixture is taken down last.
        FrameDestroy(m_parent);
        PrefResetForTest();
        ParamResetForTest();
        CtlTest::TearDown();
    }
    // A table that the page should find at its opening must be stored before this call, because
    // undo returns to that table.
    FrameId Open() {
        m_page = FrameCreate(m_parent, 0, 3, DlgKeyProc, 0, nullptr);
        FrameSetRect(m_page, {0, 0}, {760, 560});
        m_texts.Pump();
        Pass();
        return m_page;
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    void SelectAction(uint32_t action) {
        // The actions child is a view around the list, so the selection has to go to the view's
        // content frame.
        const FrameId list = CtlViewGetContentFrame(Child(DLG_KEY_CODE_ACTIONS));
        CtlFrameListSelectItem(list, action);
    }
    // The keys the bound-key list shows.
    std::vector<uint32_t> ListedKeys() const {
        std::vector<uint32_t> keys;
        const FrameId list = Child(DLG_KEY_CODE_KEYS);
        for (uint32_t row = 0; row < CtlListGetCount(list); ++row) {
            CtlListItem item = {};
            item.fieldMask = CtlListItem::FIELD_VALUE | CtlListItem::FIELD_INDEX;
            item.index = row;
            CtlListGetItem(list, &item);
            // A row's value is the key number, which is also the index into the table from
            // PrefGetKeys, so the tests can compare the two directly.
            keys.push_back(item.value);
        }
        return keys;
    }
    void Press(uint32_t key) { Key(Child(DLG_KEY_CODE_CAPTURE), key); }
    std::u16string CaptureText() const { return CtlTextGetCodedText(Child(DLG_KEY_CODE_CAPTURE_TEXT)); }

    static unsigned s_announced;
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    FrameId m_parent = 0, m_page = 0;
};
unsigned DlgKeyTest::s_announced = 0;

// An action and a key that the defaults bind to another action.
struct Pick {
    uint32_t key, owner, action;
};
// The binding table is indexed by key. An entry of CONST_KEY_FIRST or more is an action, a lower
// one means the key triggers none. The search takes the first key bound to an action and picks a
// different action for it: an owner of CONST_KEY_FIRST gives CONST_KEY_FIRST + 1, every other
// owner gives CONST_KEY_FIRST.
Pick PickMovableKey() {
    const uint32_t* keys = ConstKeyGetDefaultBindings();
    for (uint32_t key = 0; key < DLG_KEY_UNBINDABLE; ++key) {
        // Key 18 is Backspace, which clears a shown key instead of replacing it. The search in the
        // disabled-assign test skips the same four keys.
        if (key == 18 || key == 9 || key == 20 || key == 22 || keys[key] < CONST_KEY_FIRST)
            continue;
        const uint32_t action = keys[key] == CONST_KEY_FIRST ? CONST_KEY_FIRST + 1 : CONST_KEY_FIRST;
        return {key, keys[key], action};
    }
    // An owner of 0 reports that no key qualified; the caller asserts on it before it opens the
    // page.
    return {0, 0, 0};
}

TEST_F(DlgKeyTest, AssigningAKeyOfAnotherActionMovesItAndStoresTheTable) {
    const Pick pick = PickMovableKey();
    ASSERT_NE(pick.owner, 0u);
    Open();
    SelectAction(pick.action);
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_ASSIGN))) << "no key captured";
    // The text shown before a capture is kept, to prove later that assigning returns the field to
    // this state.
    const std::u16string idle = CaptureText();
    Press(pick.key);
    EXPECT_TRUE(FrameIsEnabled(Child(DLG_KEY_CODE_ASSIGN)));
    ConstCodedText ownerText;
    ASSERT_TRUE(ConstKeyGetText(pick.owner, &ownerText));
    const std::u16string ownerName = UiConstTextEncode(ownerText);
    // The expected text is built from the old action's encoded name as the parameter of text 164,
    // so the check holds in whatever language the texts are.
    EXPECT_EQ(CaptureText(), std::u16string(TextEncode(164, {TextParam::Coded(TEXT_PARAM_CODED1, ownerName.c_str())})))
        << "the text names the action the key triggers now";
    CtlBtnClick(Child(DLG_KEY_CODE_ASSIGN));
    EXPECT_EQ(PrefGetKeys()[pick.key], pick.action);
    EXPECT_GE(s_announced, 1u) << "the table went to the key remapping";
    const std::vector<uint32_t> listed = ListedKeys();
    EXPECT_NE(std::find(listed.begin(), listed.end(), pick.key), listed.end());
    EXPECT_EQ(CaptureText(), idle) << "the capture was used up";
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_ASSIGN)));
    // The table now differs both from the defaults and from the one at opening, which are the
    // separate conditions for these two buttons.
    EXPECT_TRUE(FrameIsEnabled(Child(DLG_KEY_CODE_DEFAULTS)));
    EXPECT_TRUE(FrameIsEnabled(Child(DLG_KEY_CODE_UNDO)));

    // Selecting the old action shows its own keys. The table has one entry per key, so a key can't
    // stay with both actions.
    SelectAction(pick.owner);
    const std::vector<uint32_t> owner = ListedKeys();
    EXPECT_EQ(std::find(owner.begin(), owner.end(), pick.key), owner.end()) << "the old action lost the key";
}

TEST_F(DlgKeyTest, AssignStaysDisabledForAKeyTheActionHasAndForTheUnknownKey) {
    const uint32_t* keys = ConstKeyGetDefaultBindings();
    uint32_t key = 0;
    // The range is tested before the entry is read, so a table without a suitable key ends the
    // loop at DLG_KEY_UNBINDABLE and fails the assertion below.
    while (key < DLG_KEY_UNBINDABLE && (keys[key] < CONST_KEY_FIRST || key == 18 || key == 9 || key == 20 || key == 22))
        ++key;
    ASSERT_LT(key, DLG_KEY_UNBINDABLE);
    Open();
    SelectAction(keys[key]);
    Press(key);
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_ASSIGN))) << "already this action's key";
    // The notification is sent by hand with the first number past the bindable keys, as if the
    // field had captured a key that can't be assigned.
    FrameNotify(Child(DLG_KEY_CODE_CAPTURE), DLG_KEY_NOTIFY_CAPTURED, DLG_KEY_UNBINDABLE, nullptr);
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_ASSIGN)));
}

TEST_F(DlgKeyTest, BackspaceClearsAShownKeyAndIsCapturedInAnEmptyField) {
    Open();
    std::vector<uint32_t> captured;
    Press(40);  // F9
    // The field's user data is the captured key plus one, which leaves 0 free to mean empty: key
    // 40 is kept as 41, key 18 as 19.
    EXPECT_EQ(FrameGetUserData(Child(DLG_KEY_CODE_CAPTURE)), 41u);
    Press(18);
    EXPECT_EQ(FrameGetUserData(Child(DLG_KEY_CODE_CAPTURE)), 0u) << "Backspace cleared the shown key";
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_ASSIGN)));
    Press(18);
    EXPECT_EQ(FrameGetUserData(Child(DLG_KEY_CODE_CAPTURE)), 19u) << "Backspace itself is captured";
    // Characters never reach the field's text.
    const FrameId field = Child(DLG_KEY_CODE_CAPTURE);
    FrameKeyRec ch = {u'x', 0, 0};
    FrameSendSys(field, FRAME_MSG_KEY, &ch, nullptr);
    m_texts.Pump();
    char16_t text[32] = {};
    CtlEditGetText(field, text, 32);
    // Only the x is looked for, so other text in the field is allowed.
    EXPECT_EQ(std::u16string(text).find(u'x'), std::u16string::npos);
}

TEST_F(DlgKeyTest, RemoveDefaultsAndUndo) {
    const uint32_t* defaults = ConstKeyGetDefaultBindings();
    Open();
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_UNDO)));
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_DEFAULTS))) << "the stored table is the defaults";
    // This finds the lowest action that has a default key. It relies on the defaults binding at
    // least one action, as the loop has no other end.
    uint32_t action = CONST_KEY_FIRST;
    while (std::count(defaults, defaults + KEYS, action) == 0)
        ++action;
    SelectAction(action);
    const std::vector<uint32_t> keys = ListedKeys();
    ASSERT_FALSE(keys.empty());
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_REMOVE))) << "nothing selected";
    CtlListSelect(Child(DLG_KEY_CODE_KEYS), 0);
    // The select notification is sent by hand, so the page has heard of the choice before the
    // remove button is checked.
    FrameNotify(Child(DLG_KEY_CODE_KEYS), CTL_LIST_NOTIFY_SELECT, 0, nullptr);
    ASSERT_TRUE(FrameIsEnabled(Child(DLG_KEY_CODE_REMOVE)));
    CtlBtnClick(Child(DLG_KEY_CODE_REMOVE));
    // A key without an action holds its own number in the table: key 40, once removed, would hold
    // 40.
    EXPECT_EQ(PrefGetKeys()[keys[0]], keys[0]) << "the key now triggers nothing";
    EXPECT_EQ(ListedKeys().size(), keys.size() - 1);
    EXPECT_TRUE(FrameIsEnabled(Child(DLG_KEY_CODE_DEFAULTS)));
    EXPECT_TRUE(FrameIsEnabled(Child(DLG_KEY_CODE_UNDO)));

    CtlBtnClick(Child(DLG_KEY_CODE_DEFAULTS));
    EXPECT_EQ(memcmp(PrefGetKeys(), defaults, KEYS * sizeof(uint32_t)), 0);
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_DEFAULTS)));
    // Undo depends on comparing the current table with the opening one, not on whether edits were
    // made, so restoring the defaults here switches it off too.
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_UNDO))) << "the opening table was the defaults";
    EXPECT_EQ(ListedKeys().size(), keys.size());
}

TEST_F(DlgKeyTest, UndoGoesBackToTheTableOfTheOpening) {
    const uint32_t* defaults = ConstKeyGetDefaultBindings();
    uint32_t changed[KEYS];
    memcpy(changed, defaults, sizeof(changed));
    // The entry changes whatever its default is: a key bound to CONST_KEY_FIRST becomes unbound by
    // getting its own number 40, and otherwise it gets CONST_KEY_FIRST.
    changed[40] = changed[40] == CONST_KEY_FIRST ? 40 : CONST_KEY_FIRST;
    PrefSetKeys(KEYS, changed);
    Open();
    EXPECT_TRUE(FrameIsEnabled(Child(DLG_KEY_CODE_DEFAULTS)));
    CtlBtnClick(Child(DLG_KEY_CODE_DEFAULTS));
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_DEFAULTS)));
    EXPECT_TRUE(FrameIsEnabled(Child(DLG_KEY_CODE_UNDO))) << "the opening table differed from the defaults";
    CtlBtnClick(Child(DLG_KEY_CODE_UNDO));
    // Undo brings back the changed entry, not the default one, which tells the two buttons apart.
    EXPECT_EQ(PrefGetKeys()[40], changed[40]);
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_KEY_CODE_UNDO)));
}

}  // namespace

namespace {

// With the English texts the action list ends up in the order of the
// actions' names, whichever order their names arrive in.
class DlgKeyNamesTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefLoad();
    }
    void TearDown() override {
        PrefResetForTest();
        ParamResetForTest();
        CtlTest::TearDown();
    }
    TestDefaultArchive m_archive;
};

TEST_F(DlgKeyNamesTest, ActionsAreSortedByName) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    const FrameId parent = MakeParent({0, 0}, {800, 600});
    for (int open = 0; open < 2; ++open) {  // names decoded later, then at hand at once
        const FrameId page = FrameCreate(parent, 0, 3, DlgKeyProc, 0, nullptr);
        FrameSetRect(page, {0, 0}, {760, 560});
        // The time limit makes a decode that never finishes end in failed checks below instead of
        // a hanging test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline)
            TextPump(16);
        Pass();
        const FrameId list = CtlViewGetContentFrame(FrameGetChild(page, DLG_KEY_CODE_ACTIONS));
        std::vector<std::u16string> names;
        for (FrameId item = FrameGetRelative(list, FRAME_REL_FIRST_CHILD, 0); item;
             item = FrameGetRelative(list, FRAME_REL_NEXT_CHILD, item))
            names.push_back(CtlTextSelectableGetText(item));
        // CONST_KEY_TERM is one past the last action, so every action must have exactly one row.
        ASSERT_EQ(names.size(), size_t(CONST_KEY_TERM - CONST_KEY_FIRST));
        EXPECT_FALSE(names.front().empty());
        for (size_t i = 1; i < names.size(); ++i) {
            // Comparing neighbours is enough for the whole list: sorting puts equal names side by
            // side, so the check below also finds duplicates that started far apart.
            EXPECT_LE(CtlTextSelectableCompareText(names[i - 1].c_str(), names[i].c_str()), 0) << open << " " << i;
            EXPECT_NE(names[i - 1], names[i]) << "two actions share a name, at " << i;
        }
        // The page is destroyed so that the second round can create it afresh under the same child
        // code, this time with the names already decoded.
        FrameDestroy(page);
    }
    FrameDestroy(parent);
}

}  // namespace
