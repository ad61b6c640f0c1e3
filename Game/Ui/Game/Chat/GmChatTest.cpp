// The chat window on the recording device: states, tabs, the line it sends
// and what it keeps, command words, keys in its edits, appended text, and
// the game view opening it with Enter.
#include "Game/Ui/Game/Chat/GmChat.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Chat/ChatEdit.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Chat/GmChatLog.h"
#include "Game/Ui/Game/Chat/GmChatBtn.h"
#include "Game/Ui/Game/Chat/GmChatPage.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the chat window through its messages, child notices and key presses, and checks its
// state, its edits and what it hands to the outside. The window's services are replaced by lambdas
// that read their answers from s_fake and record there what was sent, shown or opened; s_heard
// collects broadcasts. Both are globals, cleared in SetUp together with the preferences and the
// chat edit state, so a test changes s_fake before the step that depends on it. GmChatTest builds
// the window alone under a plain parent, and GmChatViewTest lets the game view create it.
struct Sent {
    std::u16string line;
    uint32_t target;
};

// The upper fields are the answers the services give and can be changed in the middle of a test;
// the containers and dumps record what the window did.
struct FakeChatWorld {
    bool observing = false;
    bool outpost = false;
    bool gameMaster = false;
    uint32_t target = 0;
    bool manual = false;
    std::vector<Sent> sent;
    std::vector<uint32_t> shownChannels;
    std::vector<std::string> urls;
    unsigned dumps = 0;
};
// The service lambdas capture nothing, so they reach the test's data through this global.
FakeChatWorld s_fake;

GmChatServices FakeServices() {
    GmChatServices s{};
    s.isObserving = [] { return s_fake.observing; };
    s.inOutpost = [] { return s_fake.outpost; };
    s.isGameMaster = [] { return s_fake.gameMaster; };
    s.target = [] { return s_fake.target; };
    s.targetIsManual = [] { return s_fake.manual; };
    s.territory = [] { return 0u; };
    s.internationalDistrict = [] { return false; };
    s.send = [](const char16_t line[], uint32_t target) {
        // The line is copied into a string, so the record outlives the window's buffer. Sending
        // always succeeds here.
        s_fake.sent.push_back({line, target});
        return true;
    };
    // Only the channel is kept; the text of the message is not checked.
    s.showMessage = [](uint32_t channel, TextCodedString) { s_fake.shownChannels.push_back(channel); };
    s.openUrl = [](const char address[]) { s_fake.urls.push_back(address); };
    s.chatDump = [] { ++s_fake.dumps; };
    return s;
}

// Broadcasts heard by a listener frame.
std::vector<uint32_t> s_heard;
int32_t ListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Ids below this bound are left out, so s_heard holds just the broadcasts that the listener
    // registered for and the expected list can be compared exactly.
    if (hdr.msgId >= 0x10000000)
        s_heard.push_back(hdr.msgId);
    return FrameCallBase(hdr, data, out);
}

// MakeChat must run before the other helpers, since they all work through m_chat. Preferences that
// the window should start with have to be set before MakeChat too.
class GmChatTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        PrefLoad();
        ChatEditReset();
        s_fake = FakeChatWorld{};
        s_heard.clear();
        const GmChatServices services = FakeServices();
        GmChatSetServices(&services);
    }
    void TearDown() override {
        // The window goes first, while its services are still set. Unfinished text outlives a
        // window, so the chat edit state is reset only after it is gone, or the next test could
        // start with a draft.
        if (m_chat && FrameIsValid(m_chat))
            FrameDestroy(m_chat);
        GmChatSetServices(nullptr);
        ChatEditReset();
        PrefResetForTest();
        CtlTest::TearDown();
    }
    FrameId MakeChat() {
        // Large enough for the window, which fills its parent.
        const FrameId parent = MakeParent({0, 0}, {420, 240});
        m_chat = FrameCreate(parent, FRAME_STYLE_FILL_PARENT, GM_VIEW_CODE_CHAT, GmChatProc, 0, u"Chat");
        Pass();
        return m_chat;
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_chat, code); }
    FrameId Message() const { return Child(GM_CHAT_CHILD_MESSAGE); }
    FrameId Name() const { return Child(GM_CHAT_CHILD_NAME); }
    // Text as the player types it: the edit tells the window.
    void Type(FrameId edit, const char16_t* text) {
        CtlEditSetText(edit, text);
        // The window acts on the notice, not on the text itself; without it the line would not be
        // checked again.
        FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }
    std::u16string Text(FrameId edit) const {
        // Well above the 120 characters that the message edit holds, so a text that is too long
        // would show up in a comparison.
        char16_t buffer[256] = {};
        CtlEditGetText(edit, buffer, 256);
        return buffer;
    }
    void Send(uint32_t msg, void* data = nullptr) { FrameSend(m_chat, msg, data, nullptr); }
    void Open(uint32_t tab) {
        Send(GM_CHAT_MSG_OPEN_LINE);
        // Stands in for a click on a tab: the strip's own choice notice with the tab code, so the
        // window goes through its normal tab change. The line is opened first because sending a
        // line closes the window again.
        FrameNotify(Child(GM_CHAT_CHILD_TABS), 7, tab, nullptr);
    }
    FrameId m_chat = 0;
};

TEST_F(GmChatTest, ItStartsClosedWithOnlyTheStateButtonAndTheLog) {
    MakeChat();
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_CLOSED);
    EXPECT_EQ(GmChatGetTab(m_chat), 0u);
    EXPECT_TRUE(FrameIsShown(Child(GM_CHAT_CHILD_STATE)));
    EXPECT_TRUE(FrameIsShown(Child(GM_CHAT_CHILD_LOG)));
    // The other four children exist from the start and are only hidden.
    for (uint32_t code : {GM_CHAT_CHILD_MESSAGE, GM_CHAT_CHILD_NAME, GM_CHAT_CHILD_FILTERS, GM_CHAT_CHILD_TABS})
        EXPECT_FALSE(FrameIsShown(Child(code))) << code;
}

// The log is the chat log control, in use (its lines kept, its view taking
// the pointer) only while the window is in full.
TEST_F(GmChatTest, TheLogIsTheChatLogInUseOnlyInFull) {
    MakeChat();
    const FrameId log = Child(GM_CHAT_CHILD_LOG);
    ASSERT_TRUE(FrameHasClass(log, GmChatLogProc));
    // The log's view takes the left button only while it is in use, so the mouse flag reveals the
    // state without asking the log itself.
    auto inUse = [&] { return (FrameGetMouseFlags(GmChatLogGetView(log)) & FRAME_MOUSE_LEFT) != 0; };
    EXPECT_FALSE(inUse());
    FrameNotify(Child(GM_CHAT_CHILD_STATE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_FULL);
    EXPECT_TRUE(inUse());
    FrameNotify(Child(GM_CHAT_CHILD_STATE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_CLOSED);
    EXPECT_FALSE(inUse());
    // The single line state shows the edits but does not put the log in use.
    Send(GM_CHAT_MSG_OPEN_LINE);
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_LINE);
    EXPECT_FALSE(inUse());
}

TEST_F(GmChatTest, TheStateButtonOpensInFullAndClosesAgainAndThePreferenceFollows) {
    MakeChat();
    FrameNotify(Child(GM_CHAT_CHILD_STATE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_FULL);
    EXPECT_TRUE(FrameIsShown(Child(GM_CHAT_CHILD_FILTERS)));
    EXPECT_TRUE(FrameIsShown(Message()));
    // The name edit belongs to the whisper tab, and the window is on tab 0.
    EXPECT_FALSE(FrameIsShown(Name()));
    // The preference is written at once on each change, not when the window is destroyed.
    EXPECT_EQ(PrefGetValue(PREF_VALUE_CHAT_STATE), 1u);
    FrameNotify(Child(GM_CHAT_CHILD_STATE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_CLOSED);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_CHAT_STATE), 0u);
}

TEST_F(GmChatTest, LinesAreComposedSentAndKeptOnlyWhenTheyHoldText) {
    MakeChat();
    struct Case {
        uint32_t tab;
        const char16_t* raw;
        const char16_t* sent;  // null: nothing goes out and nothing is kept
    };
    // The refused rows cover blanks, a designator alone and a slash alone. In the accepted ones
    // the tab's designator is added unless the text already names its channel.
    const Case kCases[] = {
        {0, u"   ", nullptr},
        {0, u"!", nullptr},
        {0, u"/", nullptr},
        {0, u"hello there", u"!hello there"},
        {2, u"#as typed", u"#as typed"},
        {3, u"to the team", u"#to the team"},
        {0, u"/report", u"/report"},  // off the whisper tab the server hears it
        {0, u"/dance", u"/dance"},
    };
    for (const Case& c : kCases) {
        // Sent lines and history are cleared for each row, so the counts below speak of one line
        // only.
        s_fake.sent.clear();
        ChatEditReset();
        // An accepted line closes the window, so each row opens it again.
        Open(c.tab);
        Type(Message(), c.raw);
        Key(Message(), KEY_ENTER);
        if (!c.sent) {
            EXPECT_TRUE(s_fake.sent.empty()) << int(c.tab);
            // Null means an empty history: a refused line is not kept for recall either.
            EXPECT_EQ(ChatEditHistoryOlder(), nullptr);
            continue;
        }
        // An assert rather than an expect, because the next line reads the first element.
        ASSERT_EQ(s_fake.sent.size(), 1u);
        EXPECT_EQ(s_fake.sent[0].line, std::u16string(c.sent));
        ASSERT_NE(ChatEditHistoryOlder(), nullptr);
        EXPECT_TRUE(Text(Message()).empty());
    }
}

TEST_F(GmChatTest, AWhisperIsTheQuoteTheNameACommaAndTheText) {
    MakeChat();
    // The bracketed part after the name must not end up in the name edit or in the line.
    const std::u16string name = u"Orla Fenwick [Tide Wardens]";
    Send(GM_CHAT_MSG_WHISPER, const_cast<char16_t*>(name.c_str()));
    EXPECT_EQ(GmChatGetTab(m_chat), CHAT_TAB_WHISPER);
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_LINE);
    EXPECT_TRUE(FrameIsShown(Name()));
    EXPECT_EQ(Text(Name()), u"Orla Fenwick");
    // With the name already filled in, typing goes straight to the message.
    EXPECT_EQ(FrameGetFocus(), Message());
    Type(Message(), u"meet at the ford");
    Key(Message(), KEY_ENTER);
    ASSERT_EQ(s_fake.sent.size(), 1u);
    EXPECT_EQ(s_fake.sent[0].line, u"\"Orla Fenwick,meet at the ford");
    // The line window closes after its line.
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_CLOSED);
}

TEST_F(GmChatTest, EnterInTheFullWindowSendsAndKeepsItOpen) {
    MakeChat();
    Send(GM_CHAT_MSG_OPEN_FULL);
    Type(Message(), u"still here");
    // The keypad's Enter sends like the main one.
    Key(Message(), KEY_PAD_ENTER);
    EXPECT_EQ(s_fake.sent.size(), 1u);
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_FULL);
    // Escape in the full window only clears the line.
    Type(Message(), u"draft");
    Key(Message(), KEY_ESCAPE);
    EXPECT_TRUE(Text(Message()).empty());
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_FULL);
}

TEST_F(GmChatTest, CommandWordsAreHandledHere) {
    MakeChat();
    // A frame without a parent, since broadcasts reach a frame by registration and not through the
    // window.
    FrameId listener = FrameCreate(0, 0, 77, ListenerProc, 0, nullptr);
    for (uint32_t msg : {GM_MSG_OPEN_HELP, GM_MSG_OPEN_VOTE, GM_MSG_EXAMINE, GM_MSG_TOGGLE_EXAMINE})
        FrameRegisterMsg(listener, msg);
    Open(0);
    Type(Message(), u"/wiki");
    Key(Message(), KEY_ENTER);
    ASSERT_EQ(s_fake.urls.size(), 1u);
    // Without an argument the address carries no search; with one, a different address is opened.
    EXPECT_EQ(s_fake.urls[0].find("search"), std::string::npos);
    Open(0);
    Type(Message(), u"/wiki moss caves");
    Key(Message(), KEY_ENTER);
    ASSERT_EQ(s_fake.urls.size(), 2u);
    EXPECT_NE(s_fake.urls[1], s_fake.urls[0]);
    Open(0);
    // Matches "hilfe" regardless of case and opens the same help as "/help".
    Type(Message(), u"/Hilfe");
    Key(Message(), KEY_ENTER);
    // On the whisper tab with a name, "report" opens the vote window.
    Send(GM_CHAT_MSG_WHISPER, const_cast<char16_t*>(u"Brannoc"));
    Type(Message(), u"/report");
    Key(Message(), KEY_ENTER);
    // A game master's words; ".examine" needs a chosen target.
    s_fake.gameMaster = true;
    // Back to tab 0, because the whisper above left the window on the whisper tab.
    Open(0);
    Type(Message(), u"/.examine");
    Key(Message(), KEY_ENTER);
    // Two things have to hold before the examine is handled here: a target exists and it was
    // chosen by hand.
    s_fake.manual = true;
    s_fake.target = 41;
    Open(0);
    Type(Message(), u"/.examine");
    Key(Message(), KEY_ENTER);
    Open(0);
    Type(Message(), u"/.chatdump");
    Key(Message(), KEY_ENTER);
    // In the order typed: help, vote, examine. The wiki opens an address and the dump calls a
    // service, so neither broadcasts; the toggle is registered but never typed, so hearing it
    // would fail the test.
    EXPECT_EQ(s_heard, (std::vector<uint32_t>{GM_MSG_OPEN_HELP, GM_MSG_OPEN_VOTE, GM_MSG_EXAMINE}));
    EXPECT_EQ(s_fake.dumps, 1u);
    // Only the unhandled ".examine" reached the server, with the target.
    ASSERT_EQ(s_fake.sent.size(), 1u);
    EXPECT_EQ(s_fake.sent[0].line, u"/.examine");
    // This is the first ".examine", typed while no target was chosen, hence 0. The second, with
    // target 41, became GM_MSG_EXAMINE and was not sent.
    EXPECT_EQ(s_fake.sent[0].target, 0u);
    // TearDown destroys only m_chat, so the listener is removed by the test.
    FrameDestroy(listener);
}

TEST_F(GmChatTest, ASlashLineWithAChosenTargetNamesIt) {
    MakeChat();
    s_fake.manual = true;
    s_fake.target = 77;
    Open(0);
    Type(Message(), u"/wave");
    Key(Message(), KEY_ENTER);
    Open(0);
    Type(Message(), u"wave");
    Key(Message(), KEY_ENTER);
    ASSERT_EQ(s_fake.sent.size(), 2u);
    // Only a line that begins with a slash carries the target; the plain text sent under the same
    // conditions goes out with 0.
    EXPECT_EQ(s_fake.sent[0].target, 77u);
    EXPECT_EQ(s_fake.sent[1].target, 0u);
}

TEST_F(GmChatTest, WithoutAGuildItsTabsFallBack) {
    // The stored tab is read when the window is created, so it is set first.
    PrefSetValue(PREF_VALUE_CHAT_TAB, 2);
    MakeChat();
    EXPECT_EQ(GmChatGetTab(m_chat), 2u);
    // Tab 2 needs a guild, so losing it moves the window from 2 to 0.
    FrameBroadcast(GUILD_MSG_LEFT, nullptr, nullptr);
    EXPECT_EQ(GmChatGetTab(m_chat), 0u);
    const FrameId tabs = Child(GM_CHAT_CHILD_TABS);
    // Tabs 1 and 2 carry CHAT_TAB_NEEDS_GUILD and go together; tab 3 has no flags and stays
    // usable.
    EXPECT_FALSE(GmChatPageUsable(tabs, 1));
    EXPECT_FALSE(GmChatPageUsable(tabs, 2));
    EXPECT_TRUE(GmChatPageUsable(tabs, 3));
    // Choosing a disabled tab by its hotkey does nothing.
    Key(m_chat, GmChatTabHotkey(2), FRAME_MOD_SHIFT);
    EXPECT_EQ(GmChatGetTab(m_chat), 0u);
    FrameBroadcast(GUILD_MSG_JOINED, nullptr, nullptr);
    // The same key that did nothing above works as soon as the guild is back.
    Key(m_chat, GmChatTabHotkey(2), FRAME_MOD_SHIFT);
    EXPECT_EQ(GmChatGetTab(m_chat), 2u);
}

TEST_F(GmChatTest, AStoredWhisperTabWithoutANameStartsOnTheFirstTab) {
    PrefSetValue(PREF_VALUE_CHAT_TAB, CHAT_TAB_WHISPER);
    PrefSetValue(PREF_VALUE_CHAT_STATE, GM_CHAT_FULL);
    MakeChat();
    // A stored whisper tab has nobody to write to, so it is dropped, while the stored state is
    // still used.
    EXPECT_EQ(GmChatGetTab(m_chat), 0u);
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_FULL);
}

TEST_F(GmChatTest, AnObserverHasNeitherTheFirstNorTheTradeTab) {
    s_fake.observing = true;
    // Tab 4 is off while observing, so the stored choice cannot be used.
    PrefSetValue(PREF_VALUE_CHAT_TAB, 4);
    MakeChat();
    // The first usable tab by code: the alliance.
    EXPECT_EQ(GmChatGetTab(m_chat), 1u);
    EXPECT_FALSE(GmChatPageUsable(Child(GM_CHAT_CHILD_TABS), 0));
}

TEST_F(GmChatTest, ATabHotkeyIsATabSwitchOnlyInAnEmptyLine) {
    MakeChat();
    Open(0);
    FrameSetFocus(Message());
    Type(Message(), u"a");
    // With text in the line the key belongs to the text, so the tab stays.
    Key(Message(), GmChatTabHotkey(3), FRAME_MOD_SHIFT);
    EXPECT_EQ(GmChatGetTab(m_chat), 0u);
    // Emptying the line is enough to make the same key switch tabs.
    Type(Message(), u"");
    Key(Message(), GmChatTabHotkey(3), FRAME_MOD_SHIFT);
    EXPECT_EQ(GmChatGetTab(m_chat), 3u);
    // Without Shift the key is text.
    Key(Message(), GmChatTabHotkey(4), 0);
    EXPECT_EQ(GmChatGetTab(m_chat), 3u);
}

TEST_F(GmChatTest, AppendingPastTheLineShowsAWarningAndLeavesTheLine) {
    MakeChat();
    // 100 and then 20 characters fill the line to exactly 120, the most it holds, so the single
    // character after them is the first that does not fit.
    const std::u16string hundred(100, u'x');
    FrameBroadcast(CHAT_MSG_APPEND_TEXT, const_cast<char16_t*>(hundred.c_str()), nullptr);
    // Appended text opens the closed window in full.
    EXPECT_EQ(GmChatGetState(m_chat), GM_CHAT_FULL);
    EXPECT_EQ(Text(Message()), hundred);
    const std::u16string twenty(20, u'y');
    FrameBroadcast(CHAT_MSG_APPEND_TEXT, const_cast<char16_t*>(twenty.c_str()), nullptr);
    EXPECT_EQ(Text(Message()).size(), 120u);
    // Reaching the limit exactly is still allowed and gives no warning.
    EXPECT_TRUE(s_fake.shownChannels.empty());
    FrameBroadcast(CHAT_MSG_APPEND_TEXT, const_cast<char16_t*>(u"z"), nullptr);
    // The text that does not fit is refused whole and the line keeps what it had.
    EXPECT_EQ(Text(Message()).size(), 120u);
    // One entry means one message, shown for the third append alone.
    EXPECT_EQ(s_fake.shownChannels, (std::vector<uint32_t>{7}));
}

TEST_F(GmChatTest, ALineTheCheckRefusesCannotBeSentAndIsWhite) {
    MakeChat();
    Open(3);
    Type(Message(), u"bad \u0378 char");
    // Typing alone triggers the check; no Enter is needed.
    EXPECT_NE(GmChatGetLineFlags(m_chat), 0u);
    // The warning is a child of the message edit, created when the line fails and gone again once
    // it passes.
    EXPECT_NE(FrameGetChild(Message(), GM_CHAT_CHILD_WARNING), 0u);
    uint32_t color = 0;
    // The edit asks for its colour through a notice and reads the answer from the out pointer.
    FrameNotify(Message(), GM_CHAT_NOTIFY_COLOR, 0, &color);
    EXPECT_EQ(color, 0xFFFFFFFFu);
    Key(Message(), KEY_ENTER);
    EXPECT_TRUE(s_fake.sent.empty());
    Type(Message(), u"good");
    EXPECT_EQ(GmChatGetLineFlags(m_chat), 0u);
    EXPECT_EQ(FrameGetChild(Message(), GM_CHAT_CHILD_WARNING), 0u);
    FrameNotify(Message(), GM_CHAT_NOTIFY_COLOR, 0, &color);
    // Tab 3's own colour from the tab table returns when the line passes again.
    EXPECT_EQ(color, 0xFF80C0FFu);
}

TEST_F(GmChatTest, UnfinishedTextSurvivesARebuild) {
    MakeChat();
    Send(GM_CHAT_MSG_WHISPER, const_cast<char16_t*>(u"Brannoc"));
    Type(Message(), u"half a tho");
    // Destroyed and built again with no reset in between, so what comes back must have been kept
    // outside the window.
    FrameDestroy(m_chat);
    MakeChat();
    EXPECT_EQ(Text(Message()), u"half a tho");
    EXPECT_EQ(Text(Name()), u"Brannoc");
}

TEST_F(GmChatTest, HistoryStepsBackThroughSentLines) {
    MakeChat();
    // In full the window stays open after each Enter, so both lines go through the same edit.
    Send(GM_CHAT_MSG_OPEN_FULL);
    for (const char16_t* line : {u"first", u"second"}) {
        Type(Message(), line);
        Key(Message(), KEY_ENTER);
    }
    // The newest line comes first, and each further press goes one line back.
    Key(Message(), KEY_UP);
    EXPECT_EQ(Text(Message()), u"second");
    Key(Message(), KEY_UP);
    EXPECT_EQ(Text(Message()), u"first");
}

// Here the view creates the chat window, so these tests cover the way from the view's key actions
// to the window.
class GmChatViewTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        PrefResetForTest();
        PrefLoad();
        ChatEditReset();
        s_fake = FakeChatWorld{};
        const GmChatServices services = FakeServices();
        GmChatSetServices(&services);
        // Must come before MakeView, since the view builds its children from the registered
        // procedures.
        GmChatInstall();
    }
    void TearDown() override {
        // The base is torn down first, so the services are still set for as long as the view
        // lives.
        GmViewTest::TearDown();
        // Undoes GmChatInstall, so that later view tests do not get a chat window.
        GmViewRegisterHudProc(GM_VIEW_CODE_CHAT, nullptr);
        GmChatSetServices(nullptr);
        PrefResetForTest();
    }
};

TEST_F(GmChatViewTest, EnterInTheWorldOpensTheLineAndTheToggleClosesIt) {
    MakeView();
    const FrameId chat = FrameGetChild(m_view, GM_VIEW_CODE_CHAT);
    ASSERT_NE(chat, 0u);
    EXPECT_EQ(GmChatGetState(chat), GM_CHAT_CLOSED);
    // Action 136 opens the single line and puts the focus in its message edit, ready for typing.
    GmViewOnKeyAction(m_view, 136, 0);
    EXPECT_EQ(GmChatGetState(chat), GM_CHAT_LINE);
    EXPECT_EQ(FrameGetFocus(), FrameGetChild(chat, GM_CHAT_CHILD_MESSAGE));
    // The toggle closes the window from the line state as well; pressed again when closed, it
    // opens in full and not as a line.
    GmViewOnKeyAction(m_view, 161, 0);
    EXPECT_EQ(GmChatGetState(chat), GM_CHAT_CLOSED);
    GmViewOnKeyAction(m_view, 161, 0);
    EXPECT_EQ(GmChatGetState(chat), GM_CHAT_FULL);
    // Reply: the last whisper partner.
    ChatEditEnableNames();
    // The name added last is the one that the reply action takes.
    ChatEditAddRecentName(u"Wenna Holt");
    GmViewOnKeyAction(m_view, 190, 0);
    // The window was on another tab, so the reply has to change the tab and fill in the name.
    EXPECT_EQ(GmChatGetTab(chat), CHAT_TAB_WHISPER);
    char16_t name[32] = {};
    CtlEditGetText(FrameGetChild(chat, GM_CHAT_CHILD_NAME), name, 32);
    EXPECT_EQ(std::u16string(name), u"Wenna Holt");
}

}  // namespace
