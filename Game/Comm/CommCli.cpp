// Chat sending, the sent-line ring and the server's forward request.
#include "Game/Comm/CommCli.h"

#include <cstring>
#include <memory>
#include <string>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcGameCmd.h"
#include "Net/Msg/MsgConn.h"

namespace {

// Each sent chat line is stored whole in a ring of 16 slots before a shortened copy goes to the
// game server in a fixed-size message. When the server later names a slot, RecvForward passes the
// stored line on through the authentication connection. The field tables and the handler are tied
// together in s_module, which CommCliModule hands out. The ring is shared without a lock, so its
// users must stay on one thread.
struct Ring {
    std::unique_ptr<std::u16string> lines[COMM_RING_LINES];
    unsigned next = 0;
};
Ring s_ring;

#pragma pack(push, 1)
// Packed to match the wire: 4 + 4 + 138 * 2 = 284 bytes.
struct MsgSendChat {
    uint32_t id;
    uint32_t parameter;
    char16_t text[COMM_CHAT_CHARS + 1];
};
struct MsgForward {
    uint32_t id;
    uint32_t index;
};
#pragma pack(pop)
static_assert(sizeof(MsgSendChat) == 284);

// The index comes from the server, so it is bounded before the slot is touched. An empty or
// unknown slot is only logged and still returns 1.
int RecvForward(const void* msg, void*) {
    MsgForward m;
    memcpy(&m, msg, sizeof(m));
    if (m.index < COMM_RING_LINES && s_ring.lines[m.index])
        NetGameClientAuthSendText(s_ring.lines[m.index]->c_str());
    else
        LogWrite(LOG_DEBUG, "CommCli: forward request for slot %u, which holds no line", m.index);
    return 1;
}

const uint32_t s_sendChat[] = {COMM_MSG_SEND_CHAT, MsgFieldCode(MSG_FIELD_INT, 0, 4),
                               MsgFieldCode(MSG_FIELD_STRING, 1, COMM_CHAT_CHARS + 1)};
const uint32_t s_forward[] = {COMM_MSG_FORWARD, MsgFieldCode(MSG_FIELD_INT, 0, 4)};
// The count of 3 includes the message id that leads the table.
const MsgSendDef s_sends[] = {{s_sendChat, 3}};
const MsgRecvDef s_recvs[] = {{s_forward, 2, RecvForward}};
const GcProtoModule s_module = {"chat", s_sends, 1, s_recvs, 1};

}  // namespace

const GcProtoModule* CommCliModule() {
    return &s_module;
}

bool CommCliSendChat(const char16_t text[], uint32_t parameter) {
    ASSERTMSG(text, "text");
    // Stored before the connection check, so a line that cannot be sent still takes a slot.
    s_ring.lines[s_ring.next] = std::make_unique<std::u16string>(text);
    s_ring.next = (s_ring.next + 1) % COMM_RING_LINES;
    MsgSendChat msg{COMM_MSG_SEND_CHAT, parameter, {}};
    StrCopy(msg.text, text, COMM_CHAT_CHARS + 1);
    MsgConn* conn = GcGameCmdGetMsgConn();
    if (!conn) {
        LogWrite(LOG_DEBUG, "CommCli: chat line without a game connection");
        return false;
    }
    // Sends the full 284 bytes however short the text is; the zeroed initializer fills the
    // remainder.
    MsgConnSend(conn, sizeof(msg), &msg);
    return true;
}

void CommCliShowMessage(uint32_t channel, TextCodedString coded) {
    ASSERTMSG(TextValidateCoded(coded), "TextValidateCoded(codedText)");
    CommMsgText payload{channel, TextReplaceParams(coded, TEXT_PARAM_PLAYER1, TEXT_PARAM_KINDS, CharCliPlayerGetName)};
    FrameBroadcast(COMM_MSG_TEXT, &payload, nullptr);
}

// Unlisted codes, 0 and 1 among them, share text 1272.
uint32_t CommCliGetResultTextId(uint32_t code) {
    switch (code) {
        case 2:
        case 118: return 1646;
        case 21:
        case 23: return 501;
        case 28: return 715;
        case 31: return 1275;
        case 36: return 499;
        case 37: return 500;
        case 44: return 1268;
        case 52: return 1922;
        case 53: return 1920;
        case 54: return 1921;
        case 55: return 1918;
        case 65: return 1924;
        case 91: return 502;
        case 117: return 1919;
        case 123: return 1294;
        case 231: return 83574;
        default: return 1272;
    }
}

void CommCliReset() {
    // Freeing alone keeps the next slot, so the restart at 0 is done separately.
    CommCliFree();
    s_ring.next = 0;
}

void CommCliFree() {
    for (auto& line : s_ring.lines)
        line.reset();
}

const char16_t* CommCliGetRingLine(unsigned slot) {
    // The pointer lasts only until the slot is overwritten or freed.
    return slot < COMM_RING_LINES && s_ring.lines[slot] ? s_ring.lines[slot]->c_str() : nullptr;
}

unsigned CommCliGetNextSlot() {
    return s_ring.next;
}
