// The chat window's tables and line rules (see GmChatTables.h).
#include "Game/Ui/Game/Chat/GmChatTables.h"

#include "Base/Rtl/Str.h"
#include "Game/Chat/ChatLog.h"
#include "Net/GameLib/ChatText.h"

namespace {

// Holds the chat window's constant tables and the lookups and text rules that read them. Nothing
// here changes after start, so the functions keep no state and can be called in any order. A typed
// text passes through GmChatComposeLine, which adds the channel, and GmChatLineHasText then judges
// the result; a slash text is taken apart by GmChatSplitCommand, whose word goes to one of the two
// command lookups. Tab rows stand in display order, not code order (code 2 is the second row, code
// 1 the fifth), so they are searched by code, never indexed with it.
constexpr GmChatTab kTabs[CHAT_TABS] = {
    {0, 722, 722, CHAT_TAB_OFF_OBSERVING, 3, u'!', 0xFFFFFFFF},
    {2, 723, 723, CHAT_TAB_NEEDS_GUILD, 9, u'@', 0xFF00FF60},
    {3, 725, 724, 0, 11, u'#', 0xFF80C0FF},
    {4, 726, 726, CHAT_TAB_OFF_OBSERVING, 12, u'$', 0xFFFFC0C4},
    {1, 16194, 16194, CHAT_TAB_NEEDS_GUILD, 0, u'%', 0xFFFFC060},
    {5, 727, 727, 0, 14, u'"', 0xFFE0E0E0},
};

// Comm types 3, 9, 11, 12 and 0 also belong to tabs; type 6 has a box but no tab, and the whisper
// tab's 14 has no box.
constexpr GmChatFilter kFilters[CHAT_FILTERS] = {
    {3, 718, 718}, {9, 717, 717}, {11, 720, 719}, {12, 721, 721}, {0, 27504, 27504}, {6, 716, 716},
};

// By tab code: '1', '5', '2', '3', '4' and the apostrophe key.
constexpr uint32_t kHotkeys[CHAT_TABS] = {49, 53, 50, 51, 52, 3};

struct Colors {
    uint32_t text;
    uint32_t name;
};
// Indexed by comm type, so the order of the rows matters: row 9 holds the colours of type 9.
constexpr Colors kColors[COMM_TYPES] = {
    {0xFFE0E0E0, 0xFFFFC060}, {0xFFE0E0E0, 0xFF60A0FF}, {0xFFC0D0FF, 0xFFC0D0FF}, {0xFFFFFFFF, 0xFFFFFF80},
    {0xFFB0B0B0, 0xFFCCCCCC}, {0xFF50FFDF, 0xFF50FFDF}, {0xFFFFFFFF, 0xFFFFFFFF}, {0xFFCCCCCC, 0xFFCCCCCC},
    {0xFF50FFDF, 0xFFCCCCCC}, {0xFFE0E0E0, 0xFF00FF60}, {0xFF80FF80, 0xFF80FF80}, {0xFFE0E0E0, 0xFF80C0FF},
    {0xFFFFC4C0, 0xFFFFC0C4}, {0xFFFF9020, 0xFFFF9020}, {0xFFE0E0E0, 0xFF80C0FF},
};
constexpr uint32_t kOtherColor = 0xFFCCCCCC;

struct Word {
    const char16_t* word;
    uint32_t id;
};
// The dot is part of the word, because GmChatSplitCommand takes off only the slash: "/.examine" is
// looked up as ".examine".
constexpr Word kGmWords[] = {{u".chatDump", GM_CHAT_GM_CHAT_DUMP},
                             {u".examine", GM_CHAT_GM_EXAMINE},
                             {u".toggleexamine", GM_CHAT_GM_TOGGLE_EXAMINE}};
constexpr Word kWords[] = {
    {u"wiki", GM_CHAT_CMD_WIKI},  {u"report", GM_CHAT_CMD_REPORT}, {u"help", GM_CHAT_CMD_HELP},
    {u"도움", GM_CHAT_CMD_HELP},   {u"도움줘", GM_CHAT_CMD_HELP},     {u"aide", GM_CHAT_CMD_HELP},
    {u"hilfe", GM_CHAT_CMD_HELP}, {u"aiuto", GM_CHAT_CMD_HELP},    {u"ayuda", GM_CHAT_CMD_HELP},
    {u"幫助", GM_CHAT_CMD_HELP},   {u"帮助", GM_CHAT_CMD_HELP},      {u"ヘルプ", GM_CHAT_CMD_HELP},
    {u"pomoc", GM_CHAT_CMD_HELP},
};

// Compares without regard to case and returns the first match. Ids of the two tables overlap (1 is
// both examine and report), so a caller must remember which table it asked. GM_CHAT_CMD_WIKI is 0,
// so compare the result with GM_CHAT_COMMAND_NONE instead of testing it as a truth value.
template <size_t N>
uint32_t Find(const Word (&table)[N], const char16_t word[]) {
    if (!word || !word[0])
        return GM_CHAT_COMMAND_NONE;
    for (const Word& entry : table)
        if (StrCmpI(entry.word, word) == 0)
            return entry.id;
    return GM_CHAT_COMMAND_NONE;
}

bool IsBlank(char16_t ch) {
    // Space and the control characters 9 to 13; other Unicode spaces count as text.
    return ch == 32 || (ch >= 9 && ch <= 13);
}

}  // namespace

const GmChatTab* GmChatGetTabs() {
    return kTabs;
}

const GmChatTab* GmChatFindTab(uint32_t code) {
    for (const GmChatTab& tab : kTabs)
        if (tab.code == code)
            return &tab;
    return nullptr;
}

uint32_t GmChatTabCommType(uint32_t code) {
    const GmChatTab* tab = GmChatFindTab(code);
    return tab ? tab->commType : COMM_TYPES;
}

const GmChatFilter* GmChatGetFilters() {
    return kFilters;
}

uint32_t GmChatTabHotkey(uint32_t tab) {
    // No hotkey is 117, so GmChatTabOfKey turns it back into CHAT_TABS.
    return tab < CHAT_TABS ? kHotkeys[tab] : 117;
}

uint32_t GmChatTabOfKey(uint32_t key) {
    for (uint32_t tab = 0; tab < CHAT_TABS; ++tab)
        if (kHotkeys[tab] == key)
            return tab;
    return CHAT_TABS;
}

void GmChatGetTextColor(uint32_t commType, uint32_t* color) {
    *color = commType < COMM_TYPES ? kColors[commType].text : kOtherColor;
}

void GmChatGetNameColor(uint32_t commType, uint32_t* color) {
    *color = commType < COMM_TYPES ? kColors[commType].name : kOtherColor;
}

void GmChatGetLogInset(uint32_t language, float* inset) {
    *inset = (language == 1 || language == 6 || language == 7 || language == 8) ? 6.0f : 2.0f;
}

uint32_t GmChatFindGmCommand(const char16_t word[]) {
    return Find(kGmWords, word);
}

uint32_t GmChatFindCommand(const char16_t word[]) {
    return Find(kWords, word);
}

// The two outputs are written only on success, so after false they keep what they held.
bool GmChatSplitCommand(const char16_t raw[], std::u16string* word, std::u16string* argument) {
    if (!raw || raw[0] != u'/')
        return false;
    const char16_t* cursor = raw + 1;
    char16_t token[CHAT_CHECK_CHARS + 1] = {};
    if (!StrTokenize(&cursor, token, CHAT_CHECK_CHARS + 1, u" \"") || !token[0])
        return false;
    // Only blanks before the argument are dropped; the rest is kept as typed, including inner and
    // trailing blanks.
    while (*cursor && IsBlank(*cursor))
        ++cursor;
    *word = token;
    *argument = cursor;
    return true;
}

bool GmChatHasDesignator(char16_t first) {
    // The six tab designators of kTabs plus the slash; a new designator there needs a case here.
    switch (first) {
    case u'!':
    case u'"':
    case u'#':
    case u'$':
    case u'%':
    case u'/':
    case u'@':
        return true;
    default:
        return false;
    }
}

std::u16string GmChatComposeLine(uint32_t tab, const std::u16string& raw, const std::u16string& whisperName) {
    // Tested before the tab is looked at, so "/wiki" on the whisper tab stays a command and is not
    // sent to the named player.
    if (!raw.empty() && GmChatHasDesignator(raw[0]))
        return raw;
    const GmChatTab* row = GmChatFindTab(tab);
    if (!row)
        return raw;
    std::u16string line(1, row->designator);
    if (tab == CHAT_TAB_WHISPER) {
        line += whisperName;
        line += u',';
    }
    return line + raw;
}

bool GmChatLineHasText(const std::u16string& line) {
    if (line.empty())
        return false;
    // Starts at 1 to skip the designator or slash. On a whisper line the name counts as text.
    for (size_t i = 1; i < line.size(); ++i)
        if (!IsBlank(line[i]))
            return true;
    return false;
}

std::vector<uint32_t> GmChatCheckStyles(const std::u16string& raw, const std::u16string& checked) {
    std::vector<uint32_t> styles(raw.size(), 0);
    bool differs = false;
    for (size_t i = 0; i < raw.size(); ++i) {
        // The length test comes first so that checked is never read past its end. Positions follow
        // the raw text; extra characters in a longer checked text are ignored.
        if (i >= checked.size() || checked[i] != raw[i]) {
            styles[i] = 1;
            differs = true;
        }
    }
    if (!differs)
        styles.clear();
    return styles;
}

uint32_t GmChatWarningText(uint32_t lineFlags) {
    // An unknown block outranks the territory: with both flags set the answer is 715.
    if (lineFlags & CHAT_FAIL_UNKNOWN_BLOCK)
        return 715;
    if (lineFlags & CHAT_FAIL_TERRITORY)
        return 714;
    return CHAT_TEXT_NO_TEXT;
}

uint32_t GmChatMessageMaxChars(uint32_t tab, uint32_t whisperNameLength) {
    if (tab != CHAT_TAB_WHISPER)
        return CHAT_MESSAGE_CHARS + 1;
    // The quote, name and comma share the line with the text. A name of 20 gives 100, that is 99
    // characters and the terminator, and 1 + 20 + 1 + 99 = 121 fits the check's 122. The
    // comparison keeps the unsigned subtraction from wrapping; a name of 120 or more leaves room
    // for the terminator alone.
    return whisperNameLength < CHAT_MESSAGE_CHARS ? CHAT_MESSAGE_CHARS - whisperNameLength : 1;
}
