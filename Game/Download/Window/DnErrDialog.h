// The error dialog in a window of the download toolkit: the explanation,
// "Show details" (the report), the send button, "Don't send", the box that
// adds the player's reply address and his notes. Nothing is mailed unless he
// presses send; while the mail goes, the send button counts down and a
// second press closes the dialog. It runs in a program of its own, which
// the crash reporter starts with the hand-off file of the report.
#pragma once

#include <string>

#include "Base/Os/Posix/Exe/ErrDump/EdDialog.h"
#include "Game/Download/Window/DnDlg.h"

// Control ids.
enum : uint32_t {
    DN_ERR_SEND = 1,
    DN_ERR_CANCEL = 2,
    DN_ERR_EXPLANATION = 1000,
    DN_ERR_ASSISTANCE = 1001,
    DN_ERR_NOTES_LABEL = 1002,
    DN_ERR_REPORT = 1003,
    DN_ERR_NOTES = 1004,
    DN_ERR_INCLUDE_REPLY = 1005,
    DN_ERR_DETAILS = 1006,
    DN_ERR_MESSAGE_OK = 1007,
    DN_ERR_MESSAGE = 1008,  // how the mail went
};
// The dialog's width, and its height without and with the details: its
// rows are as tall as the dialog texts (ErrSetDialogText) need.
constexpr uint32_t DN_ERR_WIDTH = 630;
uint32_t DnErrDialogHeight(bool details);

// The dialog's controls for the report, with or without the details.
void DnErrDialogLayout(CDnDlgWindow* window, const CErrDialog& dialog, bool details);
// Brings the controls up to the dialog's state: the send button's label,
// what is hidden or disabled, the message once the mail ended.
void DnErrDialogUpdate(CDnDlgWindow* window, const CErrDialog& dialog);
// Runs the dialog through the download windows' presenter until the player
// closes it (at once when no window can be shown: then nothing is sent).
void DnErrDialogRun(const ErrDialogReport& report, const ErrMailSettings& settings);

// The crash-report mail settings: the maker's, with the relay ("host:port")
// of the user's "CrashMailRelay" setting when it holds one.
ErrMailSettings DnErrMailSettings();

// The hand-off file's text: five lines (the file's mark, the kind, the
// source file, the line number and the reply address), then the report.
// False when it is not one; the report's caption is left alone.
bool DnErrDialogParseHandoff(const std::string& data, ErrDialogReport* report, std::string* replyAddress);
// Reads the crash reporter's hand-off file; false when it is not one.
bool DnErrDialogReadHandoff(const std::string& path, ErrDialogReport* report, std::string* replyAddress);
// The error dialog's program: reads the hand-off file, runs the dialog and
// removes the file. Exit code 0, or 1 when the file could not be read.
int DnErrDialogMain(const char handoffPath[]);
