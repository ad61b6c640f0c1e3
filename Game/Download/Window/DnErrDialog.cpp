// The error dialog's window and its program.
#include "Game/Download/Window/DnErrDialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <memory>

#include "Base/Os/Err.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Game/Download/DnSelfUpdate.h"
#include "Game/Download/Window/DnDlgText.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

// Shows an error report in a window and mails it if the player agrees. DnErrDialogMain reads the
// report from a handoff file and runs the dialog, then deletes the file. CErrDialog holds the
// state of the mail; commands and timer ticks change it, and DnErrDialogUpdate copies it onto the
// controls. The layout is computed from the texts' wrapped heights, and opening the details
// replaces the whole window with a taller one.
constexpr uint32_t kFace = 0xFFECE9D8;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kNotesChars = 512;
// 8 MiB; the reader stops soon after passing it and the parser refuses anything larger.
constexpr size_t kHandoffBytes = 8u << 20;
// The longest relay text the mail request holds.
constexpr size_t kRelayChars = 127;
// How often the dialog looks at the mail going out.
constexpr uint32_t kTickMs = 50;

// These are the indices passed to ErrGetDialogText, so they cannot be renumbered here alone.
enum : unsigned {
    TEXT_CANCEL = 1,
    TEXT_EXPLANATION = 2,
    TEXT_ASSISTANCE = 3,
    TEXT_NOTES = 4,
    TEXT_INCLUDE_REPLY = 5,
    TEXT_DETAILS = 9,
};

// A dialog text as shown: its "&" marks a shortcut letter and is not drawn
// ("&&" stands for one "&").
std::u16string Shown(const std::string& text) {
    // UTF-8 never needs more UTF-16 units than it has bytes, so this holds the text and its
    // terminator; the length is trimmed afterwards.
    std::u16string out(text.size() + 1, u'\0');
    StrFromUtf8(out.data(), text.c_str(), unsigned(out.size()));
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    std::u16string plain;
    for (size_t i = 0; i < out.size(); ++i) {
        // Skips the "&" and keeps what follows: "&Send" becomes "Send" and "&&" becomes "&". A
        // lone "&" at the end has nothing to mark and stays.
        if (out[i] == u'&' && i + 1 < out.size())
            ++i;
        plain.push_back(out[i]);
    }
    return plain;
}

// A text that is missing (null) shows as empty.
std::u16string Text(unsigned index) {
    const char* text = ErrGetDialogText(index);
    return Shown(text ? text : "");
}

// A steady clock, so setting the system time does not disturb the countdown. PressSend and Tick
// must both get times from here.
uint64_t NowMs() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string Utf8(const std::u16string& text) {
    // One UTF-16 unit takes at most three UTF-8 bytes (a surrogate pair takes four for two units),
    // plus the terminator.
    std::string out(text.size() * 3 + 1, '\0');
    StrToUtf8(out.data(), text.c_str(), unsigned(out.size()));
    out.resize(strlen(out.c_str()));
    return out;
}

}  // namespace

namespace {

// The dialog's rows from the top, each as tall as its texts need at the
// dialog's width (the texts are the player's language's and their lengths
// differ): the explanations, the buttons, the reply-address box, the notes'
// label, the notes, and with the details the report.
struct Rows {
    DnRect explanation, assistance, buttons, reply, notesLabel, notes, report;
    // height ends above the report row; detailsHeight includes it.
    int32_t height, detailsHeight;
};

Rows RowsOf() {
    constexpr int32_t kLeft = 15, kRight = 614, kButtonHeight = 22, kNotesHeight = 53, kReportHeight = 204;
    const uint32_t width = uint32_t(kRight - kLeft);
    const int32_t line = int32_t(DnTextDesignHeight(0));
    const auto textHeight = [&](unsigned index) {
        // Measured at scale 1, so pixels equal design units; the default line is 19 units high,
        // and a text wrapped to two lines takes 38.
        return line * int32_t(std::max(1u, DnTextLineCount(Text(index), width, DN_TEXT_WRAP)));
    };
    Rows r;
    int32_t y = 5;
    // Each call moves y on, so the order of the calls is the order on screen. A 19-unit first row
    // covers 5 to 24, and with a gap of 2 the next starts at 26.
    const auto row = [&](int32_t height, int32_t gapAfter) {
        const DnRect rect = {kLeft, y, kRight, y + height};
        y += height + gapAfter;
        return rect;
    };
    r.explanation = row(textHeight(TEXT_EXPLANATION), 2);
    r.assistance = row(textHeight(TEXT_ASSISTANCE), 5);
    r.buttons = row(kButtonHeight, 3);
    r.reply = row(std::max(line, 13), 1);
    r.notesLabel = row(textHeight(TEXT_NOTES), 2);
    r.notes = row(kNotesHeight, 9);
    // Taken before the report row is added, so the rows above it stand at the same place with or
    // without details.
    r.height = y;
    r.report = row(kReportHeight, 10);
    r.detailsHeight = y;
    return r;
}

// The part of a row from left to right.
DnRect Cell(const DnRect& row, int32_t left, int32_t right) {
    return {left, row.top, right, row.bottom};
}

}  // namespace

// The window has to be made with the same details value that is then given to DnErrDialogLayout,
// or the panel will not fit it.
uint32_t DnErrDialogHeight(bool details) {
    const Rows rows = RowsOf();
    return uint32_t(details ? rows.detailsHeight : rows.height);
}

void DnErrDialogLayout(CDnDlgWindow* w, const CErrDialog& dialog, bool details) {
    const Rows rows = RowsOf();
    const int32_t height = details ? rows.detailsHeight : rows.height;
    // Clears the old controls first, so that each id the layout looks up exists once.
    w->RemoveControls();
    // The byte count is enough as the limit, as the shown text never has more UTF-16 units than
    // that.
    DnControl report = DnEdit(DN_ERR_REPORT, rows.report, kBlack, DN_TEXT_WRAP,
                              uint32_t(dialog.Report().report.size()), Shown(dialog.Report().report));
    report.flags |= DN_CTL_READ_ONLY | (details ? 0u : DN_CTL_HIDDEN);
    DnControl detailsButton =
        DnButton(DN_ERR_DETAILS, Cell(rows.buttons, 15, 165), kFace, kBlack, false, Text(TEXT_DETAILS));
    if (details)
        detailsButton.flags |= DN_CTL_HIDDEN;
    // The message shares the space of Details and Send, and its OK that of Cancel; which of them
    // shows is decided by flags, not by moving controls.
    w->AddControls({
        DnPanel(0, {0, 0, int32_t(DN_ERR_WIDTH), height}, kFace),
        DnText(DN_ERR_EXPLANATION, rows.explanation, kBlack, DN_TEXT_WRAP, Text(TEXT_EXPLANATION)),
        DnText(DN_ERR_ASSISTANCE, rows.assistance, kBlack, DN_TEXT_WRAP, Text(TEXT_ASSISTANCE)),
        detailsButton,
        DnButton(DN_ERR_SEND, Cell(rows.buttons, 290, 505), kFace, kBlack, true, Shown(dialog.SendLabel())),
        DnButton(DN_ERR_CANCEL, Cell(rows.buttons, 510, 614), kFace, kBlack, false, Text(TEXT_CANCEL)),
        DnCheckBox(DN_ERR_INCLUDE_REPLY, Cell(rows.reply, 290, 614), kBlack, 0, true, Text(TEXT_INCLUDE_REPLY)),
        DnText(DN_ERR_NOTES_LABEL, rows.notesLabel, kBlack, DN_TEXT_WRAP, Text(TEXT_NOTES)),
        DnEdit(DN_ERR_NOTES, rows.notes, kBlack, DN_TEXT_WRAP, kNotesChars),
        report,
        DnText(DN_ERR_MESSAGE, Cell(rows.buttons, 15, 505), 0xFF902020,
               DN_TEXT_BOLD | DN_TEXT_MIDDLE | DN_TEXT_WRAP, u""),
        DnButton(DN_ERR_MESSAGE_OK, Cell(rows.buttons, 510, 614), kFace, kBlack, false, u"OK"),
    });
    w->SetFlags(DN_ERR_MESSAGE, DN_CTL_HIDDEN, 0);
    w->SetFlags(DN_ERR_MESSAGE_OK, DN_CTL_HIDDEN, 0);
    // Must follow AddControls; it puts the typing focus in the notes instead of the window's own
    // first choice.
    w->SetFocus(DN_ERR_NOTES);
    DnErrDialogUpdate(w, dialog);
}

void DnErrDialogUpdate(CDnDlgWindow* w, const CErrDialog& dialog) {
    w->SetText(DN_ERR_SEND, Shown(dialog.SendLabel()));
    const uint32_t hidden = DN_CTL_HIDDEN, disabled = DN_CTL_DISABLED;
    // The hidden flag goes into either the set or the clear argument, so the result does not
    // depend on how the button was before.
    w->SetFlags(DN_ERR_SEND, dialog.SendVisible() ? 0u : hidden, dialog.SendVisible() ? hidden : 0u);
    w->SetFlags(DN_ERR_CANCEL, dialog.CancelVisible() ? 0u : hidden, dialog.CancelVisible() ? hidden : 0u);
    const uint32_t inputs = dialog.InputsEnabled() ? 0u : disabled;
    // The disabled flag is always in the clear argument, even when it is also to be set, so this
    // relies on SetFlags clearing before it sets.
    w->SetFlags(DN_ERR_INCLUDE_REPLY, inputs, DN_CTL_DISABLED);
    w->SetFlags(DN_ERR_NOTES, inputs, DN_CTL_DISABLED);
    // After the mail, its message stands where the buttons were; once sent,
    // its OK closes the dialog.
    const std::string message = dialog.EndMessage();
    if (!message.empty()) {
        w->SetText(DN_ERR_MESSAGE, Shown(message));
        w->SetFlags(DN_ERR_MESSAGE, 0, DN_CTL_HIDDEN);
        // Details lies under the message's left end, so it has to go.
        w->SetFlags(DN_ERR_DETAILS, DN_CTL_HIDDEN, 0);
        // In other end states OK stays hidden, as it would cover Cancel's place.
        if (dialog.State() == ERR_DIALOG_SENT) {
            w->SetFlags(DN_ERR_MESSAGE_OK, 0, DN_CTL_HIDDEN);
            w->SetFocus(DN_ERR_MESSAGE_OK);
        }
    }
}

void DnErrDialogRun(const ErrDialogReport& report, const ErrMailSettings& settings) {
    CErrDialog dialog(report, settings);
    bool details = false;
    auto window = std::make_unique<CDnDlgWindow>(DN_ERR_WIDTH, DnErrDialogHeight(false));
    DnErrDialogLayout(window.get(), dialog, false);
    bool closed = false, grow = false;
    // The handlers capture the window pointer by reference, so after the window is replaced they
    // work on the new one.
    const auto onCommand = [&](uint32_t command) {
        switch (command) {
            case DN_ERR_SEND: {
                const DnControl* notes = window->FindId(DN_ERR_NOTES);
                const DnControl* include = window->FindId(DN_ERR_INCLUDE_REPLY);
                dialog.PressSend(notes ? Utf8(notes->text) : std::string(), include && include->value,
                                 NowMs());
                // Pressing send can also end the dialog outright, and then the loop has to stop.
                closed = dialog.State() == ERR_DIALOG_CLOSED;
                break;
            }
            case DN_ERR_CANCEL:
                dialog.Close();
                closed = true;
                break;
            case DN_ERR_DETAILS:
                // Only noted here: this handler belongs to the window, so replacing the window now
                // would destroy the handler while it runs. The loop does it after the step
                // returns.
                grow = !details;
                break;
            case DN_ERR_MESSAGE_OK:
                closed = true;
                break;
            default:
                break;
        }
        if (!closed)
            DnErrDialogUpdate(window.get(), dialog);
    };
    // The window was closed: a mail still going is cancelled.
    const auto onClose = [&] {
        dialog.Close();
        closed = true;
    };
    // While the mail goes, the send button counts down.
    const auto onTimer = [&] {
        // The controls are refreshed only when Tick reports true, not on every 50 ms tick.
        if (!closed && dialog.Tick(NowMs()))
            DnErrDialogUpdate(window.get(), dialog);
    };
    const auto open = [&] {
        // Set before the window is created, so that no event finds them empty; a replacement
        // window needs them set again.
        window->onCommand = onCommand;
        window->onClose = onClose;
        window->onTimer = onTimer;
        if (!DnWindowCreate(window.get(), report.caption.c_str(), window->DesignWidth(), window->DesignHeight()))
            return false;
        DnWindowSetTimer(window.get(), kTickMs);
        return true;
    };
    // Without a window there is no one to agree to the mail: nothing goes.
    if (!open())
        return;
    while (!closed && DnWindowStep(true)) {
        if (grow) {
            // The details make the window taller: the notes and the box
            // keep what the player entered.
            grow = false;
            details = true;
            const DnControl* notes = window->FindId(DN_ERR_NOTES);
            const DnControl* include = window->FindId(DN_ERR_INCLUDE_REPLY);
            // Copied out now, as the controls go away with the old window. The box falls back to
            // 1, the state the layout gives it.
            const std::u16string text = notes ? notes->text : std::u16string();
            const uint32_t ticked = include ? include->value : 1;
            DnWindowDestroy(window.get());
            window = std::make_unique<CDnDlgWindow>(DN_ERR_WIDTH, DnErrDialogHeight(true));
            DnErrDialogLayout(window.get(), dialog, true);
            // Restored after the layout, which starts with empty notes and a ticked box.
            window->SetText(DN_ERR_NOTES, text);
            window->SetValue(DN_ERR_INCLUDE_REPLY, ticked);
            if (!open()) {
                // The mail may already be going when the taller window fails to open; with no
                // window left to cancel it, it is closed here.
                dialog.Close();
                break;
            }
        }
    }
    DnWindowDestroy(window.get());
}

ErrMailSettings DnErrMailSettings() {
    ErrMailSettings settings = ErrMailDefaults();
    // Zeroed, so a missing key or value reads as empty. The room for one character more than
    // allowed lets an overlong value reach the length check.
    char16_t text[kRelayChars + 2] = {};
    if (OsRegKey reg = OsRegOpenKey(OS_REG_USER, OS_REG_PROGRAM_KEY, OS_REG_ACCESS_READ)) {
        OsRegReadString(reg, u"CrashMailRelay", kRelayChars + 2, text);
        OsRegCloseKey(reg);
    }
    if (!text[0])
        return settings;
    // A host name and port: printable ASCII without blanks, short enough
    // for the mail request.
    std::string relay;
    for (const char16_t* p = text; *p; ++p) {
        // Refuses blanks, control characters and anything beyond ASCII. The 128th character also
        // fails, and the whole setting is dropped rather than cut short, since a shortened host
        // name would be another host.
        if (*p <= 0x20 || *p >= 0x7F || relay.size() >= kRelayChars) {
            LogWrite(LOG_ERROR, "CrashMailRelay: not a host name and port; setting ignored");
            return settings;
        }
        relay.push_back(char(*p));
    }
    settings.relay = relay;
    return settings;
}

// The outputs are written only after every check has passed, so a refused handoff leaves them as
// they were. The caption is not part of the data and is filled in by DnErrDialogReadHandoff.
bool DnErrDialogParseHandoff(const std::string& data, ErrDialogReport* report, std::string* replyAddress) {
    if (data.size() > kHandoffBytes)
        return false;
    // Five lines, then the report.
    std::string lines[5];
    size_t at = 0;
    for (std::string& line : lines) {
        const size_t end = data.find('\n', at);
        // Each of the five lines must end in a line feed and hold at most 1024 bytes before it.
        if (end == std::string::npos || end - at > 1024)
            return false;
        line = data.substr(at, end - at);
        at = end + 1;
    }
    uint32_t line = 0;
    const char* digits = lines[3].data();
    const char* digitsEnd = digits + lines[3].size();
    const std::from_chars_result number = std::from_chars(digits, digitsEnd, line);
    // The first line names the format and its version and must match exactly. The line number must
    // be digits throughout and fit 32 bits: "42x" and "4294967296" are both refused.
    if (lines[0] != "HmErrorDialog 1" || lines[1].empty() || lines[3].empty() ||
        lines[3].find_first_not_of("0123456789") != std::string::npos || lines[4].size() > 127 ||
        number.ec != std::errc() || number.ptr != digitsEnd)
        return false;
    report->kind = lines[1];
    report->source = lines[2];
    report->line = line;
    // Everything after the fifth line feed is the report, including its own line feeds; it may be
    // empty.
    report->report = data.substr(at);
    *replyAddress = lines[4];
    return true;
}

bool DnErrDialogReadHandoff(const std::string& path, ErrDialogReport* report, std::string* replyAddress) {
    // O_NOFOLLOW makes the open fail if the path's last part is a symbolic link.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    std::string data;
    char buffer[65536];
    ssize_t n;
    // The size test stops the reading at most one buffer past the limit; the parser then refuses
    // the data for its size.
    while ((n = read(fd, buffer, sizeof(buffer))) > 0 && data.size() <= kHandoffBytes)
        data.append(buffer, size_t(n));
    close(fd);
    // A read error leaves n negative, and the part read so far is not used.
    if (n < 0 || !DnErrDialogParseHandoff(data, report, replyAddress))
        return false;
    const std::string program = DnSelfUpdateProgramPath();
    // The caption is the program's file name: the part after the last "/", or the whole path if it
    // has none.
    report->caption = program.substr(program.rfind('/') == std::string::npos ? 0 : program.rfind('/') + 1);
    return true;
}

int DnErrDialogMain(const char handoffPath[]) {
    ErrDialogReport report;
    std::string reply;
    // A missing or refused handoff ends with 1, and its file is left in place.
    if (!handoffPath || !DnErrDialogReadHandoff(handoffPath, &report, &reply)) {
        LogWrite(LOG_ERROR, "Error dialog: no report to show in '%s'", handoffPath ? handoffPath : "");
        return 1;
    }
    std::u16string wide(reply.size() + 1, u'\0');
    StrFromUtf8(wide.data(), reply.c_str(), unsigned(wide.size()));
    // Set before the dialog runs, so that it is there when the player sends the mail.
    ErrSetReplyAddress(wide.c_str());
    DnErrDialogRun(report, DnErrMailSettings());
    // Deleted only once the dialog is over, also when its window could not open; a return of 0
    // means the report was read, not that it was shown or mailed.
    unlink(handoffPath);
    return 0;
}
