// The general page's language lists (the text language, the audio
// language or "as the text"), and the root's menu class: the options,
// customize and menu keys and the two opening broadcasts, and the game
// menu's choices.
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Lang/Lang.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Dialog/DlgGameMenu.h"
#include "Game/Ui/Dialog/DlgOptPages.h"
#include "Game/Ui/Dialog/DlgOptions.h"
#include "Game/Ui/UiLanguage.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Read by the hook in SetUp. It lives at namespace scope because the hook is a plain function
// pointer and its lambda can capture nothing.
uint32_t s_uiState = UI_STATE_PREGAME_CHAR_SELECT;
// Collects one entry per leave message. It is shared by the tests, so it has to be cleared before
// use.
std::vector<uint32_t> s_leave;

// Records the second word of the message's data, which the tests compare with toSelection, and
// still passes the message to the base.
int32_t LeaveProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_GAME_LEAVE && data)
        s_leave.push_back(static_cast<const uint32_t*>(data)[1]);
    return FrameCallBase(hdr, data, out);
}

// Each test starts with fresh preferences and with text and audio both in language 0, so the
// expected values below can be given as plain numbers.
class DlgOptGeneralTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefLoad();
        // Static because its address is handed over and has to stay valid after SetUp returns;
        // TearDown takes it back by setting null.
        static const UiLanguageHooks hooks = {
            [] { return s_uiState; }, [] { return int32_t(0); }, [] { return int32_t(0); }, [] { return 0u; },
            [] { return false; },     nullptr,                    nullptr,
        };
        UiLanguageSetHooks(&hooks);
        UiLanguageReset();
        // Both uses start from the same language, so a later difference between them comes from
        // the test's own choices.
        UiLanguageApply(0, UI_LANGUAGE_USE_TEXT);
        UiLanguageApply(0, UI_LANGUAGE_USE_AUDIO);
        TextSetLanguage(6);  // the test texts' language
        m_parent = MakeParent({0, 0}, {600, 900});
    }
    void TearDown() override {
        // The page is a child of this frame and goes with it, while the language hooks are still
        // in place.
        FrameDestroy(m_parent);
        UiLanguageReset();
        UiLanguageSetHooks(nullptr);
        PrefResetForTest();
        ParamResetForTest();
        CtlTest::TearDown();
    }
    // Creates the page and runs a pass so that it has been laid out. Tests that need a certain
    // preference must set it before this call, because the page reads it on creation.
    FrameId Open() {
        m_page = FrameCreate(m_parent, 0, 1, DlgOptGeneralProc, 0, nullptr);
        FrameSetRect(m_page, {0, 0}, {560, 880});
        Pass();
        return m_page;
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    // The item of a list that carries a language.
    static uint32_t IndexOf(FrameId list, uint32_t language) {
        for (uint32_t i = 0; i < CtlDropListGetCount(list); ++i)
            if (CtlDropListGetItemData(list, i) == language)
                return i;
        return CTL_DROPLIST_INDEX_NULL;
    }
    // Acts as the player would: the item is selected, and then the list's notice is sent so that
    // the page reacts to it.
    void Choose(uint32_t code, uint32_t index) {
        CtlDropListSelect(Child(code), index);
        FrameNotify(Child(code), CTL_DROPLIST_NOTIFY_SELECT, index, nullptr);
    }

    // Fixture members are built before SetUp and outlive TearDown, so the archive and texts are
    // there for as long as the frames are.
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    FrameId m_parent = 0, m_page = 0;
};

TEST_F(DlgOptGeneralTest, ListsOfferTheAllowedLanguagesAndTheMatchItem) {
    Open();
    const FrameId text = Child(DLG_OPT_GENERAL_LANGUAGES_LIST), audio = Child(DLG_OPT_GENERAL_AUDIO_LIST);
    EXPECT_FALSE(FrameIsEnabled(text)) << "until every native name has arrived";
    EXPECT_EQ(IndexOf(text, UI_LANGUAGE_LIMITED), CTL_DROPLIST_INDEX_NULL);
    EXPECT_EQ(IndexOf(audio, UI_LANGUAGE_LIMITED), CTL_DROPLIST_INDEX_NULL);
    EXPECT_EQ(CtlDropListGetItemData(audio, 0), DLG_OPT_AUDIO_MATCH_TEXT);
    // Starts at 1, since item 0 is the match item and carries no real language.
    for (uint32_t i = 1; i < CtlDropListGetCount(audio); ++i)
        EXPECT_TRUE(UiLanguageIsValidForUse(CtlDropListGetItemData(audio, i), UI_LANGUAGE_USE_AUDIO));
    EXPECT_EQ(CtlDropListGetItemData(text, CtlDropListGetSelection(text)), 0u);
    // The expected position follows the preference's default instead of assuming one: item 0 if
    // the audio matches the text, otherwise the item for language 0.
    const uint32_t expectedAudio = PrefGetFlag(PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT) ? 0u : IndexOf(audio, 0);
    EXPECT_EQ(CtlDropListGetSelection(audio), expectedAudio);
}

TEST_F(DlgOptGeneralTest, TheLabelColumnIsTheWidestLabelAndFollowsALabelsChange) {
    Open();
    const uint32_t kLabels[] = {DLG_OPT_GENERAL_LANGUAGES_TEXT, DLG_OPT_GENERAL_AUDIO_TEXT, DLG_OPT_GENERAL_FILTER_TEXT,
                                DLG_OPT_GENERAL_CLOCK_TEXT,     DLG_OPT_GENERAL_FLOATER_TEXT, DLG_OPT_GENERAL_FOV_TEXT,
                                DLG_OPT_GENERAL_ROTATE_TEXT};
    // Measures the labels without limits, so the result is what their texts need and not the width
    // that the column gave them.
    auto widest = [&] {
        float width = 0;
        for (uint32_t code : kLabels)
            width = std::max(width, FrameMeasureUnconstrained(Child(code)).x);
        return width;
    };
    auto expectColumn = [&](float width, const char* when) {
        for (uint32_t code : kLabels) {
            const MathRect r = FrameGetOuterRect(Child(code));
            // The 10 is the room the page's label column adds: labels with a widest text of 120
            // must all be 130 wide.
            EXPECT_FLOAT_EQ(r.x1 - r.x0, width + 10) << when << ", label " << code;
        }
    };
    const float before = widest();
    expectColumn(before, "opened");

    // A label that grows widens the whole column at the next layout.
    CtlTextSetText(Child(DLG_OPT_GENERAL_CLOCK_TEXT), u"A label far longer than any of the others on the page");
    // The page answers a label's resize with a timer instead of a direct relayout, so two passes
    // are run before measuring again.
    Pass();
    Pass();
    const float after = widest();
    // The margin of 50 makes sure the column really grew; otherwise the check that follows would
    // prove nothing.
    EXPECT_GT(after, before + 50);
    expectColumn(after, "after the change");
}

// Walks through the match flag's changes in one go, so each step relies on the state left by the
// one before.
TEST_F(DlgOptGeneralTest, AudioFollowsTheTextUntilALanguageIsChosen) {
    PrefSetFlag(PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT, 1);
    Open();
    const FrameId audio = Child(DLG_OPT_GENERAL_AUDIO_LIST);
    ASSERT_EQ(CtlDropListGetSelection(audio), 0u);
    // Item 0 is already selected, so the page must return early and leave both the flag and the
    // audio language as they are.
    Choose(DLG_OPT_GENERAL_AUDIO_LIST, 0);
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT), 1u) << "choosing the match item again changes nothing";
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_AUDIO), 0);

    // The item for language 1, which differs from text language 0 and so shows that the audio has
    // moved on its own.
    const uint32_t german = IndexOf(audio, 1);
    ASSERT_NE(german, CTL_DROPLIST_INDEX_NULL);
    Choose(DLG_OPT_GENERAL_AUDIO_LIST, german);
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT), 0u);
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_AUDIO), 1);

    // The audio is at 1 and the text at 0, so the match item has to set the flag and also bring
    // the audio back to 0.
    Choose(DLG_OPT_GENERAL_AUDIO_LIST, 0);
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT), 1u);
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_AUDIO), UiLanguageGet(UI_LANGUAGE_USE_TEXT)) << "back to the text's";

    // A new text language takes the audio with it while they match.
    const uint32_t french = IndexOf(Child(DLG_OPT_GENERAL_LANGUAGES_LIST), 2);
    ASSERT_NE(french, CTL_DROPLIST_INDEX_NULL);
    // The flag is set again at this point, so one choice in the text list must move both uses from
    // 0 to 2.
    Choose(DLG_OPT_GENERAL_LANGUAGES_LIST, french);
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_TEXT), 2);
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_AUDIO), 2);
}

// The root's menu class turns the key actions and the broadcasts into
// windows, and the game menu's choices into leaving or quitting.
class UiRootMenuTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefLoad();
        s_leave.clear();
        // The last page shown is remembered outside the fixture and would otherwise carry over
        // from one test to the next.
        DlgOptionsResetLastPage();
        // A separate frame listens for the leave message, so the tests can see what the menu class
        // broadcasts without a game to leave.
        m_listener = FrameCreate(0, 0, 901, LeaveProc, 0, nullptr);
        FrameRegisterMsg(m_listener, UI_MSG_GAME_LEAVE);
        m_menu = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 900, UiRootMenuProc, 0, nullptr);
    }
    void TearDown() override {
        FrameDestroy(m_menu);
        FrameDestroy(m_listener);
        PrefResetForTest();
        ParamResetForTest();
        CtlTest::TearDown();
    }
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    FrameId m_menu = 0, m_listener = 0;
};

TEST_F(UiRootMenuTest, KeysAndBroadcastsOpenTheWindows) {
    // Without the game frame the UI state is "none": the options stay shut.
    Key(m_menu, CONST_KEY_OPTIONS);
    EXPECT_EQ(FrameGetChild(m_menu, UI_ROOT_CHILD_OPTIONS), 0u);
    FrameBroadcast(UI_MSG_OPEN_OPTIONS, nullptr, nullptr);
    EXPECT_EQ(FrameGetChild(m_menu, UI_ROOT_CHILD_OPTIONS), 0u);
    // The game menu opens in that state, by key and by broadcast.
    Key(m_menu, CONST_KEY_MENU);
    const FrameId menu = FrameGetChild(m_menu, UI_ROOT_CHILD_GAME_MENU);
    ASSERT_NE(menu, 0u);
    EXPECT_EQ(FrameGetChild(menu, DLG_GAME_MENU_CODE_SELECT), 0u) << "not in the game world";
    // Closed before the broadcast, so that the menu found afterwards can only have come from the
    // broadcast and not from the key.
    FrameDestroy(menu);
    FrameBroadcast(UI_MSG_OPEN_GAME_MENU, nullptr, nullptr);
    EXPECT_NE(FrameGetChild(m_menu, UI_ROOT_CHILD_GAME_MENU), 0u);
}

TEST_F(UiRootMenuTest, GameMenuChoices) {
    // For one button: whether it leaves the game, and the word expected in the leave message,
    // which is not checked when the button does not leave.
    struct Case {
        uint32_t button;
        bool leaves;
        uint32_t toSelection;
    };
    const Case kCases[] = {
        {DLG_GAME_MENU_CODE_RESUME, false, 0},
        {DLG_GAME_MENU_CODE_LOGOUT, true, 0},
    };
    for (const Case& c : kCases) {
        s_leave.clear();
        // The state is passed in directly, because without the game frame the key alone would not
        // open the options. Both windows are opened so that the case can show which of them the
        // choice closes.
        UiOptionsOnActionInState(m_menu, CONST_KEY_OPTIONS, UI_STATE_PREGAME_CHAR_SELECT);
        UiOptionsOnActionInState(m_menu, CONST_KEY_MENU, UI_STATE_PREGAME_CHAR_SELECT);
        const FrameId menu = FrameGetChild(m_menu, UI_ROOT_CHILD_GAME_MENU);
        ASSERT_NE(menu, 0u);
        CtlBtnClick(FrameGetChild(menu, c.button));
        EXPECT_EQ(FrameGetChild(m_menu, UI_ROOT_CHILD_GAME_MENU), 0u) << "every choice closes the menu";
        EXPECT_EQ(s_leave.size(), c.leaves ? 1u : 0u) << c.button;
        if (c.leaves) {
            EXPECT_EQ(s_leave[0], c.toSelection);
            EXPECT_EQ(FrameGetChild(m_menu, UI_ROOT_CHILD_OPTIONS), 0u) << "leaving closes the options";
            EXPECT_EQ(PrefGetValue(PREF_VALUE_LAST_LOGIN_METHOD), 0u);
        } else {
            EXPECT_NE(FrameGetChild(m_menu, UI_ROOT_CHILD_OPTIONS), 0u);
            // Resuming leaves the options open, so they are closed by hand to give the next case a
            // clean start.
            FrameDestroy(FrameGetChild(m_menu, UI_ROOT_CHILD_OPTIONS));
        }
    }
}

}  // namespace
