// The error dialog's rules against the tests' relay: nothing goes before
// the player presses send, the reply address only when he ticks the box, one
// attempt counted down, and the end messages.
#include "Base/Os/Posix/Exe/ErrDump/EdDialog.h"

#include "Base/Os/Err.h"
#include "Base/Os/Posix/Exe/ErrDump/EdMailTestUtil.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The last field is the time limit in milliseconds; 10000 is what makes the countdown start at 10.
ErrMailSettings Settings(const TestRelay& relay) {
    return {relay.RelayText(), "bugs@example.test; triage@example.test", "noreply@example.test",
            "example.test", 10000};
}

// The line holding a lone dot would end an SMTP message early; the mail must carry it doubled, as
// the first test checks.
ErrDialogReport Report() {
    return {"Hm", "Assertion", "Str.cpp", 12, "the report\n.\n"};
}

// The mail thread's end, seen through the dialog's timer at a fixed time.
void TickUntilSent(CErrDialog* dialog, uint64_t nowMs) {
    // The fixed time keeps the deadline from passing, so only the mail's own result ends the loop;
    // yielding lets the mail and relay threads run.
    while (dialog->State() == ERR_DIALOG_SENDING)
        if (!dialog->Tick(nowMs))
            std::this_thread::yield();
}

TEST(EdDialogTest, SendMailsTheReportWithNotesAndTheTickedAddress) {
    ErrSetReplyAddress(u"player@example.test");
    TestRelay relay;
    CErrDialog dialog(Report(), Settings(relay));
    EXPECT_EQ(dialog.SendLabel(), ErrGetDialogText(0));
    EXPECT_TRUE(dialog.CancelVisible());
    dialog.PressSend("it froze", true, 1000);
    EXPECT_EQ(dialog.State(), ERR_DIALOG_SENDING);
    EXPECT_EQ(dialog.SendLabel(), "Cancel send:10");
    EXPECT_FALSE(dialog.CancelVisible());
    EXPECT_FALSE(dialog.InputsEnabled());
    TickUntilSent(&dialog, 1000);
    EXPECT_EQ(dialog.State(), ERR_DIALOG_SENT);
    EXPECT_EQ(dialog.EndMessage(), ErrGetDialogText(6));
    EXPECT_FALSE(dialog.SendVisible());
    // Wait for the relay to finish before reading what it collected.
    relay.Join();
    const std::string& got = relay.Received();
    EXPECT_NE(got.find("Subject: Error:Assertion Hm (Str.cpp:12) (notes)\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("the report\r\n..\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("*--> Email from <--*\r\nplayer@example.test\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("User notes:\r\nit froze\r\n"), std::string::npos) << got;
    // The address is global to the process, so it is cleared for the tests that follow.
    ErrSetReplyAddress(u"");
}

TEST(EdDialogTest, AddressStaysOutUnlessTheBoxIsTicked) {
    ErrSetReplyAddress(u"player@example.test");
    TestRelay relay;
    CErrDialog dialog(Report(), Settings(relay));
    // The address is set but the box is not ticked; the mail then names the settings' null sender
    // in its place.
    dialog.PressSend("", false, 0);
    TickUntilSent(&dialog, 0);
    EXPECT_EQ(dialog.State(), ERR_DIALOG_SENT);
    relay.Join();
    EXPECT_EQ(relay.Received().find("player@example.test"), std::string::npos) << relay.Received();
    EXPECT_NE(relay.Received().find("*--> Email from <--*\r\nnoreply@example.test\r\n"), std::string::npos);
    ErrSetReplyAddress(u"");
}

TEST(EdDialogTest, FailedSendIsOneAttemptWithTheFailureText) {
    // The relay hangs up after its greeting, so the failure comes from the connection and not from
    // the deadline, which lies at 10000 while the ticks stay at 0.
    TestRelay relay(TestRelay::CLOSE_AFTER_GREETING);
    CErrDialog dialog(Report(), Settings(relay));
    dialog.PressSend("", true, 0);
    TickUntilSent(&dialog, 0);
    EXPECT_EQ(dialog.State(), ERR_DIALOG_FAILED);
    EXPECT_EQ(dialog.EndMessage(), ErrGetDialogText(7));
    EXPECT_FALSE(dialog.SendVisible());
    EXPECT_FALSE(dialog.CancelVisible());
    dialog.PressSend("", true, 0);  // no second attempt
    EXPECT_EQ(dialog.State(), ERR_DIALOG_FAILED);
}

TEST(EdDialogTest, CountdownAndDeadline) {
    TestRelay relay(TestRelay::SILENT_AFTER_GREETING);
    CErrDialog dialog(Report(), Settings(relay));
    // The deadline is 5000 + 10000 = 15000. At 5400, 9600 ms remain and round up to 10, so nothing
    // changes; at 6500, 8500 ms round up to 9; at 15000 the attempt ends.
    dialog.PressSend("", false, 5000);
    EXPECT_FALSE(dialog.Tick(5400));  // still 10 whole seconds left
    EXPECT_TRUE(dialog.Tick(6500));
    EXPECT_EQ(dialog.SendLabel(), "Cancel send:9");
    EXPECT_TRUE(dialog.Tick(15000));
    EXPECT_EQ(dialog.State(), ERR_DIALOG_FAILED);  // the relay never answered in time
    relay.Join();                                  // the conversation was cut off
}

TEST(EdDialogTest, SendPressedWhileSendingClosesAndCancels) {
    TestRelay relay(TestRelay::SILENT_AFTER_GREETING);
    CErrDialog dialog(Report(), Settings(relay));
    dialog.PressSend("", false, 0);
    dialog.PressSend("", false, 10);
    EXPECT_EQ(dialog.State(), ERR_DIALOG_CLOSED);
    // The relay stays silent, so the conversation can end here only because the second press cut
    // it off.
    relay.Join();
}

}  // namespace
