// The crash report by mail: when the player agrees to send it from the error
// dialog, the report, his notes and (only if he ticks the box) his e-mail
// address go to the maker's bug-report mailbox through the crash-report
// relay in a plain SMTP conversation. The relay listens on the file
// servers' port 6112; on any port but 25 one selector byte (8) comes before
// the conversation. The report's text is sent dot-stuffed with every line
// ending in CR LF, so that nothing in it can end the message early or read
// as a command, and header fields lose any line breaks.
#pragma once

#include <cstdint>
#include <string>

struct ErrMailRequest {
    std::string host;
    uint32_t port = 25;
    std::string sender;   // the reply address, or the null sender
    std::string subject;  // "Error:<kind> <caption> (<file>:<line>)[ (notes)]"
    std::string notes;    // "User notes:\r\n<notes>\r\n", or empty
    std::string report;
};

// Where and from whom mail goes; the defaults are the maker's, a test
// points them at its own relay.
struct ErrMailSettings {
    std::string relay;       // "host:port"
    std::string recipients;  // one or more addresses separated by ";"
    std::string nullSender;
    std::string heloDomain;
    uint32_t timeLimitMs;
};
const ErrMailSettings& ErrMailDefaults();

// Fills the request: the relay text gives host and port (decimal, "0x" hex
// or leading-0 octal; 25 without ":"); the reply address only when
// includeReply is set.
void ErrMailFill(ErrMailRequest* request, const char caption[], const char relay[], const char kind[],
                 const char sourcePath[], unsigned line, const char notesUtf8[], const char report[],
                 bool includeReply, const char replyAddress[], const char nullSender[]);

// Runs the conversation on the calling thread: 0 when the mail was sent, 1
// otherwise (no address, no connection, the relay closed early).
int ErrMailSend(const ErrMailRequest& request, const ErrMailSettings& settings);

// The message body as sent: lines end in CR LF, a line that begins with "."
// gets a second one.
std::string ErrMailBodyText(const std::string& text);
