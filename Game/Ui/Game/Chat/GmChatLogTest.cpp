// The chat log as frames over the chat module's history: 512 recycled
// lines, the view kept or followed, time stamps, channel filters, links and
// quoting in the shown text, clicks on names and template links, dropped
// channels and the fade on the frame clock.
#include "Game/Ui/Game/Chat/GmChatLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Dialog/DlgOptions.h"

namespace {

// The services below are lambdas without captures, so what they read and what they record lives at
// file level. It outlasts a single test, which is why SetUp resets it.
std::set<uint32_t> s_hidden;
bool s_timeStamps = false;
std::vector<std::u16string> s_targeted, s_namesToWindow;
struct Opened {
    uint32_t type;
    std::u16string code, name;
};
std::vector<Opened> s_opened;

// The first letter of a code decides its type: S gives 0, E gives 1 and anything else 2, which
// stands for a bad code. The filter leaves the text alone and the clock shows 09:41 for every
// time, so the expected texts are fixed.
const GmChatLogServices kServices = {
    [](const std::u16string& code) -> uint32_t { return code[0] == u'S' ? 0u : code[0] == u'E' ? 1u : 2u; },
    [](std::u16string*) {},
    [](uint32_t channel) { return s_hidden.count(channel) != 0; },
    [] { return s_timeStamps; },
    [](uint64_t) { return std::u16string(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"09:41")})); },
    [](const char16_t name[]) { s_targeted.push_back(name); },
};

// The chat window's place: it hears the names the log tells it of.
int32_t WindowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        // The notification's parameter carries a pointer to the name's characters, which are
        // copied into the record here.
        if (n && n->notifyId == CHAT_LOG_NOTIFY_NAME && n->param)
            s_namesToWindow.push_back(reinterpret_cast<const char16_t*>(n->param));
        return 1;
    }
    // Template links arrive as a broadcast, so the window signs up for that message when it is
    // created. Creation then still goes on to the base procedure.
    if (hdr.msgId == FRAME_MSG_CREATE)
        FrameRegisterMsg(hdr.frameId, UI_MSG_TEMPLATE_OPEN);
    if (hdr.msgId == UI_MSG_TEMPLATE_OPEN && data) {
        const auto* msg = static_cast<const GmChatTemplateOpenMsg*>(data);
        s_opened.push_back({msg->type, msg->code, msg->name});
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

// Sets up the test services, an empty record and the chat history before the window. The log
// itself waits for Open, so a test can add lines to the history first.
class GmChatLogTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_hidden.clear();
        s_timeStamps = false;
        s_targeted.clear();
        s_namesToWindow.clear();
        s_opened.clear();
        GmChatLogSetServices(&kServices);
        ChatLogInit();
        m_window = FrameCreate(0, 0, 77, WindowProc, 0, nullptr);
        FrameSetRect(m_window, {0, 0}, {400, 300});
    }
    // Takes things down in the reverse order of SetUp: the window goes while the history and the
    // test services are still in place.
    void TearDown() override {
        FrameDestroy(m_window);
        ChatLogShutdown();
        GmChatLogSetServices(nullptr);
        CtlTest::TearDown();
    }
    FrameId Open() {
        m_log = FrameCreate(m_window, 0, 4, GmChatLogProc, 0, u"Log");
        FrameSetRect(m_log, {0, 0}, {400, 300});
        Settle();
        return m_log;
    }
    // Each round decodes waiting texts and then runs a frame pass. Three rounds let a later one
    // pick up what an earlier one set off, such as a new line whose text has yet to be decoded and
    // laid out.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            m_texts.Pump();
            Pass();
        }
    }
    void Say(uint32_t channel, const std::u16string& text) { ChatLogAddLine(m_texts.Coded(text).c_str(), channel); }
    // Frame time on by seconds, a rendered frame every 100 ms.
    void Run(float seconds) {
        // The small margin keeps rounding in the summed steps from adding a frame: Run(0.3f)
        // passes at about 0, 0.1 and 0.2 and stops at 0.3, which is three frames of 100 ms.
        for (float t = 0; t < seconds - 0.001f; t += 0.1f)
            Pass(100);
    }
    std::vector<FrameId> Lines() {
        // One place more than the log may hold, so that a line too many would show in the count
        // instead of being cut off.
        std::vector<FrameId> lines(CHAT_LOG_SIZE + 1);
        lines.resize(GmChatLogGetLines(m_log, lines.data(), uint32_t(lines.size())));
        return lines;
    }
    static FrameId TextOf(FrameId line) { return FrameGetChild(line, CHAT_LINE_CODE_TEXT); }
    static std::u16string Shown(FrameId line) { return CtlTextMlGetText(TextOf(line)); }
    // The flag travels in the data pointer itself, so off is sent as null.
    void Active(bool on) {
        FrameSend(m_log, CHAT_LOG_MSG_SET_ACTIVE, reinterpret_cast<void*>(uintptr_t(on)), nullptr);
        Settle();
    }
    CtlViewScrollData Scroll() { return CtlViewGetScrollState(GmChatLogGetView(m_log)); }
    // Only announces a change and stores no preference. The log's answers come from the test
    // services, so a test alters s_hidden or s_timeStamps before it calls this.
    void PrefChanged(uint32_t pref, uint32_t value) {
        PrefChangeMsg msg = {pref, value};
        FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &msg, nullptr);
        Settle();
    }

    CtlTestTexts m_texts;
    FrameId m_window = 0, m_log = 0;
};

std::u16string Line(int i) {
    const std::string s = "line " + std::to_string(i);
    return std::u16string(s.begin(), s.end());
}

TEST_F(GmChatLogTest, TheLineAfterFiveHundredAndTwelveReusesTheOldestAndStandsLast) {
    Open();
    for (int i = 1; i <= 512; ++i)
        Say(0, Line(i));
    Settle();
    Say(0, Line(513));
    Settle();
    const std::vector<FrameId> lines = Lines();
    ASSERT_EQ(lines.size(), CHAT_LOG_SIZE);
    EXPECT_EQ(Shown(lines.front()), u"line 2");
    EXPECT_EQ(Shown(lines.back()), u"line 513");
    EXPECT_EQ(FrameGetChildCode(lines.back()), 0u);  // the first slot, reused
    EXPECT_EQ(FrameGetChildCode(lines.front()), 1u);

    // More lines between two looks than the log holds: the newest 512.
    for (int i = 514; i <= 1100; ++i)
        Say(0, Line(i));
    Settle();
    // 587 lines came in since the last look. The newest 512 of 1100 start at 1100 - 512 + 1 = 589.
    EXPECT_EQ(Shown(Lines().front()), u"line 589");
    EXPECT_EQ(Shown(Lines().back()), u"line 1100");
}

// The log is full here, so one more line also removes the oldest from the top. To hold the watched
// line still on the screen, the scroll position must shrink by the height that went away.
TEST_F(GmChatLogTest, AScrolledUpActiveLogKeepsItsLinesAndAnInactiveOneFollowsTheEnd) {
    Open();
    for (int i = 1; i <= 512; ++i)
        Say(0, Line(i));
    Settle();
    EXPECT_GE(Scroll().pos, Scroll().max - int32_t(Scroll().page));  // inactive: at the end
    Active(true);
    CtlViewSetScrollPos(GmChatLogGetView(m_log), Scroll().pos - 200);
    Settle();
    const FrameId watched = Lines()[300];
    const float before = FrameClientToScreen(watched, {0, 0}).y;
    const int32_t pos = Scroll().pos;
    Say(0, u"one more");
    Settle();
    EXPECT_FLOAT_EQ(FrameClientToScreen(watched, {0, 0}).y, before);
    EXPECT_LT(Scroll().pos, pos);
    // The view must not have jumped to the end either, which is where max less the page lies.
    EXPECT_LT(Scroll().pos, Scroll().max - int32_t(Scroll().page));

    // While inactive a new line brings the view to its end.
    Active(false);
    Say(0, u"and another");
    Settle();
    EXPECT_GE(Scroll().pos, Scroll().max - int32_t(Scroll().page));
}

TEST_F(GmChatLogTest, TurningTimeStampsOnRebuildsEveryLineWithOne) {
    Open();
    Say(0, u"first");
    Say(3, u"second");
    Settle();
    // Kept from before the change, to prove further down that the stamp's colour was not in the
    // line already.
    const std::u16string stampless = GmChatLogLineGetCoded(Lines()[0]);
    s_timeStamps = true;
    PrefChanged(CHAT_PREF_TIME_STAMPS, 1);
    const std::u16string colour = u"3372220415";  // 0xC8FFFFFF
    for (const FrameId line : Lines()) {
        const std::u16string coded = GmChatLogLineGetCoded(line);
        EXPECT_EQ(coded[0], TextEncodeId(CHAT_LOG_TEXT_TIME_STAMP)[0]);
        EXPECT_NE(coded.find(colour), std::u16string::npos);
        EXPECT_NE(coded.find(u"09:41"), std::u16string::npos);
    }
    EXPECT_EQ(stampless.find(colour), std::u16string::npos);
    EXPECT_NE(GmChatLogLineGetCoded(Lines()[1]).find(u"second"), std::u16string::npos);
}

TEST_F(GmChatLogTest, AFilterTurnedOffShowsTheOldLinesAtFullOpacity) {
    // Set before the log opens, so the line on channel 3 is hidden from the start. It still has a
    // frame and counts among the lines.
    s_hidden = {3};
    Open();
    Say(3, u"guild talk");
    Say(0, u"all talk");
    Settle();
    EXPECT_FALSE(FrameIsShown(Lines()[0]));
    EXPECT_TRUE(FrameIsShown(Lines()[1]));
    // Long enough for the visible line to fade out completely, so that the check after the change
    // covers both a line that was filtered and one that had faded.
    Run(CHAT_LOG_SHOW_SECONDS + CHAT_LOG_FADE_SECONDS + 0.5f);
    EXPECT_EQ(FrameGetOpacity(Lines()[1]), 0.0f);
    s_hidden.clear();
    PrefChanged(8, 0);
    for (const FrameId line : Lines()) {
        EXPECT_TRUE(FrameIsShown(line));
        EXPECT_EQ(FrameGetOpacity(line), 1.0f);
    }
}

// One text said on one channel and what the log should make of it. Template links are numbered
// from 2, because 1 is the link on a player's name.
struct LinkCase {
    const char* what;
    uint32_t channel;
    std::u16string text;
    std::vector<uint32_t> links;  // ids found in the shown text
    std::u16string quotedRest;    // text that stays quoted after the links
};

// The number in a quote tag counts the characters it covers: "try [Fire;S12]" is 4 + 10 = 14. A
// bad entry stops the search, so a good [Ward;E7] behind it stays plain text, whereas links made
// before it remain.
const LinkCase kLinkCases[] = {
    {"two builds on the all channel", 0, u"<quote>try [Fire;S12] or [Ward;E7]", {2, 3}, u""},
    {"no links on channel 3", 3, u"<quote>try [Fire;S12]", {}, u"<quote=14>try [Fire;S12]"},
    {"no links on channel 12", 12, u"<quote>try [Fire;S12]", {}, u"<quote=14>try [Fire;S12]"},
    {"an empty name ends the scan", 0, u"<quote>[;S12] [Ward;E7]", {}, u"<quote=16>[;S12] [Ward;E7]"},
    {"an empty code ends the scan", 0, u"<quote>[Fire;] [Ward;E7]", {}, u"<quote=17>[Fire;] [Ward;E7]"},
    {"a bad code ends the scan", 0, u"<quote>[Fire;Q1] [Ward;E7]", {}, u"<quote=19>[Fire;Q1] [Ward;E7]"},
    {"a bad code after a good one", 0, u"<quote>[Fire;S1] [Ward;Q7]", {2}, u"<quote=10> [Ward;Q7]"},
};

TEST_F(GmChatLogTest, TemplateCodesInAPlayersTextBecomeLinksWhereTheChannelAllows) {
    Open();
    for (const LinkCase& c : kLinkCases)
        Say(c.channel, c.text);
    Settle();
    const std::vector<FrameId> lines = Lines();
    ASSERT_EQ(lines.size(), std::size(kLinkCases));
    for (size_t i = 0; i < lines.size(); ++i) {
        const LinkCase& c = kLinkCases[i];
        const std::u16string shown = Shown(lines[i]);
        for (uint32_t id = 2; id < 6; ++id) {
            // The space after the number belongs to the search: a template link's tag goes on
            // after its id, and id 2 cannot match a longer number that starts with 2.
            const std::string open = "<a=" + std::to_string(id) + " ";
            const bool has = shown.find(std::u16string(open.begin(), open.end())) != std::u16string::npos;
            const bool want = std::find(c.links.begin(), c.links.end(), id) != c.links.end();
            EXPECT_EQ(has, want) << c.what << " link " << id;
        }
        // Compares the tail of the shown text. An empty quotedRest compares nothing, so the first
        // case rests on its links.
        EXPECT_EQ(shown.substr(shown.size() - c.quotedRest.size()), c.quotedRest) << c.what;
    }
}

// On channel 11 the paragraph tag gives way to a second quote, each one character long. On channel
// 0 the tag stays inside a single quote and is counted: a<p>b is 5 characters.
TEST_F(GmChatLogTest, OnTheHeroesChannelEachParagraphIsQuotedOnItsOwn) {
    Open();
    Say(11, u"pre<quote>a<p>b");
    Say(0, u"pre<quote>a<p>b");
    Settle();
    EXPECT_EQ(Shown(Lines()[0]), u"pre<quote=1>a<quote=1>b");
    EXPECT_EQ(Shown(Lines()[1]), u"pre<quote=5>a<p>b");
}

// While the chat is not in use its shown lines lie over the world: a press
// or the pointer over a line's text goes to what lies below it. In use,
// the lines' texts take the pointer, so that names and links can be
// clicked; a line that comes while the log is in use does too.
TEST_F(GmChatLogTest, OnlyALogInUseTakesThePointerOverItsLines) {
    Open();
    Say(0, u"<a=1>Mira Fenwick</a>: <quote>the ford is high");
    Settle();
    const FrameId text = TextOf(Lines()[0]);
    // Tries the middle of the text's frame and returns the frame that would receive the mouse
    // there.
    auto hit = [&](FrameId at, uint32_t mask) {
        const MathRect r = FrameGetOuterRect(at);
        return FrameHitTestMouse({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}, mask, nullptr);
    };
    for (uint32_t mask : {uint32_t(FRAME_MOUSE_LEFT), uint32_t(FRAME_MOUSE_HOVER)})
        EXPECT_EQ(hit(text, mask), m_window) << mask;
    Active(true);
    EXPECT_EQ(hit(text, FRAME_MOUSE_LEFT), text);
    Say(0, u"<a=1>Orla</a>: <quote>wait");
    Settle();
    const FrameId later = TextOf(Lines()[1]);
    EXPECT_EQ(hit(later, FRAME_MOUSE_LEFT), later);
    Active(false);
    for (FrameId t : {text, later}) {
        // The lines have not faded yet, so the pointer passes through to the window although they
        // are still visible.
        ASSERT_TRUE(FrameIsShown(FrameGetParent(t)));
        EXPECT_EQ(hit(t, FRAME_MOUSE_LEFT), m_window);
    }
}

// The number sent with the link notification tells a double click (1) from a single one (0).
// Targeting uses the bare name without the bracketed tag, while the window gets the link's whole
// text.
TEST_F(GmChatLogTest, ADoubleClickedNameTargetsThePlayerAndASingleClickTellsTheWindow) {
    Open();
    Say(0, u"<a=1>Mira Fenwick [Tide]</a>: <quote>hello");
    Settle();
    const FrameId text = TextOf(Lines()[0]);
    uint32_t flag = 1;
    FrameNotify(text, CTL_TEXTML_NOTIFY_LINK, 1, &flag);
    EXPECT_EQ(s_targeted, (std::vector<std::u16string>{u"Mira Fenwick"}));
    EXPECT_TRUE(s_namesToWindow.empty());
    flag = 0;
    FrameNotify(text, CTL_TEXTML_NOTIFY_LINK, 1, &flag);
    EXPECT_EQ(s_namesToWindow, (std::vector<std::u16string>{u"Mira Fenwick [Tide]"}));
    EXPECT_EQ(s_targeted.size(), 1u);
}

// Link 3 is clicked before link 2, so the records show that the id picks the template and not the
// order of clicks. An id without a link sends nothing.
TEST_F(GmChatLogTest, AClickedTemplateLinkBroadcastsItsTypeCodeAndName) {
    Open();
    Say(0, u"<a=1>Mira</a>: <quote>mine [Fire;S12] and [Ward;E7]");
    Settle();
    const FrameId text = TextOf(Lines()[0]);
    FrameNotify(text, CTL_TEXTML_NOTIFY_LINK, 3, nullptr);
    FrameNotify(text, CTL_TEXTML_NOTIFY_LINK, 2, nullptr);
    FrameNotify(text, CTL_TEXTML_NOTIFY_LINK, 9, nullptr);  // no such link
    ASSERT_EQ(s_opened.size(), 2u);
    EXPECT_EQ(s_opened[0].type, 1u);
    EXPECT_EQ(s_opened[0].code, u"E7");
    EXPECT_EQ(s_opened[0].name, u"Ward");
    EXPECT_EQ(s_opened[1].type, 0u);
    EXPECT_EQ(s_opened[1].code, u"S12");
    EXPECT_EQ(s_opened[1].name, u"Fire");
}

// Channel 14 is the highest one tried that is kept, and 15 is already dropped. Channel 7 is
// dropped too, although it lies below 14.
TEST_F(GmChatLogTest, LinesOnChannelsTheLogDoesNotKeepAreDropped) {
    Open();
    Say(20, u"from far away");
    Say(7, u"nowhere");
    Say(15, u"just past the channels");
    Say(14, u"relayed");
    Settle();
    const std::vector<FrameId> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Shown(lines[0]), u"relayed");
}

TEST_F(GmChatLogTest, ALineStaysItsTimeThenFadesOutAndTheActiveLogShowsItAgain) {
    Open();
    Say(0, u"soon gone");
    Settle();
    const FrameId line = Lines()[0];
    Run(CHAT_LOG_SHOW_SECONDS - 0.3f);
    EXPECT_EQ(FrameGetOpacity(line), 1.0f);
    uint32_t faded = 0;
    FrameSend(line, CHAT_LINE_MSG_GET_FADED, nullptr, &faded);
    EXPECT_EQ(faded, 0u);
    // Passes the end of the show time by half the fade. The line counts as faded as soon as the
    // fade is under way, not only at opacity 0. The tolerance of 0.1 allows for time moving in
    // whole frames.
    Run(0.3f + CHAT_LOG_FADE_SECONDS / 2);
    FrameSend(line, CHAT_LINE_MSG_GET_FADED, nullptr, &faded);
    EXPECT_EQ(faded, 1u);
    EXPECT_NEAR(FrameGetOpacity(line), 0.5f, 0.1f);
    Run(CHAT_LOG_FADE_SECONDS / 2 + 0.2f);
    EXPECT_EQ(FrameGetOpacity(line), 0.0f);

    Active(true);
    EXPECT_EQ(FrameGetOpacity(line), 1.0f);
    EXPECT_TRUE(FrameIsShown(line));
    // The line's time is long over, so leaving the chat hides its frame at once instead of
    // starting a new fade.
    Active(false);
    EXPECT_FALSE(FrameIsShown(line));

    // While the chat is in use a line that runs out of time stays.
    Active(true);
    Say(0, u"read now");
    Settle();
    Run(CHAT_LOG_SHOW_SECONDS + CHAT_LOG_FADE_SECONDS + 0.5f);
    EXPECT_EQ(FrameGetOpacity(Lines()[1]), 1.0f);
}

// A line that is already in the history when the log opens gets no show time: it starts at opacity
// 0, and only putting the log in use brings it up.
TEST_F(GmChatLogTest, LinesOfTheHistoryComeInUnseen) {
    Say(0, u"before the log");
    Open();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(FrameGetOpacity(Lines()[0]), 0.0f);
    Active(true);
    EXPECT_EQ(FrameGetOpacity(Lines()[0]), 1.0f);
    EXPECT_EQ(Shown(Lines()[0]), u"before the log");
}

}  // namespace
