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
#include "Game/Download/Window/DnSplash.h"

namespace {

struct Player {
    bool closeAtOnce = false;
    bool showDetails = false;
    unsigned pumps = 0;
    std::vector<uint32_t> heights;  // of the windows opened
};
Player s_player;

void Click(std::vector<DnInput>* input, int32_t x, int32_t y) {
    input->push_back({DN_INPUT_MOUSE_DOWN, 0, false, x, y});
    input->push_back({DN_INPUT_MOUSE_UP, 0, false, x, y});
}

const DnPresenter kPlayer = {
    [](const char*, uint32_t, uint32_t height) {
        s_player.heights.push_back(height);
        return true;
    },
    [](const std::vector<uint8_t>&, uint32_t, uint32_t) {},
    [](std::vector<DnInput>* input, uint32_t) {
        if (s_player.closeAtOnce)
            return false;
        ++s_player.pumps;
        if (s_player.pumps == 1) {
            for (char16_t ch : std::u16string(u"it froze"))
                input->push_back({DN_INPUT_TEXT, ch, false, 0, 0});
            if (s_player.showDetails) {
                Click(input, 60, 107);
                return true;
            }
            Click(input, 300, 130);  // the address box: unticked
            Click(input, 400, 107);  // send
        } else if (s_player.showDetails) {
            return false;  // seen the details, closes the window
        } else {
            // Once sent, the message's OK closes the dialog.
            Click(input, 560, 107);
        }
        return true;
    },
    [] {},
    nullptr,
};

class DnErrDialogTest : public testing::Test {
protected:
    void SetUp() override {
        s_player = {};
        DnSplashSetPresenter(&kPlayer);
        ErrSetReplyAddress(u"player@example.test");
    }
    void TearDown() override {
        DnSplashSetPresenter(nullptr);
        ErrSetReplyAddress(u"");
    }
    static ErrMailSettings Settings(const TestRelay& relay) {
        return {relay.RelayText(), "bugs@example.test; triage@example.test", "noreply@example.test",
                "example.test", 10000};
    }
    static ErrDialogReport Report() { return {"Hm", "Assertion", "Str.cpp", 9, "report line\n"}; }
};

TEST_F(DnErrDialogTest, SendMailsTheNotesWithoutTheUntickedAddress) {
    TestRelay relay;
    DnErrDialogRun(Report(), Settings(relay));
    relay.Join();
    const std::string& got = relay.Received();
    EXPECT_NE(got.find("Subject: Error:Assertion Hm (Str.cpp:9) (notes)\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("User notes:\r\nit froze\r\n"), std::string::npos) << got;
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
    EXPECT_EQ(s_player.heights, (std::vector<uint32_t>{DN_ERR_HEIGHT, DN_ERR_DETAILS_HEIGHT}));
    EXPECT_EQ(relay.Received(), "");
}

TEST_F(DnErrDialogTest, LayoutFocusesTheNotesAndFollowsTheSend) {
    TestRelay relay(TestRelay::SILENT_AFTER_GREETING);
    CErrDialog dialog(Report(), Settings(relay));
    CDnDlgWindow window(DN_ERR_WIDTH, DN_ERR_HEIGHT, DN_ERR_WIDTH, DN_ERR_HEIGHT);
    DnErrDialogLayout(&window, dialog, false);
    EXPECT_TRUE(window.FindId(DN_ERR_NOTES)->flags & DN_CTL_FOCUSED);
    EXPECT_TRUE(window.FindId(DN_ERR_REPORT)->flags & DN_CTL_HIDDEN);
    EXPECT_EQ(window.FindId(DN_ERR_INCLUDE_REPLY)->value, 1u);
    dialog.PressSend("", false, 0);
    DnErrDialogUpdate(&window, dialog);
    EXPECT_EQ(window.FindId(DN_ERR_SEND)->text, u"Cancel send:10");
    EXPECT_TRUE(window.FindId(DN_ERR_CANCEL)->flags & DN_CTL_HIDDEN);
    EXPECT_TRUE(window.FindId(DN_ERR_NOTES)->flags & DN_CTL_DISABLED);
    dialog.Close();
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
    for (const char* bad : {"", "HmErrorDialog 2\nA\nf\n1\n\nr", "HmErrorDialog 1\nA\nf\nx1\n\nr",
                            "HmErrorDialog 1\n\nf\n1\n\nr", "HmErrorDialog 1\nA\nf\n1\n",
                            "HmErrorDialog 1\nA\nf\n4294967296\n\nr"}) {
        ASSERT_TRUE(TestWriteFile(path, bad));
        EXPECT_FALSE(DnErrDialogReadHandoff(path, &report, &reply)) << bad;
    }
    EXPECT_FALSE(DnErrDialogReadHandoff(folder.Path("missing"), &report, &reply));
    ASSERT_TRUE(DnErrDialogParseHandoff("HmErrorDialog 1\nA\nf\n4294967295\n\n", &report, &reply));
    EXPECT_EQ(report.line, 4294967295u);
}

// The relay comes from the user's setting when it holds a host and port,
// else it is the maker's.
TEST(DnErrMailSettingsTest, RelayFromTheSettingOrTheDefault) {
    TestTempFolder folder("hm-errmail");
    ASSERT_TRUE(folder.Made());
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
        OsRegSetString(key, u"CrashMailRelay", c.value.c_str());
        const ErrMailSettings settings = DnErrMailSettings();
        EXPECT_EQ(settings.relay, c.relay);
        EXPECT_EQ(settings.recipients, ErrMailDefaults().recipients);
    }
    OsRegCloseKey(key);
    OsRegSetHiveFiles(nullptr, nullptr);
}

}  // namespace
