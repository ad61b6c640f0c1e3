// Operations on the authentication server that need no request: they send
// one message when the session is up and expect no answer.
#include <cstring>

#include "Base/Rtl/Str.h"
#include "Game/Net/Cli/GcApiInt.h"
#include "Game/Net/Cli/GcAuthCmd.h"
#include "Game/Net/Cli/GcAuthDefs.h"

namespace {

// The last accepted choice. It starts at 0, so asking for language 0 first changes nothing and
// sends nothing.
uint32_t s_language = 0;

}  // namespace

void NetGameClientAuthSendText(const char16_t text[]) {
    // Only 0 means a current session; while connecting (-1) or after an error the text is dropped,
    // not queued.
    if (!text || GcAuthCmdQueryServerError(nullptr) != 0)
        return;
    struct {
        uint32_t id;
        char16_t text[256];
    } msg{AUTH_CLI_TEXT, {}};
    StrCopy(msg.text, text, 256);
    GcAuthCmdSend(sizeof(msg), &msg);
}

void NetGameClientAuthSetByte(uint32_t value) {
    if (GcAuthCmdQueryServerError(nullptr) != 0)
        return;
    // The wire field is one byte wide, so higher bits are cut: 0x1FF goes out as 0xFF.
    AuthCliU32 msg{AUTH_CLI_SET_BYTE, value & 0xFF};
    GcAuthCmdSend(sizeof(msg), &msg);
}

void NetGameClientSetStatus(uint32_t status) {
    if (GcAuthCmdQueryServerError(nullptr) != 0)
        return;
    AuthCliU32 msg{AUTH_CLI_FRIEND_STATUS, status};
    GcAuthCmdSend(sizeof(msg), &msg);
}

void NetGameClientSetLanguage(uint32_t language) {
    if (language > 10 || language == s_language)
        return;
    s_language = language;
    // Runs whether or not a session is up; only the message below needs one.
    GcAuthCmdSetLanguage(language);
    if (GcAuthCmdQueryServerError(nullptr) == 0) {
        AuthCliU32 msg{AUTH_CLI_LANGUAGE, language};
        GcAuthCmdSend(sizeof(msg), &msg);
    }
}
