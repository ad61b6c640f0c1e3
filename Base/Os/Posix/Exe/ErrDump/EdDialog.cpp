// The error dialog's send, countdown and end rules.
#include "Base/Os/Posix/Exe/ErrDump/EdDialog.h"

#include "Base/Os/Err.h"

#include <utility>

namespace {

enum : unsigned {
    TEXT_SEND = 0,
    TEXT_SENT = 6,
    TEXT_FAILED = 7,
    TEXT_COUNTDOWN = 8,
};
constexpr size_t kNotesBytes = 1536;

// Rounds up: 9600 ms left give (9600 + 999) / 1000 = 10, and 1 ms still gives 1. The comparison
// comes first because the unsigned difference would wrap past the deadline.
unsigned SecondsLeft(uint64_t deadlineMs, uint64_t nowMs) {
    return nowMs >= deadlineMs ? 0u : unsigned((deadlineMs - nowMs + 999) / 1000);
}

// At most max bytes, cut at a character boundary.
std::string CutUtf8(const std::string& text, size_t max) {
    if (text.size() <= max)
        return text;
    size_t length = max;
    // text[length] is the first byte dropped; while it continues a character, the cut moves back.
    // With max 4, three ASCII letters and a two-byte character become just the three letters.
    while (length && (uint8_t(text[length]) & 0xC0) == 0x80)
        --length;
    return text.substr(0, length);
}

}  // namespace

CErrDialog::CErrDialog(ErrDialogReport report, ErrMailSettings settings)
    : m_report(std::move(report)), m_settings(std::move(settings)) {}

void CErrDialog::PressSend(const std::string& notesUtf8, bool includeReply, uint64_t nowMs) {
    if (m_state == ERR_DIALOG_SENDING) {
        Close();
        return;
    }
    if (m_state != ERR_DIALOG_OPEN)
        return;
    ErrMailRequest request;
    const std::string notes = CutUtf8(notesUtf8, kNotesBytes);
    ErrMailFill(&request, m_report.caption.c_str(), m_settings.relay.c_str(), m_report.kind.c_str(),
                m_report.source.c_str(), m_report.line, notes.c_str(), m_report.report.c_str(), includeReply,
                ErrGetReplyAddress(), m_settings.nullSender.c_str());
    m_deadlineMs = nowMs + m_settings.timeLimitMs;
    // Stored now so that Tick reports a change only when the figure differs from the one already
    // on the button.
    m_secondsLeft = SecondsLeft(m_deadlineMs, nowMs);
    m_state = ERR_DIALOG_SENDING;
    m_mail.Start(request, m_settings);
}

// Cancels in any state, also when no mail was started.
void CErrDialog::Close() {
    m_mail.Cancel();
    m_state = ERR_DIALOG_CLOSED;
}

bool CErrDialog::Tick(uint64_t nowMs) {
    if (m_state != ERR_DIALOG_SENDING)
        return false;
    // 0 means sent, a positive result failed, a negative one still running. It is looked at before
    // the deadline, so a mail that got through counts as sent even when this tick comes late.
    const int result = m_mail.Result();
    if (result == 0) {
        m_state = ERR_DIALOG_SENT;
        return true;
    }
    if (result > 0 || nowMs >= m_deadlineMs) {
        m_mail.Cancel();
        m_state = ERR_DIALOG_FAILED;
        return true;
    }
    const unsigned left = SecondsLeft(m_deadlineMs, nowMs);
    if (left == m_secondsLeft)
        return false;
    m_secondsLeft = left;
    return true;
}

std::string CErrDialog::SendLabel() const {
    if (m_state != ERR_DIALOG_SENDING)
        return ErrGetDialogText(TEXT_SEND);
    // The text is the shell's to set: only its "%u" is filled in, so no
    // other conversion in it can read what is not there.
    std::string label = ErrGetDialogText(TEXT_COUNTDOWN);
    // A text without %u is shown as it stands, without the seconds.
    const size_t at = label.find("%u");
    if (at != std::string::npos)
        label.replace(at, 2, std::to_string(m_secondsLeft));
    return label;
}

std::string CErrDialog::EndMessage() const {
    if (m_state == ERR_DIALOG_SENT)
        return ErrGetDialogText(TEXT_SENT);
    if (m_state == ERR_DIALOG_FAILED)
        return ErrGetDialogText(TEXT_FAILED);
    return {};
}
