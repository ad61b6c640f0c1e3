// The error dialog's window driven by a player who types notes, unticks
// the address box and sends, or who closes the window; and the hand-off file
// the crash reporter leaves for it.
#include "Game/Download/Window/DnErrDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Os/Err.h"
#include "Base/Os/Posix/Exe/ErrDump/EdMailTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/Window/DnDlgText.h"
#include "Game/Download/Window/DnPresenterTestUtil.h"

namespace {

// Carries both the script of one test (the two flags) and what its run left behind. pumps counts
// the calls for input, and the presenter picks the player's next step from that count.
struct Player {
    bool closeAtOnce = false;
    bool showDetails = false;
    unsigned pumps = 0;
    std::vector<uint32_t> heights;  // of the windows opened
};
// The presenter's functions capture nothing, so the script has to live outside them. It is shared
// by the tests, which is why SetUp resets it.
Player s_player;

// Clicks the middle of a control where the dialog lays it out (its rows
// follow the dialog texts).
void Click(std::vector<DnInput>* input, uint32_t id) {
    // Lays out a scratch dialog without the details just to read the control's rectangle, so the
    // point is right only while the real window hides its details too.
    CErrDialog dialog({}, ErrMailDefaults());
    const uint32_t height = DnErrDialogHeight(false);
    CDnDlgWindow window(DN_ERR_WIDTH, height, DN_ERR_WIDTH, height);
    DnErrDialogLayout(&window, dialog, false);
    const DnRect r = window.FindId(id)->rect;
    const int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // Press and release land on the same point, which makes them one click on the control. Both
    // are appended, so clicks happen in the order of the Click calls.
    input->push_back({DN_INPUT_MOUSE_DOWN, 0, false, x, y});
    input->push_back({DN_INPUT_MOUSE_UP, 0, false, x, y});
}

// Stands in for a real display: opening a window notes its height and succeeds, pictures are
// dropped, and the input function acts the player. When that one returns false, the player has
// closed the window.
const DnPresenter kPlayer = {
    [](const char*, uint32_t, uint32_t height) {
        s_player.heights.push_back(height);
        return true;
    },
    [](const std::vector<uint8_t>&, uint32_t, uint32_t) {},
    [](std::vector<DnInput>* input, uint32_t) {
        // Leaves before anything is counted or typed, so the dialog ends without having had a
        // single input.
        if (s_player.closeAtOnce)
            return false;
        // Counted before it is tested, so the first call sees 1 and types the notes, and later
        // calls take the other branches.
        ++s_player.pumps;
        if (s_player.pumps == 1) {
            // The layout gives the notes the focus, so the text reaches them without a click. It
            // must come before the click on send, since the notes are disabled while the mail
            // goes.
            for (char16_t ch : std::u16string(u"it froze"))
                input->push_back({DN_INPUT_TEXT, ch, false, 0, 0});
            if (s_player.showDetails) {
                Click(input, DN_ERR_DETAILS);
                return true;
            }
            // SetUp stores a reply address, and with one the box starts ticked; one click
            // therefore clears it.
            Click(input, DN_ERR_INCLUDE_REPLY);  // the address box: unticked
            Click(input, DN_ERR_SEND);
        } else if (s_player.showDetails) {
            return false;  // seen the details, closes the window
        } else {
            // Once sent, the message's OK closes the dialog.
            Click(input, DN_ERR_MESSAGE_OK);
        }
        return true;
    },
    [] {},
    nullptr,
};

class DnErrDialogTest : public testing::Test {
protected:
    // The presenter and the reply address are settings of the whole program, so TearDown puts both
    // back for the tests that don't use this fixture.
    void SetUp() override {
        s_player = {};
        DnSetTestPresenter(&kPlayer);
        ErrSetReplyAddress(u"player@example.test");
    }
    void TearDown() override {
        DnSetTestPresenter(nullptr);
        ErrSetReplyAddress(u"");
    }
    // The timeout of 10000 is what the button shows as "Cancel send:10" when the send has just
    // begun. The two recipients share one string, parted by a semicolon.
    static ErrMailSettings Settings(const TestRelay& relay) {
        return {relay.RelayText(), "bugs@example.test; triage@example.test", "noreply@example.test",
                "example.test", 10000};
    }
    // These fields come back in the mail's subject as "Error:Assertion Hm (Str.cpp:9)".
    static ErrDialogReport Report() { return {"Hm", "Assertion", "Str.cpp", 9, "report line\n"}; }
};

TEST_F(DnErrDialogTest, SendMailsTheNotesWithoutTheUntickedAddress) {
    TestRelay relay;
    DnErrDialogRun(Report(), Settings(relay));
    // What the relay received is read only after Join(), when its side of the conversation is
    // over.
    relay.Join();
    const std::string& got = relay.Received();
    EXPECT_NE(got.find("Subject: Error:Assertion Hm (Str.cpp:9) (notes)\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("User notes:\r\nit froze\r\n"), std::string::npos) << got;
    // With the box unticked, the sender of the settings takes the place of the player's address;
    // the last check makes sure that address is nowhere else in the mail either.
    EXPECT_NE(got.find("*--> Email from <--*\r\nnoreply@example.test\r\n"), std::string::npos) << got;
    EXPECT_EQ(got.find("player@example.test"), std::string::npos) << got;
}

TEST_F(DnErrDialogTest, ClosingTheWindowSendsNothing) {
    s_player.closeAtOnce = true;
    TestRelay relay(TestRelay::SILENT_AFTER_GREETING);
    DnErrDialogRun(Report(), Settings(relay));
    relay.Join();
    EXPECT_EQ(relay.Received(), "");
}

TEST_F(DnErrDialogTest, DetailsGrowTheWindowAndKeepTheNotes) {
    s_player.showDetails = true;
    TestRelay relay(TestRelay::SILENT_AFTER_GREETING);
    DnErrDialogRun(Report(), Settings(relay));
    relay.Join();
    // Comparing the whole list also proves the number of openings: once without the details, once
    // more at the greater height, and no third time.
    EXPECT_EQ(s_player.heights, (std::vector<uint32_t>{DnErrDialogHeight(false), DnErrDialogHeight(true)}));
    EXPECT_EQ(relay.Received(), "");
}

TEST_F(DnErrDialogTest, LayoutFocusesTheNotesAndFollowsTheSend) {
    // Declared before the dialog, so the relay is still there until the dialog has been closed and
    // destroyed.
    TestRelay relay(TestRelay::SILENT_AFTER_GREETING);
    CErrDialog dialog(Report(), Settings(relay));
    CDnDlgWindow window(DN_ERR_WIDTH, DnErrDialogHeight(false), DN_ERR_WIDTH, DnErrDialogHeight(false));
    DnErrDialogLayout(&window, dialog, false);
    EXPECT_TRUE(window.FindId(DN_ERR_NOTES)->flags & DN_CTL_FOCUSED);
    EXPECT_TRUE(window.FindId(DN_ERR_REPORT)->flags & DN_CTL_HIDDEN);
    EXPECT_EQ(window.FindId(DN_ERR_INCLUDE_REPLY)->value, 1u);
    dialog.PressSend("", false, 0);
    // PressSend changes only the dialog; the controls show the new state after this call.
    DnErrDialogUpdate(&window, dialog);
    EXPECT_EQ(window.FindId(DN_ERR_SEND)->text, u"Cancel send:10");
    EXPECT_TRUE(window.FindId(DN_ERR_CANCEL)->flags & DN_CTL_HIDDEN);
    EXPECT_TRUE(window.FindId(DN_ERR_NOTES)->flags & DN_CTL_DISABLED);
    dialog.Close();
}

// Where a control's text goes short of its rectangle: too wide on one line,
// too many wrapped lines, or a line taller than the rectangle. Empty when
// it fits.
std::string Overflow(const DnControl& c) {
    const int32_t width = c.rect.right - c.rect.left, height = c.rect.bottom - c.rect.top;
    const int32_t line = int32_t(DnTextDesignHeight(c.textFlags));
    int32_t room = width;
    switch (c.kind) {
        case DN_BUTTON:
            room = width - 8;  // the frame and a little air
            break;
        case DN_CHECK_BOX:
            room = width - 13 - 4;  // the box and the gap after it
            break;
        case DN_TEXT:
            break;
        default:
            // Other kinds aren't measured and count as fitting.
            return "";
    }
    if (c.text.empty())
        return "";
    // Wrapped text is judged by its height alone: 3 lines of 16 need 48, so a rectangle 40 high
    // yields "3 lines of 16".
    if (c.textFlags & DN_TEXT_WRAP) {
        const int32_t lines = int32_t(DnTextLineCount(c.text, uint32_t(width), c.textFlags));
        return lines * line <= height ? "" : std::to_string(lines) + " lines of " + std::to_string(line);
    }
    const int32_t textWidth = int32_t(DnTextWidth(c.text, c.textFlags));
    // A button 80 wide leaves room for 72, so a text of 75 is reported as "text 75 wide in 72".
    if (textWidth > room)
        return "text " + std::to_string(textWidth) + " wide in " + std::to_string(room);
    return line <= height ? "" : "line " + std::to_string(line) + " high in " + std::to_string(height);
}

bool Overlap(const DnRect& a, const DnRect& b) {
    // The comparisons are strict, so controls that merely touch don't overlap: one ending at x =
    // 100 and one starting at x = 100 lie side by side.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every shown control lies inside the window, beside the others (only the
// background panel lies under them) and holds its text, with the dialog's
// own texts and with longer ones, as another language's may be.
TEST(DnErrDialogLayoutTest, EveryControlLiesInsideItsRowAndTheWindow) {
    const std::string longer(
        "&Please enter here any notes you think might be helpful to us in solving this problem, such as what "
        "you were doing when it happened and whether it happened before.");
    for (bool longTexts : {false, true}) {
        const char* notesLabel = ErrGetDialogText(4);  // kept by pointer
        if (longTexts)
            ErrSetDialogText(4, longer.c_str());
        for (bool details : {false, true}) {
            TestRelay relay(TestRelay::SILENT_AFTER_GREETING);
            CErrDialog dialog({"Hm", "Assertion", "Str.cpp", 9, "report line\n"},
                              {relay.RelayText(), "bugs@example.test", "noreply@example.test", "example.test",
                               10000});
            const uint32_t height = DnErrDialogHeight(details);
            CDnDlgWindow window(DN_ERR_WIDTH, height, DN_ERR_WIDTH, height);
            DnErrDialogLayout(&window, dialog, details);
            std::vector<const DnControl*> shown;
            for (const DnControl& c : window.Controls())
                if (!(c.flags & DN_CTL_HIDDEN) && c.kind != DN_PANEL)
                    shown.push_back(&c);
            // Without this, a layout that showed nothing would pass, as the loop below would have
            // nothing to check.
            ASSERT_GE(shown.size(), 8u);
            for (const DnControl* c : shown) {
                const std::string name = "control " + std::to_string(c->id) + (details ? " with" : " without") +
                                         " details" + (longTexts ? ", long texts" : "");
                EXPECT_TRUE(c->rect.left >= 0 && c->rect.top >= 0 && c->rect.right <= int32_t(DN_ERR_WIDTH) &&
                            c->rect.bottom <= int32_t(height))
                    << name;
                EXPECT_EQ(Overflow(*c), "") << name;
                // Each pair is met twice, once from either side; only the control itself is
                // skipped.
                for (const DnControl* other : shown)
                    EXPECT_TRUE(other == c || !Overlap(c->rect, other->rect)) << name << " and " << other->id;
            }
            dialog.Close();
        }
        // Has to happen while the longer string still exists, because the dialog texts hold just
        // the pointer to it.
        ErrSetDialogText(4, notesLabel);
    }
    EXPECT_GT(DnErrDialogHeight(true), DnErrDialogHeight(false));
}

TEST(DnErrDialogHandoffTest, ReadsTheReportAndRefusesWhatIsNotOne) {
    TestTempFolder folder("hm-errdialog");
    const std::string path = folder.Path("CrashDialog.txt");
    ASSERT_TRUE(
        TestWriteFile(path, "HmErrorDialog 1\nException\nEdError.cpp\n1737\nme@example.test\nthe report\n"));
    ErrDialogReport report;
    std::string reply;
    ASSERT_TRUE(DnErrDialogReadHandoff(path, &report, &reply));
    EXPECT_EQ(report.kind, "Exception");
    EXPECT_EQ(report.source, "EdError.cpp");
    EXPECT_EQ(report.line, 1737u);
    EXPECT_EQ(report.report, "the report\n");
    EXPECT_EQ(reply, "me@example.test");
    // Each text spoils one thing: an empty file, another number in the mark, a line number that
    // isn't all digits, an empty kind, a missing reply address line, and a line number of 2^32,
    // one more than 32 bits hold.
    for (const char* bad : {"", "HmErrorDialog 2\nA\nf\n1\n\nr", "HmErrorDialog 1\nA\nf\nx1\n\nr",
                            "HmErrorDialog 1\n\nf\n1\n\nr", "HmErrorDialog 1\nA\nf\n1\n",
                            "HmErrorDialog 1\nA\nf\n4294967296\n\nr"}) {
        ASSERT_TRUE(TestWriteFile(path, bad));
        EXPECT_FALSE(DnErrDialogReadHandoff(path, &report, &reply)) << bad;
    }
    EXPECT_FALSE(DnErrDialogReadHandoff(folder.Path("missing"), &report, &reply));
    // The counterpart of the refusals: the largest 32-bit line number is taken, and both the reply
    // address and the report may be empty.
    ASSERT_TRUE(DnErrDialogParseHandoff("HmErrorDialog 1\nA\nf\n4294967295\n\n", &report, &reply));
    EXPECT_EQ(report.line, 4294967295u);
}

// The relay comes from the user's setting when it holds a host and port,
// else it is the maker's.
TEST(DnErrMailSettingsTest, RelayFromTheSettingOrTheDefault) {
    TestTempFolder folder("hm-errmail");
    ASSERT_TRUE(folder.Made());
    // Points the settings at files in the temporary folder, so the player's own are neither read
    // nor changed.
    OsRegSetHiveFiles(TestWide(folder.Path("machine.ini")).c_str(), TestWide(folder.Path("user.ini")).c_str());
    const std::string builtIn = ErrMailDefaults().relay;
    EXPECT_EQ(DnErrMailSettings().relay, builtIn);
    EXPECT_EQ(builtIn, "crashmail.hollowmere.net:6112");
    OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_ALL);
    ASSERT_NE(key, nullptr);
    struct Case {
        std::u16string value;
        std::string relay;
    };
    // An empty value, a blank, a line break and a letter outside ASCII each fall back to the
    // default. The length limit lies between the last two runs of "a": 127 characters are taken,
    // 128 are not.
    const Case kCases[] = {
        {u"relay.example.test:2525", "relay.example.test:2525"},
        {u"", builtIn},
        {u"relay example:25", builtIn},
        {u"relay.example.test:25\r\nrcpt", builtIn},
        {std::u16string(127, u'a'), std::string(127, 'a')},
        {std::u16string(128, u'a'), builtIn},
        {u"r\u00e9lay:25", builtIn},
    };
    for (const Case& c : kCases) {
        // Each round overwrites the same value, and the settings are read afresh after it.
        OsRegSetString(key, u"CrashMailRelay", c.value.c_str());
        const ErrMailSettings settings = DnErrMailSettings();
        EXPECT_EQ(settings.relay, c.relay);
        // The user's setting replaces the relay alone; who gets the mail stays as it was.
        EXPECT_EQ(settings.recipients, ErrMailDefaults().recipients);
    }
    OsRegCloseKey(key);
    // Undone before the temporary folder goes out of scope, so that no later test uses files in
    // it.
    OsRegSetHiveFiles(nullptr, nullptr);
}

}  // namespace
