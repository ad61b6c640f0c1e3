// Chat delivery: coded chat texts arrive in pieces, then one delivery
// message names the sender. The text is checked, lines from ignored senders
// are dropped, player numbers in the text become names, and the line goes to
// the chat windows as a frame broadcast. The pending text is emptied by
// every delivery, whatever becomes of the line.
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharProto.h"
#include "Game/Const/CharData.h"

namespace {

constexpr unsigned APPEARANCE_SLOT_MARK = 6;
// Text ids that CharCliDeliverChat joins behind the line. In the coded result the joined id shows
// up as the unit 0x100 + id, so 10 ends the text as 0x10a and 11 as 0x10b.
constexpr uint32_t TEXT_MARK_SET = 10;
constexpr uint32_t TEXT_MARK_CLEAR = 11;

// The broken flag has to go together with the text. If it stayed set, CheckedPending would refuse
// the next line too, even a valid one.
void ClearPending() {
    CharCliContext& c = CharCliCtx();
    c.pendingChat.clear();
    c.pendingChatBroken = false;
}

// The pending text when a line may be delivered; null (logged, pending text
// emptied) when it is missing or invalid.
TextCodedString CheckedPending() {
    CharCliContext& c = CharCliCtx();
    if (c.pendingChatBroken || c.pendingChat.empty() || !TextValidateCoded(c.pendingChat.data())) {
        LogWrite(LOG_ERROR, "Invalid coded string received from server");
        ClearPending();
        return nullptr;
    }
    return c.pendingChat.data();
}

// A number beyond the table gives a null name. That and an empty name both count as not ignored,
// so such a line goes on.
bool PlayerIgnored(uint32_t player) {
    const char16_t* name = CharCliPlayerGetNameText(player);
    return name && name[0] && CharCliIsIgnored(name);
}

// Each player parameter holds a table number; CharCliPlayerGetName supplies the coded name that
// takes its place, which for the own player is the own name.
TextCodedString WithNames(TextCodedString text) {
    return TextReplaceParams(text, TEXT_PARAM_PLAYER1, TEXT_PARAM_KINDS, CharCliPlayerGetName);
}

// The common start of a player's line: null when it is dropped.
TextCodedString PlayerLine(uint32_t player) {
    TextCodedString pending = CheckedPending();
    if (!pending)
        return nullptr;
    // A number with one of the top four bits set names something other than a player: 0x30000005 &
    // 0xf0000000 is 0x30000000, so it is dropped here. A plain number beyond the table, such as
    // 900, passes.
    if (player & CHAR_CLASS_BASE_MASK) {
        LogWrite(LOG_ERROR, "CharCli: chat from player 0x%x, which is not a player number; dropped", player);
        ClearPending();
        return nullptr;
    }
    if (player && PlayerIgnored(player)) {
        ClearPending();
        return nullptr;
    }
    // On success the pending text is left in place, because the returned text may still point into
    // it. The caller must broadcast first and call ClearPending afterwards.
    return WithNames(pending);
}

struct MsgChatPiece { uint32_t id; char16_t text[122]; };
struct MsgChatPlayer { uint32_t id, player, channel; };
struct MsgChatAgent { uint32_t id, agent, value; char16_t shortText[8]; };
struct MsgChatNamed { uint32_t id, value; char16_t sender[32]; char16_t second[6]; };

template <class T>
const T* MsgAs(const void* msg) {
    // Casts in place without a copy, so the message must be aligned for T, and the strings the
    // handlers pass on live no longer than the message itself.
    return static_cast<const T*>(msg);
}

void RecvPiece(const void* msg) {
    CharCliChatAppend(MsgAs<MsgChatPiece>(msg)->text);
}

void RecvDeliver(const void* msg) {
    const auto* m = MsgAs<MsgChatPlayer>(msg);
    CharCliDeliverChat(m->player, m->channel);
}

void RecvAgent(const void* msg) {
    const auto* m = MsgAs<MsgChatAgent>(msg);
    CharCliDeliverAgentChat(m->agent, m->shortText, m->value);
}

void RecvNamed(const void* msg) {
    const auto* m = MsgAs<MsgChatNamed>(msg);
    CharCliDeliverNamedChat(m->sender, m->second, m->value);
}

void RecvPlayer(const void* msg) {
    const auto* m = MsgAs<MsgChatPlayer>(msg);
    CharCliDeliverPlayerChat(m->player, m->channel);
}

// 0x5d and 0x60 share the MsgChatPlayer layout. They differ in the delivery they call: the first
// adds the appearance mark, the second passes the player number to the listeners.
const CharProtoBinding s_chatRows[] = {
    {0x5c, RecvPiece}, {0x5d, RecvDeliver}, {0x5e, RecvAgent}, {0x5f, RecvNamed}, {0x60, RecvPlayer},
};

}  // namespace

void CharCliChatBind(bool bind) {
    if (bind)
        CharProtoBind(s_chatRows, sizeof(s_chatRows) / sizeof(s_chatRows[0]));
    else
        CharProtoUnbind(s_chatRows, sizeof(s_chatRows) / sizeof(s_chatRows[0]));
}

void CharCliChatAppend(const char16_t piece[]) {
    CharCliContext& c = CharCliCtx();
    const unsigned length = StrLen(piece);
    // The stored size includes the terminator, so a new piece starts one unit earlier and
    // overwrites it. After a piece of 5 units the size is 6; a piece of 7 then goes to index 5 and
    // the size becomes 13.
    const size_t at = c.pendingChat.empty() ? 0 : c.pendingChat.size() - 1;
    // The bound counts the terminator, which leaves 4095 units for text. A piece that does not fit
    // is left out whole, and the flag makes the later delivery drop the line. The log entry is
    // written once per line.
    if (at + length + 1 > CHAR_CHAT_PENDING_MAX) {
        if (!c.pendingChatBroken)
            LogWrite(LOG_ERROR, "CharCli: pending chat text longer than %u units; the line is dropped",
                     CHAR_CHAT_PENDING_MAX);
        c.pendingChatBroken = true;
        return;
    }
    c.pendingChat.resize(at + length + 1);
    memcpy(c.pendingChat.data() + at, piece, 2 * (length + 1));
}

void CharCliDeliverChat(uint32_t player, uint32_t channel) {
    TextCodedString text = PlayerLine(player);
    if (!text)
        return;
    // Player 0 stands for the own player when the mark is chosen. If no own player is set, or the
    // number is at or beyond the table's count, the line goes out without a mark.
    const uint32_t mark = player ? player : CharCliGetOwnPlayer();
    if (mark && mark < CharCliPlayerCount()) {
        const uint32_t appearance = CharCliPlayerGetDataWord(mark, 3);
        text = TextConcatId(text, CharDataAppearanceGet(APPEARANCE_SLOT_MARK, appearance) ? TEXT_MARK_SET
                                                                                            : TEXT_MARK_CLEAR);
    }
    // The payload is a local that holds a bare pointer, and the pending text is emptied right
    // after the broadcast. A listener that needs the text later must copy it.
    CommMsgText payload{channel, text};
    FrameBroadcast(COMM_MSG_TEXT, &payload, nullptr);
    ClearPending();
}

// Adds no mark and passes the player number as received, so a 0 reaches the listeners as 0 and is
// not replaced by the own player.
void CharCliDeliverPlayerChat(uint32_t player, uint32_t channel) {
    TextCodedString text = PlayerLine(player);
    if (!text)
        return;
    CharMsgPlayerChat payload{channel, text, player};
    FrameBroadcast(CHAR_MSG_PLAYER_CHAT, &payload, nullptr);
    ClearPending();
}

// No ignore test is made here, since the speaker is an agent and not a player or a named sender.
void CharCliDeliverAgentChat(uint32_t agent, const char16_t shortText[], uint32_t value) {
    TextCodedString pending = CheckedPending();
    if (!pending)
        return;
    CharMsgAgentChat payload{value, WithNames(pending), shortText, agent, 0};
    FrameBroadcast(CHAR_MSG_AGENT_CHAT, &payload, nullptr);
    ClearPending();
}

void CharCliDeliverNamedChat(const char16_t sender[], const char16_t second[], uint32_t value) {
    TextCodedString pending = CheckedPending();
    if (!pending)
        return;
    // The name comes with the message, so the ignore test needs no table record. It follows
    // CheckedPending, so a bad text is logged even when the sender is ignored.
    if (CharCliIsIgnored(sender)) {
        ClearPending();
        return;
    }
    CharMsgNamedChat payload{value, WithNames(pending), sender, second};
    FrameBroadcast(CHAR_MSG_NAMED_CHAT, &payload, nullptr);
    ClearPending();
}

unsigned CharCliChatPendingUnits() {
    return unsigned(CharCliCtx().pendingChat.size());
}
