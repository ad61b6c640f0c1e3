// The name creator: the name modes a territory offers, the rule lines of a
// mode in their order, the marks on the offending characters, the status
// line and the verdict the hosting window reads back.
#include "Game/Ui/UiNameCreator.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Net/GameLib/Name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The flags split by line: 0x08 is set only in 0x3B, the one row with check 4, and 0x04 only in
// 0x77 and 0x17, the rows with check 3. Check 2 comes last in each row, so the table order is not
// the numeric order of the checks. UiNameCreatorRuleLines writes at most UI_NAME_RULE_CHECKS
// entries, which sizes the array below.
TEST(UiNameCreatorRules, LinesStandInTableOrderAndAnswerForTheirFlags) {
    struct Case {
        uint32_t creatorType;
        uint32_t mode;
        std::vector<uint32_t> checks;
    };
    const Case kCases[] = {
        {UI_NAME_CREATOR_TYPE_CHARACTER, NAME_MODE_ENGLISH, {0, 1, 4, 2}},  // 0x3B
        {UI_NAME_CREATOR_TYPE_CHARACTER, NAME_MODE_CHS, {0, 1, 3, 5, 2}},   // 0x77
        {UI_NAME_CREATOR_TYPE_GUILD_NAME, NAME_MODE_KOR, {0, 1, 3, 2}},     // 0x17: 0x10 alone takes the 0x30 line
        {UI_NAME_CREATOR_TYPE_GUILD_TAG, NAME_MODE_KOR, {0, 1, 5, 2}},      // 0x73 whatever the mode
    };
    for (const Case& c : kCases) {
        UiNameRuleLine lines[UI_NAME_RULE_CHECKS];
        const uint32_t flags = UiNameCreatorGetRuleFlags(c.creatorType, c.mode);
        const uint32_t count = UiNameCreatorRuleLines(flags, lines);
        std::vector<uint32_t> checks;
        uint32_t covered = 0;
        for (uint32_t i = 0; i < count; ++i) {
            checks.push_back(lines[i].rulesCheck);
            covered |= lines[i].flags;
        }
        EXPECT_EQ(checks, c.checks) << c.creatorType << " " << c.mode;
        // Masked with flags because a line may answer for more than was asked. 0x17 holds 0x10
        // without 0x20, yet its last line covers both, so comparing covered with flags directly
        // would fail there.
        EXPECT_EQ(covered & flags, flags) << "every rule answered for";
    }
    // Both masks are pinned as numbers as well, since the loop above compares the lines only with
    // whatever flags the function returned.
    EXPECT_EQ(UiNameCreatorGetRuleFlags(UI_NAME_CREATOR_TYPE_CHARACTER, NAME_MODE_ENGLISH), 0x3Bu);
    EXPECT_EQ(UiNameCreatorGetRuleFlags(UI_NAME_CREATOR_TYPE_GUILD_TAG, NAME_MODE_ENGLISH), 0x73u);
}

// A passed text is the failed text plus one: check 0 is 1179 failed and 1180 passed. The number
// parameter is the length limit and exists for checks 0 and 1 only; the other checks give -1.
// Without a mode the text is 3 whether passed or not, again with no number.
TEST(UiNameCreatorRules, RuleTextsByCheckModeAndType) {
    struct Case {
        uint32_t check, mode, type;
        bool passed;
        uint32_t textId;
        int32_t param;
    };
    // The longest length depends on the type: 19 for characters, 31 for guild names, 4 for tags.
    // Check 2 picks its text by mode for characters and guild names, but tags use 1203 in both
    // modes listed here.
    const Case kCases[] = {
        {0, NAME_MODE_ENGLISH, 0, false, 1179, 19}, {0, NAME_MODE_ENGLISH, 1, true, 1180, 31},
        {1, NAME_MODE_CHS, 0, false, 1181, 4},      {1, NAME_MODE_KOR, 2, true, 1182, 2},
        {0, NAME_MODE_KOR, 2, false, 1179, 4},      {2, NAME_MODE_CHS, 0, false, 1193, -1},
        {2, NAME_MODE_ENGLISH, 1, true, 1198, -1},  {2, NAME_MODE_KOR, 0, false, 1201, -1},
        {2, NAME_MODE_ENGLISH, 2, false, 1203, -1}, {2, NAME_MODE_JPN, 2, true, 1204, -1},
        {3, NAME_MODE_CHS, 0, false, 18430, -1},    {3, NAME_MODE_CHT, 0, true, 1186, -1},
        {3, NAME_MODE_JPN, 1, false, 1187, -1},     {3, NAME_MODE_KOR, 0, true, 1190, -1},
        {4, NAME_MODE_ENGLISH, 0, false, 1191, -1}, {5, NAME_MODE_CHS, 2, true, 1206, -1},
        {4, UI_NAME_RULE_MODE_NONE, 0, true, 3, -1}, {0, UI_NAME_RULE_MODE_NONE, 0, false, 3, -1},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(UiNameRuleTextId(c.check, c.mode, c.type, c.passed), c.textId) << c.check << " " << c.mode;
        EXPECT_EQ(UiNameRuleTextParam(c.check, c.mode, c.type), c.param) << c.check << " " << c.mode;
    }
}

// The English character flags 0x3B bring no check 3 line, so asking for its text is a caller error
// that ends the process. The second argument is a pattern that must turn up in the error output,
// so changing the wording of that assertion breaks this test.
TEST(UiNameCreatorRulesDeathTest, NativeCharacterRuleHasNoEnglishText) {
    EXPECT_DEATH(UiNameRuleTextId(3, NAME_MODE_ENGLISH, 0, false), "m_nameMode");
}

// The territory source is a plain function pointer without a context argument, so the value it
// returns has to live outside the fixture.
int32_t s_territory = 0;
int32_t Territory() {
    return s_territory;
}

// Keeps the character styles the edit is given.
std::vector<uint32_t>* s_styles = nullptr;
// Subclassed onto the edit by Open. It copies the record's styles, replacing the previous set, and
// then hands every message on to the base procedure so that the edit still behaves as usual.
int32_t StyleSpyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == CTL_EDIT_MSG_SET_CHAR_STYLES && s_styles && data) {
        const auto* rec = static_cast<const CtlEditCharStylesRec*>(data);
        s_styles->assign(rec->styles, rec->styles + rec->count);
    }
    return FrameCallBase(hdr, data, out);
}

class UiNameCreatorTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Must be in place before a creator is opened; otherwise the territory would come from the
        // network client.
        UiNameCreatorSetTerritorySource(Territory);
        s_styles = &m_styles;
        m_parent = MakeParent({0, 0}, {800, 600}, true);
    }
    void TearDown() override {
        // Cleared before the base tear-down, so that a style message sent while frames go away is
        // not recorded.
        s_styles = nullptr;
        UiNameCreatorSetTerritorySource(nullptr);
        CtlTest::TearDown();
    }
    // Opens a creator as child 5 of the parent, the code that Changes filters on. The territory is
    // set first because the creator picks its modes from it.
    FrameId Open(int32_t territory, uint32_t creatorType = UI_NAME_CREATOR_TYPE_CHARACTER) {
        s_territory = territory;
        const FrameId creator = Make(m_parent, UiNameCreatorProc, 0x300, 5, {100, 100}, {400, 400}, creatorType);
        // The spy goes on after creation, so m_styles holds only what the edit is given from here
        // on.
        FrameSubclass(Edit(creator), StyleSpyProc, 0);
        TakeNotices();
        return creator;
    }
    static FrameId Edit(FrameId creator) { return FrameGetChild(creator, UI_NAME_CREATOR_CODE_EDIT); }
    static FrameId Modes(FrameId creator) { return FrameGetChild(creator, UI_NAME_CREATOR_CODE_MODES); }
    // Sends one key message per unit straight to the edit, so no focus is needed. Repeated calls
    // extend the name: "ab" and then "cde" gives five characters.
    void Type(FrameId creator, const std::u16string& chars) {
        for (char16_t ch : chars) {
            FrameKeyRec rec = {ch, 0, 0};
            FrameSendSys(Edit(creator), FRAME_MSG_KEY, &rec, nullptr);
        }
    }
    // The index is a position in the list, not a name mode: in territory 1, index 0 is Korean and
    // index 1 English. The notification is raised by hand after the selection, so the creator
    // hears of the choice as it would from a player.
    void ChooseMode(FrameId creator, uint32_t index) {
        CtlDropListSelect(Modes(creator), index);
        FrameNotify(Modes(creator), CTL_DROPLIST_NOTIFY_SELECT, index, nullptr);
    }
    // The rule checks of the shown lines, in child order.
    static std::vector<uint32_t> ShownRules(FrameId creator) {
        std::vector<uint32_t> checks;
        for (FrameId child = FrameGetRelative(creator, FRAME_REL_FIRST_CHILD, 0); child;
             child = FrameGetRelative(creator, FRAME_REL_NEXT_CHILD, child)) {
            const uint32_t code = FrameGetChildCode(child);
            // Rule lines have codes 5 to 10, and UI_NAME_CREATOR_CODE_RULE_TERM (11) is exclusive.
            // Code 9 gives check 4. Hidden lines are left out because the creator keeps those of
            // modes chosen earlier.
            if (code >= UI_NAME_CREATOR_CODE_RULE_FIRST && code < UI_NAME_CREATOR_CODE_RULE_TERM && FrameIsShown(child))
                checks.push_back(code - UI_NAME_CREATOR_CODE_RULE_FIRST);
        }
        return checks;
    }
    // Gives UI_NAME_RULE_IMAGE_PASSED (1) or UI_NAME_RULE_IMAGE_FAILED (3). The check must have a
    // line in this creator.
    static int32_t RuleImage(FrameId creator, uint32_t check) {
        const FrameId line = FrameGetChild(creator, UI_NAME_CREATOR_CODE_RULE_FIRST + check);
        return CtlImageListGetIndex(FrameGetChild(line, UI_NAME_RULE_CODE_IMAGE));
    }
    static std::u16string RuleText(FrameId creator, uint32_t check) {
        const FrameId line = FrameGetChild(creator, UI_NAME_CREATOR_CODE_RULE_FIRST + check);
        return CtlTextGetCodedText(FrameGetChild(line, UI_NAME_RULE_CODE_TEXT));
    }
    static std::u16string Status(FrameId creator) {
        return CtlTextMlGetCodedText(FrameGetChild(creator, UI_NAME_CREATOR_CODE_STATUS)).c_str();
    }
    // Counts the change notifications since the last call and empties the notices, so a second
    // call in a row gives 0.
    unsigned Changes() {
        unsigned n = 0;
        for (const CtlNotice& notice : m_notices)
            n += notice.code == 5 && notice.notifyId == UI_NAME_CREATOR_NOTIFY_CHANGED;
        m_notices.clear();
        return n;
    }

    TestDefaultArchive m_archive;
    // One entry per character of the name as last checked: 1 where it is marked, 0 elsewhere.
    std::vector<uint32_t> m_styles;
    FrameId m_parent = 0;
};

TEST_F(UiNameCreatorTest, OneModeShowsNoListAndNoLabel) {
    const FrameId creator = Open(0);
    EXPECT_EQ(CtlDropListGetCount(Modes(creator)), 1u);
    EXPECT_EQ(CtlDropListGetItemData(Modes(creator), 0), uint32_t(NAME_MODE_ENGLISH));
    EXPECT_FALSE(FrameIsShown(Modes(creator)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(creator, UI_NAME_CREATOR_CODE_LABEL)));
    EXPECT_EQ(ShownRules(creator), (std::vector<uint32_t>{0, 1, 4, 2}));
    // English has a note; every rule line shows its mode's text.
    const FrameId note = FrameGetChild(creator, UI_NAME_CREATOR_CODE_NOTE);
    EXPECT_TRUE(FrameIsShown(note));
    // 1176 is UI_NAME_CREATOR_TEXT_NOTE_FIRST (1175) plus the mode minus one, which puts English
    // at mode 2.
    EXPECT_EQ(CtlTextGetCodedText(note), std::u16string(TextEncodeId(1176)));
    // An empty name is not too long, but has no two words.
    EXPECT_EQ(RuleText(creator, 0), std::u16string(TextEncode(1180, {TextParam::Num(TEXT_PARAM_NUM1, 19)})));
    EXPECT_EQ(RuleText(creator, 4), std::u16string(TextEncodeId(1191)));
}

TEST_F(UiNameCreatorTest, AnEmptyNameFailsTheShortestLengthAndMarksNothing) {
    const FrameId creator = Open(0);
    EXPECT_FALSE(UiNameCreatorIsNameValid(creator));
    EXPECT_TRUE(m_styles.empty());
    EXPECT_EQ(RuleImage(creator, 1), UI_NAME_RULE_IMAGE_FAILED);
    EXPECT_EQ(RuleImage(creator, 0), UI_NAME_RULE_IMAGE_PASSED);
    EXPECT_EQ(RuleText(creator, 1), std::u16string(TextEncode(1181, {TextParam::Num(TEXT_PARAM_NUM1, 3)})));
    // The status counts down from the longest length, so an empty name leaves all 19.
    EXPECT_EQ(Status(creator), std::u16string(TextEncode(UI_NAME_CREATOR_TEXT_VACANT, {TextParam::Num(TEXT_PARAM_NUM1, 19)})));
}

TEST_F(UiNameCreatorTest, AGoodNamePassesEveryRuleAndIsReadBack) {
    const FrameId creator = Open(0);
    Type(creator, u"mira vale");
    EXPECT_EQ(Changes(), 9u) << "one notification a character";
    EXPECT_TRUE(UiNameCreatorIsNameValid(creator));
    EXPECT_EQ(m_styles, std::vector<uint32_t>(9, 0));
    for (uint32_t check : {0u, 1u, 4u, 2u})
        EXPECT_EQ(RuleImage(creator, check), UI_NAME_RULE_IMAGE_PASSED) << check;
    EXPECT_EQ(RuleText(creator, 4), std::u16string(TextEncodeId(1192)));
    // 19 allowed minus the 9 typed leaves 10.
    EXPECT_EQ(Status(creator), std::u16string(TextEncode(UI_NAME_CREATOR_TEXT_VACANT, {TextParam::Num(TEXT_PARAM_NUM1, 10)})));
    char16_t name[8];
    UiNameCreatorGetName(creator, name, 8);
    // Room for 8 units means 7 characters and the terminator. The name was typed in lower case and
    // is read back capitalised.
    EXPECT_EQ(std::u16string(name), u"Mira Va") << "capitalised words, cut to the room";
    // The length is that of the whole name, not of the copy cut above.
    EXPECT_EQ(UiNameCreatorGetNameLength(creator), 9u);
    // A digit breaks a rule and is marked.
    Type(creator, u"1");
    EXPECT_FALSE(UiNameCreatorIsNameValid(creator));
    // Ten characters are still within 19, so only the character rule changes and the length rule
    // stays passed.
    EXPECT_EQ(RuleImage(creator, 2), UI_NAME_RULE_IMAGE_FAILED);
    EXPECT_EQ(RuleImage(creator, 0), UI_NAME_RULE_IMAGE_PASSED);
    ASSERT_EQ(m_styles.size(), 10u);
    EXPECT_EQ(m_styles[9], 1u);
    EXPECT_EQ(m_styles[8], 0u);
}

TEST_F(UiNameCreatorTest, ANameLongerThanTheCheckMarksEveryCharacterPastIt) {
    const FrameId creator = Open(0, UI_NAME_CREATOR_TYPE_GUILD_NAME);  // up to 31
    const std::u16string name = u"abcdefghijklmno pqrstuvwxyzabcdefghijklmn";  // 41 units
    Type(creator, name);
    // Stops the test here on a mismatch, because the loop indexes m_styles. All 41 units arrive:
    // the edit does not cut the name at the limit of 31.
    ASSERT_EQ(m_styles.size(), name.size());
    for (size_t i = 0; i < name.size(); ++i)
        EXPECT_EQ(m_styles[i], i < 31 ? 0u : 1u) << i;
    EXPECT_FALSE(UiNameCreatorIsNameValid(creator));
    EXPECT_EQ(RuleImage(creator, 0), UI_NAME_RULE_IMAGE_FAILED);
    // Past the limit the status changes to the bad length text instead of a count of characters
    // left.
    EXPECT_EQ(Status(creator), std::u16string(TextEncodeId(UI_NAME_CREATOR_TEXT_BAD_LENGTH)));
}

TEST_F(UiNameCreatorTest, SwitchingModesReusesLinesAndHidesTheOthers) {
    const FrameId creator = Open(1);  // Korean, then English
    // The second entry has to exist, since ChooseMode selects index 1 below.
    ASSERT_EQ(CtlDropListGetCount(Modes(creator)), 2u);
    EXPECT_TRUE(FrameIsShown(Modes(creator)));
    EXPECT_TRUE(FrameIsShown(FrameGetChild(creator, UI_NAME_CREATOR_CODE_LABEL)));
    EXPECT_EQ(ShownRules(creator), (std::vector<uint32_t>{0, 1, 3, 2}));
    // The frame ids are kept to show that a mode switch finds the same lines again rather than
    // making new ones.
    const FrameId longest = FrameGetChild(creator, UI_NAME_CREATOR_CODE_RULE_FIRST + 0);
    const FrameId native = FrameGetChild(creator, UI_NAME_CREATOR_CODE_RULE_FIRST + 3);
    EXPECT_EQ(RuleText(creator, 3), std::u16string(TextEncodeId(1189)));

    ChooseMode(creator, 1);
    EXPECT_EQ(Changes(), 1u);
    EXPECT_EQ(ShownRules(creator), (std::vector<uint32_t>{0, 1, 4, 2}));
    EXPECT_EQ(FrameGetChild(creator, UI_NAME_CREATOR_CODE_RULE_FIRST + 0), longest) << "not created again";
    EXPECT_EQ(FrameGetChild(creator, UI_NAME_CREATOR_CODE_RULE_FIRST + 3), native);
    EXPECT_FALSE(FrameIsShown(native));
    // The reused line must take the new mode's text and number, not keep the Korean ones.
    EXPECT_EQ(RuleText(creator, 0), std::u16string(TextEncode(1180, {TextParam::Num(TEXT_PARAM_NUM1, 19)})));

    ChooseMode(creator, 0);
    EXPECT_EQ(ShownRules(creator), (std::vector<uint32_t>{0, 1, 3, 2}));
    EXPECT_TRUE(FrameIsShown(native));
    EXPECT_EQ(FrameGetChild(creator, UI_NAME_CREATOR_CODE_RULE_FIRST + 0), longest);
    // The two-word line made for English stays as a hidden child after the switch back.
    EXPECT_FALSE(FrameIsShown(FrameGetChild(creator, UI_NAME_CREATOR_CODE_RULE_FIRST + 4)));
}

// Territory 1 offers two modes for a character, yet a tag there shows neither list nor note, as
// its rules do not depend on the mode. Territory 9 falls back to the single English mode: a note,
// but no list.
TEST_F(UiNameCreatorTest, NotesFollowTheModeAndNeverShowForTags) {
    struct Case {
        int32_t territory;
        uint32_t creatorType;
        bool noteShown;
        bool listShown;
    };
    const Case kCases[] = {
        {5, UI_NAME_CREATOR_TYPE_CHARACTER, false, true},  // simplified Chinese first: no note
        {3, UI_NAME_CREATOR_TYPE_CHARACTER, true, true},
        {2, UI_NAME_CREATOR_TYPE_GUILD_TAG, false, false},
        {1, UI_NAME_CREATOR_TYPE_GUILD_TAG, false, false},
        {9, UI_NAME_CREATOR_TYPE_GUILD_NAME, true, false},  // an unknown territory reads as 0
    };
    for (const Case& c : kCases) {
        const FrameId creator = Open(c.territory, c.creatorType);
        EXPECT_EQ(FrameIsShown(FrameGetChild(creator, UI_NAME_CREATOR_CODE_NOTE)), c.noteShown) << c.territory;
        EXPECT_EQ(FrameIsShown(Modes(creator)), c.listShown) << c.territory;
        // Each creator is made under the same parent with child code 5, so the old one goes before
        // the next is opened.
        FrameDestroy(creator);
    }
}

TEST_F(UiNameCreatorTest, TagsCheckTheirOwnRules) {
    const FrameId creator = Open(0, UI_NAME_CREATOR_TYPE_GUILD_TAG);
    EXPECT_EQ(ShownRules(creator), (std::vector<uint32_t>{0, 1, 5, 2}));
    // Two characters are the shortest tag, and no second word is asked for.
    Type(creator, u"ab");
    EXPECT_TRUE(UiNameCreatorIsNameValid(creator));
    EXPECT_EQ(RuleText(creator, 2), std::u16string(TextEncodeId(1204)));
    EXPECT_EQ(RuleText(creator, 0), std::u16string(TextEncode(1180, {TextParam::Num(TEXT_PARAM_NUM1, 4)})));
    Type(creator, u"cde");
    EXPECT_FALSE(UiNameCreatorIsNameValid(creator));
    // The limit is 4, so of the five characters only the last, index 4, is marked.
    EXPECT_EQ(m_styles, (std::vector<uint32_t>{0, 0, 0, 0, 1}));
}

TEST_F(UiNameCreatorTest, FocusGoesToTheEditAndCanBeGivenUp) {
    const FrameId creator = Open(0);
    // Focus is given to the creator itself, which has to pass it on to its edit.
    FrameSetFocus(creator);
    EXPECT_TRUE(FrameIsFocused(Edit(creator)));
    UiNameCreatorReleaseFocus(creator);
    EXPECT_FALSE(FrameIsFocused(Edit(creator)));
    FrameEnable(creator, false);
    EXPECT_FALSE(FrameIsEnabled(Edit(creator)));
    FrameEnable(creator, true);
    EXPECT_TRUE(FrameIsEnabled(Edit(creator)));
}

TEST_F(UiNameCreatorTest, LaysOutTopDownWithTheEditAtItsWidth) {
    const FrameId creator = Open(1);
    Type(creator, u"aa");
    // Runs the pending layout, so that the rectangles read below are current.
    Pass();
    const MathRect edit = FrameGetOuterRect(Edit(creator));
    const MathRect list = FrameGetOuterRect(Modes(creator));
    const MathRect status = FrameGetOuterRect(FrameGetChild(creator, UI_NAME_CREATOR_CODE_STATUS));
    EXPECT_FLOAT_EQ(edit.x1 - edit.x0, 250.0f);
    // Y grows upwards: a lower edge at or above another frame's upper edge means standing over it.
    // From the top the order is list, edit, status, rule lines.
    EXPECT_GE(list.y0, edit.y1);
    EXPECT_GE(edit.y0, status.y1);
    // Holds the lower edge of the frame above, beginning with the status. Each rule line must end
    // at or below it, so child order is also the order from top to bottom.
    float lastTop = status.y0;
    for (uint32_t check : ShownRules(creator)) {
        const MathRect line = FrameGetOuterRect(FrameGetChild(creator, UI_NAME_CREATOR_CODE_RULE_FIRST + check));
        EXPECT_LE(line.y1, lastTop) << check;
        lastTop = line.y0;
    }
}

}  // namespace
