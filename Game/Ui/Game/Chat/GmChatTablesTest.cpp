// The chat line's rules without frames: composing, when a line is worth
// sending, command words, the check's style codes and the edit's maximum.
#include "Game/Ui/Game/Chat/GmChatTables.h"

#include "Net/GameLib/ChatText.h"

#include <gtest/gtest.h>

namespace {

// Checks the chat line's rules by calling them directly with literal texts, tab codes and lengths
// and comparing the results with fixed values. Expected numbers are written out rather than read
// from the tables, so an edited colour, comm type or text id can fail here. One case goes through
// the real network check, to show that an ordinary text raises no warning. The tests share no
// state and can run in any order.
TEST(GmChatTablesTest, ALineIsComposedFromTheTabTheNameAndTheText) {
    struct Case {
        uint32_t tab;
        const char16_t* raw;
        const char16_t* name;
        const char16_t* line;
    };
    // The last row shows that an empty text still yields the bare designator; refusing to send it
    // is the job of GmChatLineHasText.
    const Case kCases[] = {
        {0, u"hello", u"", u"!hello"},
        {2, u"#as typed", u"", u"#as typed"},  // names its own channel
        {2, u"to the guild", u"", u"@to the guild"},
        {1, u"friends", u"", u"%friends"},
        {5, u"see you", u"Orla Fenwick", u"\"Orla Fenwick,see you"},
        {5, u"/wiki", u"Orla", u"/wiki"},
        {4, u"$selling", u"", u"$selling"},
        {3, u"", u"", u"#"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GmChatComposeLine(c.tab, c.raw, c.name), std::u16string(c.line)) << int(c.tab);
}

TEST(GmChatTablesTest, BlanksADesignatorAloneOrASlashAreNotWorthSending) {
    struct Case {
        const char16_t* line;
        bool send;
    };
    // The last row passes although no message follows the comma, because the name itself counts as
    // text.
    const Case kCases[] = {
        {u"", false},      {u"!", false},      {u"!   \t", false}, {u"/", false},
        {u"\"", false},    {u"! a", true},     {u"/wiki", true},    {u"\"Orla,", true},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GmChatLineHasText(c.line), c.send);
}

TEST(GmChatTablesTest, CommandWordsAreSplitAndFoundWithoutRegardToCase) {
    std::u16string word, argument;
    ASSERT_TRUE(GmChatSplitCommand(u"/WiKi   moss caves", &word, &argument));
    // The split keeps the typed capitals; only the lookup ignores case.
    EXPECT_EQ(word, u"WiKi");
    EXPECT_EQ(argument, u"moss caves");
    EXPECT_EQ(GmChatFindCommand(word.c_str()), GM_CHAT_CMD_WIKI);
    // The double quotes group the word and are not part of it.
    ASSERT_TRUE(GmChatSplitCommand(u"/\"report\"", &word, &argument));
    EXPECT_EQ(GmChatFindCommand(word.c_str()), GM_CHAT_CMD_REPORT);
    EXPECT_TRUE(argument.empty());
    EXPECT_EQ(GmChatFindCommand(u"HILFE"), GM_CHAT_CMD_HELP);
    EXPECT_EQ(GmChatFindCommand(u"ヘルプ"), GM_CHAT_CMD_HELP);
    EXPECT_EQ(GmChatFindCommand(u"dance"), GM_CHAT_COMMAND_NONE);
    EXPECT_EQ(GmChatFindGmCommand(u".CHATDUMP"), GM_CHAT_GM_CHAT_DUMP);
    // A player's word is not found in the game master's table.
    EXPECT_EQ(GmChatFindGmCommand(u"wiki"), GM_CHAT_COMMAND_NONE);
    EXPECT_FALSE(GmChatSplitCommand(u"/", &word, &argument));
    // Blanks alone after the slash hold no word, so this fails like the bare slash.
    EXPECT_FALSE(GmChatSplitCommand(u"/   ", &word, &argument));
    EXPECT_FALSE(GmChatSplitCommand(u"wiki", &word, &argument));
    // A word longer than the check's buffer is cut, never overrun.
    const std::u16string longWord = u"/" + std::u16string(400, u'w');
    ASSERT_TRUE(GmChatSplitCommand(longWord.c_str(), &word, &argument));
    EXPECT_LE(word.size(), size_t(CHAT_CHECK_CHARS));
}

TEST(GmChatTablesTest, StyleCodesMarkWhereTheCheckChangedTheText) {
    EXPECT_TRUE(GmChatCheckStyles(u"plain", u"plain").empty());
    // Only the replaced third character is marked.
    EXPECT_EQ(GmChatCheckStyles(u"ab\u0378d", u"ab#d"), (std::vector<uint32_t>{0, 0, 1, 0}));
    // The checked text ended after two characters, so the two positions beyond it count as
    // changed.
    EXPECT_EQ(GmChatCheckStyles(u"abcd", u"ab"), (std::vector<uint32_t>{0, 0, 1, 1}));
}

TEST(GmChatTablesTest, TheCheckOfTheNetworkRulesGivesTheWarning) {
    char16_t checked[CHAT_CHECK_CHARS] = {};
    unsigned flags = 0;
    ChatTextValidate(checked, u"fine words", CHAT_CHECK_CHARS, 0, true, &flags);
    EXPECT_EQ(GmChatWarningText(flags), CHAT_TEXT_NO_TEXT);
    // Both flags are set, and the unknown block wins.
    EXPECT_EQ(GmChatWarningText(CHAT_FAIL_UNKNOWN_BLOCK | CHAT_FAIL_TERRITORY), 715u);
    EXPECT_EQ(GmChatWarningText(CHAT_FAIL_TERRITORY), 714u);
    // A cut text is a failure flag without a warning of its own.
    EXPECT_EQ(GmChatWarningText(CHAT_FAIL_CUT), CHAT_TEXT_NO_TEXT);
}

TEST(GmChatTablesTest, TheWhisperNameTakesRoomFromTheMessage) {
    // Off the whisper tab the name length of 12 is ignored: 120 characters and the terminator.
    EXPECT_EQ(GmChatMessageMaxChars(0, 12), 121u);
    EXPECT_EQ(GmChatMessageMaxChars(CHAT_TAB_WHISPER, 0), 120u);
    EXPECT_EQ(GmChatMessageMaxChars(CHAT_TAB_WHISPER, 20), 100u);
    // The longest line a tab can compose stays within what the check holds.
    for (uint32_t name = 0; name <= 20; ++name) {
        // Takes the terminator off, leaving the characters that can be typed.
        const uint32_t text = GmChatMessageMaxChars(CHAT_TAB_WHISPER, name) - 1;
        // Quote, name, comma and text. The sum is 121 for each length tried: with a name of 0 it
        // is 1 + 0 + 1 + 119, with 20 it is 1 + 20 + 1 + 99.
        EXPECT_LE(1 + name + 1 + text, CHAT_CHECK_CHARS);
    }
}

TEST(GmChatTablesTest, TabsHotkeysAndColoursFollowTheirTables) {
    for (uint32_t tab = 0; tab < CHAT_TABS; ++tab) {
        // The round trip holds only while no two tabs share a hotkey.
        EXPECT_EQ(GmChatTabOfKey(GmChatTabHotkey(tab)), tab);
        ASSERT_NE(GmChatFindTab(tab), nullptr);
    }
    EXPECT_EQ(GmChatTabOfKey(65), CHAT_TABS);
    EXPECT_EQ(GmChatTabCommType(CHAT_TAB_WHISPER), 14u);
    EXPECT_EQ(GmChatTabCommType(9), 15u);
    uint32_t color = 0;
    // 9 is a comm type here, while two lines up it was an invalid tab code.
    GmChatGetNameColor(9, &color);
    EXPECT_EQ(color, 0xFF00FF60u);
    // Past the last comm type, so the fallback colour comes back.
    GmChatGetTextColor(40, &color);
    EXPECT_EQ(color, 0xFFCCCCCCu);
    float inset = 0;
    GmChatGetLogInset(8, &inset);
    EXPECT_EQ(inset, 6.0f);
    GmChatGetLogInset(0, &inset);
    EXPECT_EQ(inset, 2.0f);
}

}  // namespace
