// The chat window (see GmChat.h).
#include "Game/Ui/Game/Chat/GmChat.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Url.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlEditAutoComplete.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Chat/ChatEdit.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Comm/CommCli.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlAutoComplete.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDistrict.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Game/Chat/GmChatLog.h"
#include "Game/Ui/Game/Chat/GmChatBtn.h"
#include "Game/Ui/Game/Chat/GmChatPage.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/UiApi.h"
#include "Net/GameLib/ChatText.h"

#include <string>
#include <vector>

namespace {

// Private to this file: ObjectOf sends it and GmChatProc answers with the object pointer kept in
// the frame's parameter.
constexpr uint32_t kMsgGetObject = 0x7EC40001;  // out: uintptr_t, the window's object
constexpr uint32_t kStylesState = CTL_TEXTBTN_STYLE_NOTIFY_ON_PRESS, kStylesMessage = 0x2020000, kStylesName = 0x492e000;
constexpr uint32_t kStylesFilterBox = 0x10000;
// Serves both as the name edit's character limit and as the size of the buffer in StartWhisper,
// where one place goes to the terminator.
constexpr uint32_t kNameMaxChars = CHAT_NAME_CHARS + 1;
constexpr uint32_t kTextHintName = 730, kTextHintWhisper = 729, kTextHintOutpost = 728;
constexpr uint32_t kHotkeyTabFlags = 0x20, kHotkeySlashFlags = 4;
constexpr uint32_t kAnyKeyFlags = 5;
constexpr uint32_t kKeyFlagShift = 4;
constexpr uint32_t kStateLabel = 845;
constexpr uint32_t kPrefFilterOff = 108;
constexpr uint32_t kUrlChars = 256;
// Broadcast messages the window registers for at the end of Create. Each has a case in GmChatProc;
// a new broadcast needs an entry in both places.
constexpr uint32_t kSubscribed[] = {UI_MSG_CHAT_NAME_SET, GUILD_MSG_JOINED, GUILD_MSG_LEFT, UI_MSG_PREF_FLAG_CHANGED,
                                    CHAT_MSG_APPEND_TEXT};

// One table for the whole file, used by the window, the filter row and the callout key check. An
// entry may be null, so each use tests the pointer first and falls back to false, 0 or doing
// nothing.
GmChatServices s_services = GmChatDefaultServices();

// The state behind one chat frame. GmChatProc creates it, stores its address in the frame's
// parameter and deletes it with the frame. Children are looked up by code at each use instead of
// being cached, which matters because RebuildTabs replaces the tab frame. Changes of state or tab
// go through SetState, which keeps the children, the stored preferences and m_state and m_tab in
// step.
class CChatWindow {
public:
    explicit CChatWindow(FrameId frame) : m_frameId(frame) {}

    FrameId m_frameId;
    // Set once SendLine has written the tab preference, so that write happens at most once in the
    // life of the window.
    bool m_tabStored = false;
    // GM_CHAT_UNSET until the first SetState. RebuildTabs also puts it back for a moment to get
    // past SetState's early return.
    int32_t m_state = GM_CHAT_UNSET;
    // CHAT_TABS is one past the last tab and means that no tab has been set yet.
    uint32_t m_tab = CHAT_TABS;
    // The class id FrameSubclass returned in Create. SetState uses it to exchange the state
    // procedure in place; while it is 0 no exchange takes place.
    uint32_t m_stateClass = 0;
    // The flags from the last check of the message line. Nonzero makes Enter do nothing and turns
    // the text white.
    uint32_t m_lineFlags = 0;
    // Starts true, so tabs that need a guild stay enabled until GUILD_MSG_LEFT arrives.
    bool m_hasGuild = true;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId Message() const { return Child(GM_CHAT_CHILD_MESSAGE); }
    FrameId Name() const { return Child(GM_CHAT_CHILD_NAME); }
    FrameId Tabs() const { return Child(GM_CHAT_CHILD_TABS); }

    void Create();
    void RebuildTabs();
    uint32_t ChooseTab(uint32_t tab) const;
    void SetState(int32_t state, uint32_t tab);
    void UpdateMaxChars();
    void CheckLine(uint32_t tab);
    bool SendLine();
    bool DoGmCommand(const std::u16string& raw);
    bool DoCommand(const std::u16string& raw);
    void SelectTab(uint32_t tab);
    void StartWhisper(const char16_t* name);
    void AppendText(const char16_t* text);
    void OnNotify(FrameNotifyRec& n);
    void OnMessageKey(uint32_t key);
    void OnNameKey(uint32_t key);
    void OnKeyInEdit(FrameId edit, const FrameKeyCodeRec& rec);
    void Focus();
    void FeedNames();
    // The state to use when something must be typed: a closed window opens as a single line, while
    // a line or full window keeps its state.
    int32_t OpenState() const { return m_state == GM_CHAT_CLOSED ? GM_CHAT_LINE : m_state; }
    bool PageUsable(uint32_t tab) const { return GmChatPageUsable(Tabs(), tab); }
};

bool Observing() {
    return s_services.isObserving && s_services.isObserving();
}

bool InOutpost() {
    return s_services.inOutpost && s_services.inOutpost();
}

// Reads as false while the preferences are not initialized, so callers need no check of their own.
bool PrefFlag(uint32_t flag) {
    return PrefIsInitialized() && PrefGetFlag(flag) != 0;
}

bool OutpostHint() {
    return InOutpost() && PrefFlag(GM_CHAT_PREF_OUTPOST_HINT);
}

std::u16string EditText(FrameId edit) {
    if (!edit)
        return {};
    const uint32_t length = CtlEditGetTextLength(edit);
    // The buffer has one place more than the text for the terminator, and the resize drops it
    // again: for "abc" it holds 4 characters and the result has 3.
    std::u16string text(length + 1, u'\0');
    CtlEditGetText(edit, text.data(), length + 1);
    text.resize(StrLen(text.c_str()));
    return text;
}

void SetEditText(FrameId edit, const char16_t* text) {
    if (edit)
        CtlEditSetText(edit, text ? text : u"");
}

void FocusEnd(FrameId edit) {
    if (!edit)
        return;
    FrameSetFocus(edit);
    const uint32_t length = CtlEditGetTextLength(edit);
    // An empty selection at the end puts the caret behind the last character, so typing continues
    // the text instead of replacing it.
    CtlEditSetSelection(edit, length, length);
}

// Gives null for an invalid frame or one without an object. The frame owns the object, so the
// pointer must not be kept after the frame is destroyed.
CChatWindow* ObjectOf(FrameId chat) {
    uintptr_t slot = 0;
    if (chat && FrameIsValid(chat))
        FrameSend(chat, kMsgGetObject, nullptr, &slot);
    return reinterpret_cast<CChatWindow*>(slot);
}

// The literal name inside a coded name of the name set (text 8 with the
// name as its first literal), null-separated into out.
void AppendNameOfCoded(const TextWord* coded, std::u16string* out) {
    // The literal follows this marker word. The search stops at the null that ends the coded
    // string, so a string without a literal adds nothing.
    const TextWord marker = TextWord(WORD_VALUE_BASE + TEXT_PARAM_LITERAL1);
    const TextWord* p = coded;
    while (*p && *p != marker)
        ++p;
    if (!*p)
        return;
    ++p;
    std::u16string name;
    // A word below STRING_CHAR_FIRST ends the literal, and CHAT_NAME_CHARS caps its length.
    while (*p >= STRING_CHAR_FIRST && name.size() < CHAT_NAME_CHARS)
        name += char16_t(*p++);
    // An empty name is skipped, since its lone null would put an empty entry into the
    // null-separated list.
    if (!name.empty()) {
        *out += name;
        *out += u'\0';
    }
}

// State procedures of the placeholder class.
int32_t StateProcLine(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_HIT_TEST_CLIENT:
    case FRAME_MSG_HIT_TEST:
        return 0;
    default:
        return FrameCallBase(hdr, data, out);
    }
}

// Adds nothing of its own. It exists so that the full state can displace StateProcLine, which
// answers both hit tests with 0, and hand them back to the base class.
int32_t StateProcFull(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// Window ---------------------------------------------------------------------------

void CChatWindow::Create() {
    // Builds the children first, then restores the typed text, and only then picks a state and
    // tab. The order matters: the choice of tab looks at the restored name, and SetState shows,
    // hides and messages the children.
    const FrameId chat = m_frameId;
    const FrameId state = FrameCreate(chat, kStylesState, GM_CHAT_CHILD_STATE, GmChatBtnProc, 0, u"BtnStateSwitch");
    FrameSend(state, CTL_TEXTBTN_MSG_SET_CODED_TEXT, const_cast<TextWord*>(TextEncodeId(kStateLabel)), nullptr);
    const FrameId message = FrameCreate(chat, kStylesMessage, GM_CHAT_CHILD_MESSAGE, UiCtlEditProc, 0, u"EditMessage");
    FrameSubclass(message, GmChatEditProc, 0);
    const FrameId name = FrameCreate(chat, kStylesName, GM_CHAT_CHILD_NAME, UiCtlAutoCompleteProc, 0, u"EditName");
    FrameSubclass(name, GmChatEditProc, 0);
    CtlEditSetMaxChars(name, kNameMaxChars);
    CtlEditSetPlaceholder(name, TextEncodeId(kTextHintName));
    FrameCreate(chat, 0, GM_CHAT_CHILD_FILTERS, GmChatFiltersProc, 0, u"Filters");
    const FrameId log = FrameCreate(chat, 0, GM_CHAT_CHILD_LOG, GmChatLogProc, 0, u"Log");
    FrameSetLayer(log, -1);
    FrameShow(log, false);
    const FrameId tabs = FrameCreate(chat, 0, GM_CHAT_CHILD_TABS, GmChatPageProc, 0, u"Tabs");
    FrameSetLayer(tabs, -1);
    FrameApplyForm(chat, u"GmChat");

    // What the player was typing before the heads-up display was rebuilt.
    std::u16string fragment;
    // The fragments were saved by OnNotify when the previous edits were destroyed. The return
    // value tells whether that edit had the keyboard, so focus comes back only to the edit that
    // had it.
    const uint32_t messageFocus = ChatEditGetMessageFragment(&fragment);
    if (!fragment.empty()) {
        SetEditText(message, fragment.c_str());
        if (messageFocus)
            FocusEnd(message);
    }
    fragment.clear();
    const uint32_t nameFocus = ChatEditGetWhisperFragment(&fragment);
    if (!fragment.empty()) {
        SetEditText(name, fragment.c_str());
        if (nameFocus)
            FocusEnd(name);
    } else if (const char16_t* last = ChatEditGetLastWhisperName(); last && last[0]) {
        SetEditText(name, last);
    }

    // m_state is still GM_CHAT_UNSET here, so this fills the tab frame without applying a state;
    // the SetState below does that.
    RebuildTabs();
    // Must come before the first SetState, which needs the class id to install the right
    // procedure.
    m_stateClass = FrameSubclass(chat, StateProcFull, 0);

    uint32_t stateValue = PrefIsInitialized() ? PrefGetValue(PREF_VALUE_CHAT_STATE) : 0;
    // A stored value at or past GM_CHAT_UNSET names no state and is read as closed.
    if (stateValue >= GM_CHAT_UNSET)
        stateValue = GM_CHAT_CLOSED;
    uint32_t tab = PrefIsInitialized() ? PrefGetValue(PREF_VALUE_CHAT_TAB) : 0;
    // A whisper tab without a name has nobody to write to, so the window starts on tab 0 instead.
    if (tab == CHAT_TAB_WHISPER && EditText(name).empty())
        tab = 0;
    tab = ChooseTab(tab);
    // While the outpost hint is still due, a closed window is opened as a line, because the hint
    // is the placeholder of the message edit and that is hidden when closed.
    if (OutpostHint() && stateValue == GM_CHAT_CLOSED)
        stateValue = GM_CHAT_LINE;
    SetState(int32_t(stateValue), tab);

    FeedNames();
    for (uint32_t t = 0; t < CHAT_TABS; ++t)
        FrameRegisterHotkey(chat, GmChatTabHotkey(t), kHotkeyTabFlags);
    FrameRegisterHotkey(chat, GM_CHAT_ACTION_SLASH, kHotkeySlashFlags);
    for (uint32_t msg : kSubscribed)
        FrameRegisterMsg(chat, msg);
}

// Refills the name edit's completion list from the chat name set. It runs at creation and at each
// UI_MSG_CHAT_NAME_SET.
void CChatWindow::FeedNames() {
    const FrameId name = Name();
    if (!name)
        return;
    ChatNameSet set;
    ChatEditGetNameSet(&set);
    std::u16string strings;
    const TextWord* p = set.words.data();
    const TextWord* end = p + set.words.size();
    // The set is a run of coded strings, each ended by a null word. After a name is taken, p moves
    // to that null and one word past it, to the start of the next string.
    while (p < end) {
        AppendNameOfCoded(p, &strings);
        while (p < end && *p)
            ++p;
        ++p;
    }
    CtlEditAutoCompleteFeedStrings(name, strings.c_str(), uint32_t(strings.size()));
}

// Replaces the tab frame with a new one, for use when labels or the usable tabs may have changed.
// The selected page and the visibility are carried over, and the current state is applied again
// because the new frame has not been told it.
void CChatWindow::RebuildTabs() {
    const FrameId chat = m_frameId;
    uint32_t selected = CHAT_TABS;
    bool shown = true;
    if (const FrameId old = Tabs()) {
        selected = uint32_t(CtlPageGetCurrent(old));
        shown = FrameIsShown(old);
        FrameDestroy(old);
    }
    const FrameId tabs = FrameCreate(chat, 0, GM_CHAT_CHILD_TABS, GmChatPageProc, 0, u"Tabs");
    FrameSetLayer(tabs, -1);
    FrameApplyForm(chat, u"GmChat");
    const bool observing = Observing();
    const GmChatTab* rows = GmChatGetTabs();
    for (uint32_t i = 0; i < CHAT_TABS; ++i) {
        const GmChatTab& row = rows[i];
        uint32_t label = observing ? row.labelObserving : row.label;
        // Rows without a label for observers use their normal one.
        if (label == CHAT_TEXT_NO_TEXT)
            label = row.label;
        // A tab that does not apply is added but disabled. Its code stays present, and ChooseTab
        // passes over it.
        bool enabled = true;
        if ((row.flags & CHAT_TAB_OFF_OBSERVING) && observing)
            enabled = false;
        if ((row.flags & CHAT_TAB_NEEDS_GUILD) && !m_hasGuild)
            enabled = false;
        // Each code gets one page: a second row with the same code is skipped, as is a code
        // outside the range.
        if (row.code >= CHAT_TABS || FrameGetChild(tabs, row.code))
            continue;
        CtlPageAddPage(tabs, TextEncodeId(label), 0, int32_t(row.code), nullptr, 0);
        CtlPageEnablePage(tabs, int32_t(row.code), enabled);
    }
    if (GmChatPageUsable(tabs, selected))
        CtlPageSelect(tabs, int32_t(selected));
    FrameShow(tabs, shown);
    if (m_state != GM_CHAT_UNSET) {
        // The tab must be set again: force it by forgetting the current one.
        const uint32_t tab = ChooseTab(m_tab);
        // The state is saved before m_state is overwritten. If the tab has to change, SetState
        // sees a difference by itself; if not, its early return would leave the new tab frame
        // without a state.
        const int32_t state = m_state;
        if (tab == m_tab)
            m_state = GM_CHAT_UNSET;
        SetState(state, tab);
    }
}

// Returns the wanted tab if its page is usable, otherwise the usable one with the lowest code. At
// least one page must be usable; if none is, the assertion fires and 0 is returned.
uint32_t CChatWindow::ChooseTab(uint32_t tab) const {
    if (PageUsable(tab))
        return tab;
    for (uint32_t code = 0; code < CHAT_TABS; ++code)
        if (PageUsable(code))
            return code;
    ASSERTMSG(false, "chosenTab != CHAT_TABS");
    return 0;
}

// The single place that moves the window to a state and tab. It sets visibility, form, state
// procedure, hint, length limit and line check, then the preferences. An unchanged pair returns at
// once, so a caller that needs everything applied again must first reset m_state, as RebuildTabs
// does.
void CChatWindow::SetState(int32_t state, uint32_t tab) {
    if (state == m_state && tab == m_tab)
        return;
    const FrameId chat = m_frameId;
    FrameProc proc = StateProcLine;
    switch (state) {
    case GM_CHAT_CLOSED:
    case GM_CHAT_LINE:
        proc = StateProcLine;
        break;
    case GM_CHAT_FULL:
        proc = StateProcFull;
        break;
    default:
        ASSERTMSG(false, "No valid case for switch variable 'state'");
        return;
    }
    // Stays null when closed, so the form of the last open state is left in place.
    const char16_t* form = nullptr;
    uint32_t hint = 0;
    if (state != GM_CHAT_CLOSED) {
        if (tab == CHAT_TAB_WHISPER) {
            form = u"GmChat-NameAndMessage";
            hint = kTextHintWhisper;
        } else if (tab < CHAT_TABS) {
            form = u"GmChat-MessageOnly";
            if (OutpostHint())
                hint = kTextHintOutpost;
        } else {
            ASSERTMSG(false, "No valid case for switch variable 'tab'");
        }
    }
    // Filters show only in the full state and the name edit only on the whisper tab. The log and
    // the state button stay visible even when closed, so the button can open the window again.
    const bool open = state != GM_CHAT_CLOSED;
    FrameShow(Child(GM_CHAT_CHILD_FILTERS), state == GM_CHAT_FULL);
    FrameShow(Message(), open);
    FrameShow(Name(), open && tab == CHAT_TAB_WHISPER);
    FrameShow(Tabs(), open);
    FrameShow(Child(GM_CHAT_CHILD_LOG), true);
    FrameShow(Child(GM_CHAT_CHILD_STATE), true);
    // The log is in use (every line shown, none fading) in the full state.
    FrameSend(Child(GM_CHAT_CHILD_LOG), CHAT_LOG_MSG_SET_ACTIVE,
              reinterpret_cast<void*>(uintptr_t(state == GM_CHAT_FULL ? 1 : 0)), nullptr);
    if (form)
        FrameApplyForm(chat, form);
    if (m_stateClass)
        FrameSetClass(chat, m_stateClass, proc, 0);
    FrameSend(Child(GM_CHAT_CHILD_STATE), CHAT_BTN_MSG_SET_STATE, reinterpret_cast<void*>(uintptr_t(state)), nullptr);
    FrameSend(Tabs(), CHAT_PAGE_MSG_SET_STATE, reinterpret_cast<void*>(uintptr_t(state)), nullptr);
    if (const FrameId message = Message()) {
        CtlEditSetPlaceholder(message, hint ? TextEncodeId(hint) : u"");
        FrameSend(message, GM_CHAT_EDIT_MSG_INVALIDATE, nullptr, nullptr);
        // The limit depends on the tab and the length of the name. The new tab is passed in,
        // because m_tab still holds the previous one here.
        CtlEditSetMaxChars(message, GmChatMessageMaxChars(tab, CtlEditGetTextLength(Name())));
    }
    CheckLine(tab);
    // The page is selected only when the tab really changes.
    if (tab != m_tab && GmChatPageUsable(Tabs(), tab))
        CtlPageSelect(Tabs(), int32_t(tab));
    if (PrefIsInitialized()) {
        if (state != GM_CHAT_UNSET && state != m_state)
            PrefSetValue(PREF_VALUE_CHAT_STATE, uint32_t(state));
        // The first SetState finds m_tab at CHAT_TABS and leaves the stored tab alone. If Create
        // had to fall back from whisper to tab 0, the player's stored tab thus lasts until the tab
        // changes or a line is sent.
        if (m_tab != CHAT_TABS && tab != m_tab)
            PrefSetValue(PREF_VALUE_CHAT_TAB, tab);
    }
    // Stored last, because the comparisons above need the previous state and tab.
    m_state = state;
    m_tab = tab;
}

// Needed whenever the name changes outside SetState, since the room left for the message depends
// on the name's length.
void CChatWindow::UpdateMaxChars() {
    if (const FrameId message = Message())
        CtlEditSetMaxChars(message, GmChatMessageMaxChars(m_tab, CtlEditGetTextLength(Name())));
    CheckLine(m_tab);
}

// Checks the message text and shows the result as character styles and a warning. It takes the tab
// as a parameter because SetState calls it before m_tab is updated.
void CChatWindow::CheckLine(uint32_t tab) {
    const FrameId message = Message();
    if (tab >= CHAT_TABS || !message)
        return;
    const std::u16string raw = EditText(message);
    const uint32_t commType = GmChatTabCommType(tab);
    // The flag given to the check is true by default. For communication types 3, 11 and 12 it is
    // true only in an international district, unless the player is observing.
    bool open = true;
    if ((commType == 3 || commType == 11 || commType == 12) && !Observing())
        open = s_services.internationalDistrict && s_services.internationalDistrict();
    const uint32_t territory = s_services.territory ? s_services.territory() : 0;
    char16_t checked[CHAT_CHECK_CHARS] = {};
    unsigned flags = 0;
    ChatTextValidate(checked, raw.c_str(), CHAT_CHECK_CHARS, territory, open, &flags);
    const std::vector<uint32_t> styles = GmChatCheckStyles(raw, checked);
    CtlEditSetCharStyles(message, uint32_t(styles.size()), styles.empty() ? nullptr : styles.data());
    // The warning is sent only when the flags differ from the last check, so typing on with the
    // same problem does not send it again.
    if (flags != m_lineFlags) {
        m_lineFlags = flags;
        FrameSend(message, GM_CHAT_EDIT_MSG_WARNING, reinterpret_cast<void*>(uintptr_t(GmChatWarningText(flags))),
                  nullptr);
    }
}

// Handles the message as a command or sends it as chat. False means there was nothing to send;
// true does not promise delivery, because a failed send is only logged. Clearing the edit is left
// to the caller.
bool CChatWindow::SendLine() {
    const std::u16string raw = EditText(Message());
    const std::u16string line = GmChatComposeLine(m_tab, raw, EditText(Name()));
    if (raw.empty() || !GmChatLineHasText(line))
        return false;
    // The raw text goes into the history before it is interpreted, so commands can be recalled
    // with the arrow keys too.
    ChatEditHistoryAdd(raw.c_str());
    // Game master commands are tried first, then the general ones. A command that returns false,
    // for example because its conditions are not met, goes out as an ordinary line.
    if (!DoGmCommand(raw) && !DoCommand(raw)) {
        uint32_t target = 0;
        // A target goes along only with a line that begins with a slash, and only if the player
        // chose the target by hand; otherwise it is 0.
        if (raw[0] == u'/' && s_services.targetIsManual && s_services.targetIsManual() && s_services.target)
            target = s_services.target();
        if (!m_tabStored && PrefIsInitialized()) {
            PrefSetValue(PREF_VALUE_CHAT_TAB, m_tab);
            m_tabStored = true;
        }
        const bool sent = s_services.send && s_services.send(line.c_str(), target);
        LogWrite(LOG_DEBUG, "Chat: sent a line on tab %u (%u characters)%s", m_tab, unsigned(line.size()),
                 sent ? "" : ", without a game connection");
    }
    // The hint has done its work once a line was handled: its flag is cleared for good and the
    // placeholder removed. OutpostHint is true only with initialized preferences, so the write
    // needs no further check.
    if (OutpostHint()) {
        PrefSetFlag(GM_CHAT_PREF_OUTPOST_HINT, 0);
        if (const FrameId message = Message())
            CtlEditSetPlaceholder(message, u"");
    }
    return true;
}

// Returns true if the line was used up as a game master command. For other players it returns
// false before the line is even split.
bool CChatWindow::DoGmCommand(const std::u16string& raw) {
    if (!s_services.isGameMaster || !s_services.isGameMaster())
        return false;
    std::u16string word, argument;
    if (!GmChatSplitCommand(raw.c_str(), &word, &argument))
        return false;
    switch (GmChatFindGmCommand(word.c_str())) {
    case GM_CHAT_GM_CHAT_DUMP:
        if (s_services.chatDump)
            s_services.chatDump();
        return true;
    case GM_CHAT_GM_EXAMINE:
        // Needs a target chosen by hand and no argument. Otherwise the line is passed on to
        // DoCommand and then to the chat.
        if (!argument.empty() || !s_services.targetIsManual || !s_services.targetIsManual())
            return false;
        FrameBroadcast(GM_MSG_EXAMINE, nullptr, nullptr);
        return true;
    case GM_CHAT_GM_TOGGLE_EXAMINE:
        FrameBroadcast(GM_MSG_TOGGLE_EXAMINE, nullptr, nullptr);
        return true;
    default:
        return false;
    }
}

// Returns true if the line was used up as a command and must not be sent as chat.
bool CChatWindow::DoCommand(const std::u16string& raw) {
    std::u16string word, argument;
    if (!GmChatSplitCommand(raw.c_str(), &word, &argument))
        return false;
    switch (GmChatFindCommand(word.c_str())) {
    case GM_CHAT_CMD_WIKI: {
        char16_t address[kUrlChars] = {};
        if (argument.empty())
            UrlGet(GM_CHAT_URL_WIKI, kUrlChars, address);
        else
            UrlGetSearch(argument.c_str(), kUrlChars, address);
        // One UTF-16 unit becomes at most 3 bytes of UTF-8 (a surrogate pair takes 4 for its two
        // units), so 256 units fit into 768 bytes.
        char utf8[kUrlChars * 3] = {};
        StrToUtf8(utf8, address, sizeof(utf8));
        if (s_services.openUrl && utf8[0])
            s_services.openUrl(utf8);
        return true;
    }
    case GM_CHAT_CMD_REPORT: {
        const std::u16string name = EditText(Name());
        // Works only on the whisper tab, with a name entered and no argument; the name edit says
        // who is meant.
        if (m_tab != CHAT_TAB_WHISPER || !argument.empty() || name.empty())
            return false;
        // The record points into the local string, so a receiver may use the name only during the
        // broadcast.
        GmChatOpenVote vote = {0, name.c_str()};
        FrameBroadcast(GM_MSG_OPEN_VOTE, &vote, nullptr);
        return true;
    }
    case GM_CHAT_CMD_HELP:
        FrameBroadcast(GM_MSG_OPEN_HELP, nullptr, nullptr);
        return true;
    default:
        return false;
    }
}

// Switches tab for a channel key: opens the window if closed, clears the message and takes the
// keyboard. An unusable tab is ignored. A click on a tab goes through OnNotify instead, which
// keeps the typed message.
void CChatWindow::SelectTab(uint32_t tab) {
    if (!PageUsable(tab))
        return;
    if (tab == CHAT_TAB_WHISPER) {
        StartWhisper(nullptr);
        return;
    }
    SetState(OpenState(), tab);
    SetEditText(Message(), u"");
    FrameSetFocus(Message());
}

// Opens the whisper tab. The name comes from the argument, else from what the name edit already
// holds, else from the last whisper. Focus goes to the message once a name is known, and to the
// name edit if there is none.
void CChatWindow::StartWhisper(const char16_t* name) {
    if (!PageUsable(CHAT_TAB_WHISPER))
        return;
    SetState(OpenState(), CHAT_TAB_WHISPER);
    SetEditText(Message(), u"");
    const FrameId nameEdit = Name();
    if (name && name[0]) {
        // Copied through a buffer of fixed size, so a longer name cannot exceed what the name edit
        // takes.
        char16_t copy[kNameMaxChars] = {};
        ChatCopyName(copy, name, kNameMaxChars);
        SetEditText(nameEdit, copy);
        FrameSetFocus(Message());
    } else if (EditText(nameEdit).empty()) {
        const char16_t* last = ChatEditGetLastWhisperName();
        if (last && last[0]) {
            SetEditText(nameEdit, last);
            FrameSetFocus(Message());
        } else {
            FrameSetFocus(nameEdit);
        }
    } else {
        FrameSetFocus(Message());
    }
    // SetState worked out the limit before the name was filled in, so it is worked out again with
    // the final name.
    UpdateMaxChars();
}

// Adds text to the end of the message, opening a closed window in the full state first. Null is
// ignored.
void CChatWindow::AppendText(const char16_t* text) {
    if (!text)
        return;
    if (m_state == GM_CHAT_CLOSED)
        SetState(GM_CHAT_FULL, m_tab);
    const FrameId message = Message();
    if (!message)
        return;
    const std::u16string old = EditText(message);
    const size_t added = StrLen(text);
    // The text is added whole or not at all. If the message plus the addition exceeds
    // CHAT_MESSAGE_CHARS, the edit keeps its old text and the player gets a message.
    if (old.size() + added > CHAT_MESSAGE_CHARS) {
        if (s_services.showMessage)
            s_services.showMessage(CHAT_CHANNEL_NONE, TextEncodeId(GM_CHAT_TEXT_TOO_LONG));
        return;
    }
    SetEditText(message, (old + text).c_str());
    UpdateMaxChars();
}

// An empty name edit that is visible comes first, since a whisper needs a name; otherwise the
// message edit gets the caret at its end. With neither visible, as in the closed state, the focus
// does not move.
void CChatWindow::Focus() {
    const FrameId name = Name();
    if (name && FrameIsShownInTree(name) && CtlEditGetTextLength(name) == 0) {
        FrameSetFocus(name);
        LogWrite(LOG_DEBUG, "Chat: the edit line takes the keyboard (name)");
        return;
    }
    const FrameId message = Message();
    if (message && FrameIsShownInTree(message)) {
        FocusEnd(message);
        // Walks wait for this before they type: keys that come sooner are
        // the view's key actions.
        LogWrite(LOG_DEBUG, "Chat: the edit line takes the keyboard (message)");
    }
}

void CChatWindow::OnMessageKey(uint32_t key) {
    const FrameId message = Message();
    switch (key) {
    case KEY_ENTER:
    case KEY_PAD_ENTER:
        // While the check reports a problem, Enter neither sends nor clears, so the player can
        // correct the text.
        if (m_lineFlags)
            return;
        SendLine();
        // Enter ends like Escape, even if there was nothing to send. In the line state "hello" is
        // sent, the edit cleared, the focus dropped and the window closed; in the full state the
        // window stays open.
        OnMessageKey(KEY_ESCAPE);
        return;
    case KEY_ESCAPE:
        SetEditText(message, u"");
        ChatEditHistoryReset();
        // Drops the focus only if one of the two edits has it, so the keyboard is not taken from
        // another frame.
        if (FrameGetFocus() == message || FrameGetFocus() == Name())
            FrameSetFocus(0);
        if (m_state == GM_CHAT_LINE)
            SetState(GM_CHAT_CLOSED, m_tab);
        return;
    case KEY_TAB:
        FrameSetFocus(Name());
        return;
    case KEY_DOWN:
    case KEY_UP: {
        const char16_t* entry = key == KEY_UP ? ChatEditHistoryOlder() : ChatEditHistoryNewer();
        // Null means there is no entry in that direction, and the text stays as it is. A recalled
        // line is checked at once, so that its flags match the new text.
        if (entry) {
            SetEditText(message, entry);
            CheckLine(m_tab);
        }
        return;
    }
    default:
        return;
    }
}

void CChatWindow::OnNameKey(uint32_t key) {
    switch (key) {
    case KEY_ESCAPE:
        if (FrameGetFocus() == Name())
            FrameSetFocus(0);
        if (m_state == GM_CHAT_LINE)
            SetState(GM_CHAT_CLOSED, m_tab);
        return;
    case KEY_ENTER:
    case KEY_PAD_ENTER:
        // Enter on an empty name gives up as Escape does; with a name it moves on to the message.
        if (CtlEditGetTextLength(Name()) == 0)
            OnNameKey(KEY_ESCAPE);
        else
            FrameSetFocus(Message());
        return;
    case KEY_TAB:
        FrameSetFocus(Message());
        return;
    default:
        return;
    }
}

void CChatWindow::OnKeyInEdit(FrameId edit, const FrameKeyCodeRec& rec) {
    const uint32_t tab = GmChatTabOfKey(rec.key);
    // A channel key counts only with shift and in an empty edit. Once there is text, the same
    // press is ordinary typing.
    if (tab < CHAT_TABS && (rec.mods & kKeyFlagShift) && CtlEditGetTextLength(edit) == 0) {
        SelectTab(tab);
        // The character of this press names the channel; it is not text.
        FrameRegisterAnyKey(m_frameId, kAnyKeyFlags);
        return;
    }
    // Only the message and name edits report keys here, so a child that is not the message edit is
    // the name edit.
    if (FrameGetChildCode(edit) == GM_CHAT_CHILD_MESSAGE)
        OnMessageKey(rec.key);
    else
        OnNameKey(rec.key);
}

void CChatWindow::OnNotify(FrameNotifyRec& n) {
    switch (n.childCode) {
    case GM_CHAT_CHILD_STATE:
        if (n.notifyId != CTL_TEXTBTN_NOTIFY_CLICK)
            return;
        // The button switches between closed and full: a line closes as well, and the button never
        // opens the line state.
        switch (m_state) {
        case GM_CHAT_FULL:
        case GM_CHAT_LINE:
            SetState(GM_CHAT_CLOSED, m_tab);
            break;
        case GM_CHAT_CLOSED:
            SetState(GM_CHAT_FULL, m_tab);
            break;
        default:
            ASSERTMSG(false, "No valid case for switch variable 'm_state'");
            break;
        }
        return;
    case GM_CHAT_CHILD_MESSAGE:
    case GM_CHAT_CHILD_NAME: {
        const bool message = n.childCode == GM_CHAT_CHILD_MESSAGE;
        switch (n.notifyId) {
        case FRAME_NOTIFY_DESTROY:  // the edit's text is still there
            if (message)
                ChatEditSetMessageFragment(EditText(n.childFrameId).c_str(), FrameIsFocused(n.childFrameId));
            else
                ChatEditSetWhisperFragment(EditText(n.childFrameId).c_str(), FrameIsFocused(n.childFrameId));
            return;
        case CTL_EDIT_NOTIFY_CHANGED:
            // A changed message needs only a new check, while a changed name also alters how long
            // the message may be.
            if (message)
                CheckLine(m_tab);
            else
                UpdateMaxChars();
            return;
        case GM_CHAT_NOTIFY_COLOR:
            if (message && n.out) {
                const GmChatTab* row = GmChatFindTab(m_tab);
                const std::u16string text = EditText(n.childFrameId);
                // White wins over the tab's colour when the line has a problem, begins with a
                // slash or its tab has no row. So "/help" is white on any tab and "hello" takes
                // the row's editColor.
                const bool white = m_lineFlags || (!text.empty() && text[0] == u'/') || !row;
                *static_cast<uint32_t*>(n.out) = white ? 0xFFFFFFFF : row->editColor;
            }
            return;
        case GM_CHAT_NOTIFY_KEY:
            if (const auto* rec = reinterpret_cast<const FrameKeyCodeRec*>(n.param))
                OnKeyInEdit(n.childFrameId, *rec);
            return;
        default:
            return;
        }
    }
    case GM_CHAT_CHILD_LOG:
        // The parameter is a name, and the whisper tab opens with it filled in.
        if (n.notifyId == 7)
            StartWhisper(reinterpret_cast<const char16_t*>(n.param));
        return;
    case GM_CHAT_CHILD_TABS:
        if (n.notifyId != 7)
            return;
        if (n.param >= CHAT_TABS) {
            LogWrite(LOG_ERROR, "Chat: tab %u chosen, past the last; ignored", unsigned(n.param));
            return;
        }
        // Keeps the current state and the typed message and changes only the tab. The focus then
        // goes to the name edit if a whisper still lacks a name.
        SetState(m_state, uint32_t(n.param));
        if (n.param == CHAT_TAB_WHISPER && CtlEditGetTextLength(Name()) == 0)
            FrameSetFocus(Name());
        else
            FocusEnd(Message());
        return;
    default:
        return;
    }
}

// Defaults ---------------------------------------------------------------------------

bool DefaultObserving() {
    return MissionCliIsObserver() != 0;
}
bool DefaultOutpost() {
    return MissionCliIsConnected() && MissionCliGetMap() == MISSION_MAP_OUTPOST;
}
bool DefaultGameMaster() {
    return MissionCliIsGameMaster() != 0;
}
uint32_t DefaultTarget() {
    const GmViewInputServices& in = GmViewGetInputServices();
    return in.target ? in.target() : 0;
}
bool DefaultTargetIsManual() {
    const GmViewInputServices& in = GmViewGetInputServices();
    return in.targetIsManual && in.targetIsManual();
}
uint32_t DefaultTerritory() {
    const int32_t territory = NetGameClientGetCurrentTerritory();
    // A negative territory is turned into 0, since the cast alone would make it a huge unsigned
    // number.
    return territory < 0 ? 0 : uint32_t(territory);
}
bool DefaultInternational() {
    UiDistrict district = kUiDistrictNone;
    UiCtlDistrictGetPlayerDistrict(&district);
    return district.territory == UI_DISTRICT_INTERNATIONAL;
}
bool DefaultSend(const char16_t line[], uint32_t target) {
    return CommCliSendChat(line, target);
}

}  // namespace

GmChatServices GmChatDefaultServices() {
    GmChatServices s{};
    s.isObserving = DefaultObserving;
    s.inOutpost = DefaultOutpost;
    s.isGameMaster = DefaultGameMaster;
    s.target = DefaultTarget;
    s.targetIsManual = DefaultTargetIsManual;
    s.territory = DefaultTerritory;
    s.internationalDistrict = DefaultInternational;
    s.send = DefaultSend;
    s.showMessage = CommCliShowMessage;
    s.openUrl = UiOpenUrlText;
    s.chatDump = ChatLogDump;
    return s;
}

// Copies the table, so the caller need not keep it. Null brings the defaults back, and null
// entries in a given table switch those services off.
void GmChatSetServices(const GmChatServices* services) {
    s_services = services ? *services : GmChatDefaultServices();
}

// The frame procedure of the chat window. The object's address lives in the frame's parameter and
// is read anew for each message. It is null before creation and after destruction, so the cases
// that use the object test it first.
int32_t GmChatProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId chat = hdr.frameId;
    CChatWindow* obj = hdr.param ? reinterpret_cast<CChatWindow*>(*hdr.param) : nullptr;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERTMSG(!obj, "!obj");
        // The address is stored before Create runs, because the children made there can send
        // notifications to this procedure while Create is still working.
        obj = new CChatWindow(chat);
        *hdr.param = reinterpret_cast<uintptr_t>(obj);
        obj->Create();
        return 1;
    }
    case FRAME_MSG_DESTROY:
        if (obj) {
            delete obj;
            *hdr.param = 0;
        }
        break;
    case kMsgGetObject:
        if (out)
            *static_cast<uintptr_t*>(out) = *hdr.param;
        return 1;
    // OnKeyInEdit asked for the next key of any kind. It is swallowed here and the request
    // withdrawn, so later keys reach the edits as usual.
    case FRAME_MSG_KEY:
        // The character of a press that chose a tab.
        FrameUnregisterAnyKey(chat);
        return 1;
    case FRAME_MSG_CHAR: {
        const auto* rec = static_cast<const FrameKeyCodeRec*>(data);
        if (!obj || !rec)
            return 1;
        // The slash key opens the window if needed and starts a new command: the message is
        // replaced by "/" with the caret behind it. The keys of the tabs go to SelectTab.
        if (rec->key == GM_CHAT_ACTION_SLASH) {
            obj->SetState(obj->OpenState(), obj->m_tab);
            SetEditText(obj->Message(), u"/");
            FocusEnd(obj->Message());
        } else if (const uint32_t tab = GmChatTabOfKey(rec->key); tab < CHAT_TABS) {
            obj->SelectTab(tab);
        }
        return 1;
    }
    case FRAME_MSG_NOTIFY:
        if (obj && data)
            obj->OnNotify(*static_cast<FrameNotifyRec*>(data));
        return 1;
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data)) {
            rec->desired[0] = rec->availableWidth;
            rec->desired[1] = rec->availableHeight;
        }
        return 1;
    case GM_CHAT_MSG_CLOSE:
        if (obj)
            obj->SetState(GM_CHAT_CLOSED, obj->m_tab);
        return 1;
    case GM_CHAT_MSG_FOCUS:
        if (obj)
            obj->Focus();
        return 1;
    // Without an object the answer is 0, the same as for an open window.
    case GM_CHAT_MSG_IS_CLOSED:
        if (out)
            *static_cast<uint32_t*>(out) = obj && obj->m_state == GM_CHAT_CLOSED ? 1 : 0;
        return 1;
    case GM_CHAT_MSG_OPEN_FULL:
    case GM_CHAT_MSG_OPEN_LINE:
        // Both messages act only on a closed window, so a request for the line state does not
        // shrink a full one.
        if (obj && obj->m_state == GM_CHAT_CLOSED)
            obj->SetState(hdr.msgId == GM_CHAT_MSG_OPEN_FULL ? GM_CHAT_FULL : GM_CHAT_LINE, obj->m_tab);
        return 1;
    case GM_CHAT_MSG_WHISPER:
        if (obj)
            obj->StartWhisper(static_cast<const char16_t*>(data));
        return 1;
    case UI_MSG_CHAT_NAME_SET:
        if (obj)
            obj->FeedNames();
        return 1;
    case GUILD_MSG_JOINED:
    case GUILD_MSG_LEFT:
        if (obj) {
            obj->m_hasGuild = hdr.msgId == GUILD_MSG_JOINED;
            obj->RebuildTabs();
        }
        return 1;
    case UI_MSG_PREF_FLAG_CHANGED: {
        // The message data must hold two pointer-sized values. Only the first, the number of the
        // changed flag, is looked at, and the listed flags cause the tabs to be rebuilt.
        uintptr_t change[2] = {};
        if (data)
            memcpy(change, data, sizeof(change));
        switch (change[0]) {
        case 4:
        case 7:
        case 8:
        case 9:
        case 10:
            if (obj)
                obj->RebuildTabs();
            break;
        default:
            break;
        }
        return 1;
    }
    case CHAT_MSG_APPEND_TEXT:
        if (obj)
            obj->AppendText(static_cast<const char16_t*>(data));
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// The row of filter boxes. Each box has the index of its filter row as child code, which is how a
// notification finds its channel again.
int32_t GmChatFiltersProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId filters = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        const bool observing = Observing();
        const GmChatFilter* rows = GmChatGetFilters();
        for (uint32_t i = 0; i < CHAT_FILTERS; ++i) {
            const FrameId box = FrameCreate(filters, kStylesFilterBox, i, UiCtlBtnProc, 0, nullptr);
            CtlBtnSetCodedText(box, TextEncodeId(observing ? rows[i].labelObserving : rows[i].label));
            // The preference records a hidden channel while the box means a shown one, so the two
            // are opposite. Before the preferences are initialized each box starts checked.
            CtlBtnSetChecked(box, !PrefIsInitialized() || ChatLogIsChannelHidden(rows[i].commType) == 0);
        }
        return 1;
    }
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        if (!n || n->childCode >= CHAT_FILTERS ||
            (n->notifyId != CTL_BTN_NOTIFY_CHECKED && n->notifyId != CTL_BTN_NOTIFY_UNCHECKED))
            break;
        const uint32_t pref = ChatLogGetChannelPref(GmChatGetFilters()[n->childCode].commType);
        ASSERTMSG(pref != kPrefFilterOff, "PREF_FLAGS != prefFilterFlag");
        // Inverted in the same way: checking a box stores 0, unchecking it stores 1.
        if (PrefIsInitialized())
            PrefSetFlag(pref, n->notifyId == CTL_BTN_NOTIFY_CHECKED ? 0 : 1);
        return 1;
    }
    case FRAME_MSG_LAYOUT: {
        const int32_t result = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data)) {
            // The boxes share the width equally. With six filters, a row from x 10 to 610 would
            // give boxes 100 wide, the third starting at 210.
            const float width = (rec->x1 - rec->x0) / CHAT_FILTERS;
            for (uint32_t i = 0; i < CHAT_FILTERS; ++i)
                if (const FrameId box = FrameGetChild(filters, i))
                    FrameSetRect(box, {rec->x0 + i * width, rec->y0}, {width, rec->y1 - rec->y0});
        }
        return result;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void GmChatInstall() {
    GmViewRegisterHudProc(GM_VIEW_CODE_CHAT, GmChatProc);
}

// Returns 1 if at least one of the keys bound to the callout action is held down. Observers get 0
// whatever they press.
uint32_t GmIsCalloutKeyDown() {
    if (Observing())
        return 0;
    uint32_t index = 0, key = 0;
    while (FrameEnumOsKey(GM_CHAT_ACTION_CALLOUT, &index, &key))
        if (FrameIsKeyDown(key))
            return 1;
    return 0;
}

// This and the two readers below may be called with a frame that has no chat object; they then
// return GM_CHAT_UNSET, CHAT_TABS and 0, the values a new object starts with.
int32_t GmChatGetState(FrameId chat) {
    const CChatWindow* obj = ObjectOf(chat);
    return obj ? obj->m_state : GM_CHAT_UNSET;
}

uint32_t GmChatGetTab(FrameId chat) {
    const CChatWindow* obj = ObjectOf(chat);
    return obj ? obj->m_tab : CHAT_TABS;
}

uint32_t GmChatGetLineFlags(FrameId chat) {
    const CChatWindow* obj = ObjectOf(chat);
    return obj ? obj->m_lineFlags : 0;
}
