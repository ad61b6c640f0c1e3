// The dialogue window's answer rules (see GmNpcAnswer.h).
#include "Game/Ui/Game/Npc/GmNpcAnswer.h"

#include "Base/Rtl/Log.h"
#include "Base/Services/Url.h"
#include "Game/Char/CharReq.h"
#include "Game/Ui/UiApi.h"

namespace {

void SendDialogue(uint32_t value) {
    CharCliSendUnlockRequest(value);
}
void SendGadget(uint32_t value) {
    CharCliSend53(value);
}
void OpenUrl(uint32_t urlId) {
    UiOpenUrl(urlId);
}

const GmNpcSend kDefaultSend = {SendDialogue, SendGadget, OpenUrl};
GmNpcSend s_send = kDefaultSend;

constexpr GmNpcIconPicture L(uint32_t image) {
    return {GmNpcIconList::LARGE, image};
}
constexpr GmNpcIconPicture S(uint32_t image) {
    return {GmNpcIconList::SMALL, image};
}
constexpr GmNpcIconPicture N = {GmNpcIconList::NONE, 0};

const GmNpcIconPicture kPictures[NPC_ICONS] = {
    L(20), L(12), L(14), L(2),  L(16), L(8),  L(10), L(6),  L(22), L(18), L(24), S(0),  N,     S(10), S(12),
    S(2),  L(0),  L(2),  S(4),  S(20), S(18), S(6),  S(8),  L(4),  S(10), S(12), S(14), N,     S(16),
};

}  // namespace

uint32_t GmNpcMarkupIcon(uint32_t value) {
    switch (value) {
        case 127: return 26;
        case NPC_ANSWER_CLOSE: return 15;
        case 130: return 21;
        default: return 11;
    }
}

GmNpcIconPicture GmNpcIconPictureOf(uint32_t icon) {
    return icon < NPC_ICONS ? kPictures[icon] : N;
}

void GmNpcSetSend(const GmNpcSend* send) {
    s_send = send ? *send : kDefaultSend;
}

GmNpcAnswer::Click GmNpcAnswer::Choose(uint32_t icon, uint32_t value, uint32_t param) {
    if (value == NPC_ANSWER_CLOSE)
        return Click::CLOSE;
    if (icon == NPC_ICON_LINK && param) {
        // A quick second click while the page prompt is on its way, or a
        // link after the window answered, asks for no second prompt.
        if (m_pendingLink || m_answered)
            return Click::NOTHING;
        m_pendingLink = value;
        // The page id comes from the server: one outside the table opens
        // nothing and counts as declined at once.
        if (param >= URL_ID_COUNT) {
            LogWrite(LOG_ERROR, "Dialogue: link answer %u names page %u, which does not exist; declined", value, param);
            LinkEnded();
            return Click::SENT;
        }
        s_send.openUrl(param);
        return Click::LINK;
    }
    return Send(value) ? Click::SENT : Click::NOTHING;
}

bool GmNpcAnswer::Send(uint32_t value) {
    if (m_answered)
        return false;
    if (m_kind != NPC_KIND_GADGET && m_kind != NPC_KIND_CHARACTER) {
        LogWrite(LOG_ERROR, "Dialogue: speaker kind %u takes no answer", m_kind);
        return false;
    }
    m_answered = true;
    if (m_kind == NPC_KIND_CHARACTER)
        s_send.dialogueAnswer(value);
    else
        s_send.gadgetAnswer(value);
    return true;
}

void GmNpcAnswer::LinkEnded() {
    // Pages opened from elsewhere end prompts too: only a link answer of
    // this window waits for one.
    if (!m_pendingLink)
        return;
    const uint32_t value = m_pendingLink;
    m_pendingLink = 0;
    Send(value);
}
