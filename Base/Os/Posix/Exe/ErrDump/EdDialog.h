// The error dialog's rules, apart from the window that shows them: a report
// is mailed only when the player presses the send button (his consent),
// with his notes and, only if he ticked the box, his reply address; one
// attempt per dialog, counted down on the send button, which then closes the
// dialog when pressed again; after the mail the dialog says how it went.
#pragma once

#include "Base/Os/Posix/Exe/ErrDump/EdMail.h"

#include <cstdint>
#include <string>

struct ErrDialogReport {
    std::string caption;  // the executable's file name
    std::string kind;     // "Assertion" or "Exception"
    std::string source;   // source file of the failure
    unsigned line = 0;
    std::string report;  // the report's text
};

enum ErrDialogState : uint32_t {
    ERR_DIALOG_OPEN,     // nothing sent yet
    ERR_DIALOG_SENDING,  // the mail thread runs; the send button counts down
    ERR_DIALOG_SENT,     // the mail went; the dialog closes after the message
    ERR_DIALOG_FAILED,   // the one attempt failed; only closing is left
    ERR_DIALOG_CLOSED,
};

class CErrDialog {
public:
    CErrDialog(ErrDialogReport report, ErrMailSettings settings);

    ErrDialogState State() const { return m_state; }
    // The send button. Open: the mail starts with the notes (UTF-8, at most
    // 1536 bytes) and the reply address when includeReply; the deadline is
    // the settings' time limit from now. Sending: the press closes the
    // dialog. Otherwise nothing.
    void PressSend(const std::string& notesUtf8, bool includeReply, uint64_t nowMs);
    // The cancel button and the window's close: a running mail is cancelled.
    void Close();
    // The dialog's 50 ms timer while sending: true when what the dialog
    // shows changed (the seconds left, or the send ended).
    bool Tick(uint64_t nowMs);

    // What the window shows.
    std::string SendLabel() const;  // text 0, or text 8 with the whole seconds left
    bool SendVisible() const { return m_state == ERR_DIALOG_OPEN || m_state == ERR_DIALOG_SENDING; }
    bool CancelVisible() const { return m_state == ERR_DIALOG_OPEN; }
    bool InputsEnabled() const { return m_state == ERR_DIALOG_OPEN; }  // notes and check box
    // Text 6 once sent, text 7 once failed; empty before.
    std::string EndMessage() const;
    const ErrDialogReport& Report() const { return m_report; }

private:
    ErrDialogReport m_report;
    ErrMailSettings m_settings;
    ErrDialogState m_state = ERR_DIALOG_OPEN;
    CErrMailThread m_mail;
    uint64_t m_deadlineMs = 0;
    unsigned m_secondsLeft = 0;
};
