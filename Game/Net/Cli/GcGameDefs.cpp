// Field definitions of the connection-control and client-information rows.
#include "Game/Net/Cli/GcGameDefs.h"

#include "Game/Net/Cli/GcGameCmd.h"

namespace {

constexpr uint32_t U32 = MsgFieldCode(MSG_FIELD_INT, 0, 4);
constexpr uint32_t Blob(unsigned bytes) {
    return MsgFieldCode(MSG_FIELD_BLOB, 0, bytes);
}
constexpr uint32_t Str(unsigned chars) {
    return MsgFieldCode(MSG_FIELD_STRING, 1, chars);
}

const uint32_t c08[] = {GAME_CLI_LEAVE};
const uint32_t c09[] = {GAME_CLI_PING_REPLY, U32, U32};
const uint32_t c0a[] = {GAME_CLI_SYSTEM_INFO, Blob(16), U32, U32, U32, Blob(12), U32, U32, U32, U32, U32, U32, U32,
                        Str(64), Str(20)};
const uint32_t c0b[] = {GAME_CLI_CLIENT_INFO, Blob(16), U32, U32, U32, U32, Str(16), Str(128)};

const uint32_t s0a[] = {GAME_SRV_REQUEST_DONE, U32, U32};
const uint32_t s0b[] = {GAME_SRV_DISCONNECT, U32};
const uint32_t s0c[] = {GAME_SRV_PING};
const uint32_t s0d[] = {GAME_SRV_VALUE, U32};
const uint32_t s0e[] = {GAME_SRV_NOTICE, U32, U32, Str(256), Str(256)};

template <size_t N>
constexpr unsigned Words(const uint32_t (&)[N]) {
    return unsigned(N);
}

const MsgSendDef s_controlSends[] = {{c08, Words(c08)}, {c09, Words(c09)}};
const MsgRecvDef s_controlRecvs[] = {
    {s0a, Words(s0a), GcGameCmdRecvRequestDone}, {s0b, Words(s0b), GcGameCmdRecvDisconnect},
    {s0c, Words(s0c), GcGameCmdRecvPing},        {s0d, Words(s0d), GcGameCmdRecvValue},
    {s0e, Words(s0e), GcGameCmdRecvNotice},
};
const GcProtoModule s_control = {"connection control", s_controlSends, 2, s_controlRecvs, 5};

const MsgSendDef s_infoSends[] = {{c0a, Words(c0a)}, {c0b, Words(c0b)}};
const GcProtoModule s_info = {"client information", s_infoSends, 2, nullptr, 0};

}  // namespace

const GcProtoModule* GcGameControlModule() {
    return &s_control;
}

const GcProtoModule* GcGameClientInfoModule() {
    return &s_info;
}
