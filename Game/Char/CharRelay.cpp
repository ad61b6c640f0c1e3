// Relayed character messages, gathering lists, the event log, the journal
// and the dialogues.
#include "Game/Char/CharRelay.h"

#include <algorithm>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharMsgRead.h"
#include "Game/Char/CharObj.h"
#include "Game/Char/CharProto.h"

namespace {

CharRelayApi s_api;

uint32_t W(const void* m, unsigned i) {
    return CharMsgWord(m, i);
}
const char16_t* S(const void* m, unsigned i) {
    return CharMsgString(m, i);
}
const char16_t* OrNull(const char16_t* text) {
    return text[0] ? text : nullptr;
}
// A server text that is shown decoded must be empty or a coded string; one
// that is neither is logged, and the caller drops its line before anything
// would decode it.
bool ServerTextShowable(const char16_t* text) {
    if (!text[0] || TextValidateCoded(text))
        return true;
    LogWrite(LOG_ERROR, "Invalid coded string received from server");
    return false;
}

CharRelayState& R() {
    return CharCliCtx().relay;
}

template <class T>
void Send(uint32_t msg, const T& payload) {
    FrameBroadcast(msg, const_cast<T*>(&payload), nullptr);
}
void SendWord(uint32_t msg, uintptr_t word) {
    FrameBroadcast(msg, reinterpret_cast<void*>(word), nullptr);
}
void SendNone(uint32_t msg) {
    FrameBroadcast(msg, nullptr, nullptr);
}

float AsFloat(uint32_t bits) {
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

int32_t Low16(uint32_t word) {
    return int16_t(word & 0xffff);
}
int32_t High16(uint32_t word) {
    return int16_t(word >> 16);
}

void HandToView(const void* m) {
    if (s_api.agentView)
        s_api.agentView(W(m, 0), m);
}

CharObject* Controlled() {
    return CharCliCtx().playerControlledChar;
}

// Appends values to a pending list; the list keeps its bound, and a list
// that would pass it is emptied (its gathering is broken) with a log line.
void Gather(unsigned list, const uint32_t values[], uint32_t count) {
    std::vector<uint32_t>& l = R().accumIntList[list];
    if (l.size() + count > CHAR_RELAY_LIST_MAX) {
        LogWrite(LOG_ERROR, "CharRelay: pending list %u would hold more than %u values; emptied", list,
                 CHAR_RELAY_LIST_MAX);
        l.clear();
        return;
    }
    l.insert(l.end(), values, values + count);
}

void GatherArray(unsigned list, const void* m, unsigned at, uint32_t room) {
    uint32_t values[64];
    const uint32_t count = CharMsgArray(m, at, std::min<uint32_t>(room, 64), values);
    Gather(list, values, count);
}

void ValueSet(uint32_t msg, const void* m) {
    const CharValueSet set{4, {W(m, 1), W(m, 3), W(m, 2)}};
    const bool has = W(m, 1) || W(m, 2) || W(m, 3);
    Send(msg, CharMsgValueSet{0, has ? 1u : 0u, has ? &set : nullptr});
}

// Dialogue broadcasts: the head, then the dialogue agent is no longer new.
CharMsgDialogueHead Head(uint32_t kind, uint32_t value) {
    return CharMsgDialogueHead{kind, R().dialogueAgent, value, R().dialogueAgentNew};
}
// The relay row of the dialogue broadcast under way, so that a receiver
// knows the payload's shape (the kind alone does not say which row sent it).
uint32_t s_dialogueRow = 0;
template <class T>
void SendDialogue(uint32_t row, const T& payload) {
    s_dialogueRow = row;
    Send(CHAR_MSG_DIALOGUE, payload);
    s_dialogueRow = 0;
    R().dialogueAgentNew = 0;
}

// --- the handlers, in message order ---

void Recv33(const void* m) {
    SendWord(CHAR_MSG_NOTICE, reinterpret_cast<uintptr_t>(S(m, 1)));
}
void Recv34(const void* m) {
    if (s_api.partySetMemberAgent)
        s_api.partySetMemberAgent(W(m, 1), W(m, 2));
}
void Recv3c(const void* m) {
    Send(CHAR_MSG_NOTICE2, CharMsgNotice2{OrNull(S(m, 1)), OrNull(S(m, 5)), W(m, 69), -1.0f, W(m, 70)});
}
void Recv44(const void* m) {
    Send(CHAR_MSG_FLOATS, CharMsgFloats{AsFloat(W(m, 1)), AsFloat(W(m, 2))});
}
void Recv45(const void* m) {
    Send(CHAR_MSG_FLOATS_AGENT, CharMsgFloatsAgent{AsFloat(W(m, 1)), AsFloat(W(m, 2)), W(m, 3)});
}
void Recv46(const void* m) {
    Send(CHAR_MSG_FLOATS_POINT,
         CharMsgFloatsPoint{AsFloat(W(m, 1)), AsFloat(W(m, 2)), AsFloat(W(m, 3)), AsFloat(W(m, 4)), W(m, 5), 0});
}
void Recv4d(const void* m) {
    ValueSet(CHAR_MSG_VALUES3A, m);
}
void Recv5b(const void* m) {
    const CharObject* own = Controlled();
    if (own && own->agent == W(m, 1))
        HandToView(m);
}
void Recv6a(const void* m) {
    Send(CHAR_MSG_VALUE_FLOAT, CharMsgValueFloat{W(m, 2), float(W(m, 1)) / 5.0f});
}
void Recv6b(const void* m) {
    ValueSet(CHAR_MSG_VALUES3B, m);
}
void Recv77(const void* m) {
    // {u8, list[32] of {u16 hero, u8 a, u32 b, u32 c, u8 flag}}: five words each.
    const uint32_t count = std::min<uint32_t>(W(m, 2), 32);
    std::vector<CharHeroData> heroes(count);
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned at = 3 + 5 * i;
        CharHeroData& h = heroes[i];
        h = CharHeroData{};
        h.hero = W(m, at);
        h.level = 20;
        h.value1 = W(m, at + 1);
        h.value3 = W(m, at + 2);
        h.value4 = W(m, at + 3);
        h.flags = W(m, at + 4) ? 2 : 0;
    }
    Send(CHAR_MSG_HERO_LIST, CharMsgHeroList{W(m, 1), count, heroes.data()});
}
void Recv79(const void* m) {
    const uint32_t hint = W(m, 1);
    if (hint & UI_MSG_HINT_ID_BIT_CLIENT) {
        LogWrite(LOG_ERROR, "CharRelay: hint 0x%x carries the client's own hint bit; dropped", hint);
        return;
    }
    UiMsgHint payload{hint, {S(m, 2), S(m, 6), S(m, 10)}, {W(m, 15), W(m, 16), W(m, 17)}, W(m, 14) * 1000 + 500,
                      W(m, 18)};
    Send(CHAR_MSG_HINT, payload);
}
void Recv7a(const void* m) {
    Send(CHAR_MSG_VALUE, CharMsgByte{W(m, 1)});
}
void Recv7d(const void* m) {
    Send(CHAR_MSG_TEXT_VALUES, CharMsgTextValues{W(m, 1), S(m, 2), W(m, 66), W(m, 67)});
}
void Recv7f(const void* m) {
    CharRelayState& r = R();
    const char16_t* piece = S(m, 1);
    const size_t length = std::char_traits<char16_t>::length(piece);
    const size_t at = r.pendingText.empty() ? 0 : r.pendingText.size() - 1;
    if (at + length + 1 > CHAR_RELAY_TEXT_MAX) {
        if (!r.pendingTextBroken)
            LogWrite(LOG_ERROR, "CharRelay: second pending text longer than %u units; dropped",
                     CHAR_RELAY_TEXT_MAX);
        r.pendingTextBroken = true;
        return;
    }
    r.pendingText.resize(at + length + 1);
    std::copy(piece, piece + length + 1, r.pendingText.begin() + ptrdiff_t(at));
}
void Recv80(const void* m) {
    CharRelayState& r = R();
    const uint32_t agent = W(m, 1);
    if (CharObject* own = Controlled())
        CharObjTurnToward(own, agent);
    const uint16_t* text = nullptr;
    if (!r.pendingText.empty()) {
        if (!r.pendingTextBroken && TextValidateCoded(r.pendingText.data()))
            text = reinterpret_cast<const uint16_t*>(r.pendingText.data());
        else
            LogWrite(LOG_ERROR, "Invalid coded string received from server");
    }
    Send(CHAR_MSG_AGENT_SPEECH, CharMsgAgentSpeech{1, agent, text});
    r.pendingText.clear();
    r.pendingTextBroken = false;
}
void Recv81(const void* m) {
    const uint32_t skill = W(m, 2);
    const uint32_t owned = CharSkillInvGetCopies(CharCliCtx().skillBar, skill) ? 1 : 0;
    Send(CHAR_MSG_SKILL_OFFER, CharMsgSkillOffer{skill, W(m, 1), owned});
}
void Recv82(const void* m) {
    const uint32_t agent = W(m, 1), kind = W(m, 2), value = W(m, 3);
    switch (kind) {
        case 0:
            Send(CHAR_MSG_AGENT_KIND0, CharMsgAgentKind0{agent, value & 1, value & 2});
            break;
        case 1:
            Send(CHAR_MSG_AGENT_KIND0 + 1, CharMsgByte{agent});
            break;
        case 2:
            Send(CHAR_MSG_AGENT_KIND0 + 2, CharMsgAgentValue2{agent, value});
            break;
        case 3:
        case 4:
        case 5:
            SendNone(CHAR_MSG_AGENT_KIND0 + kind);
            break;
        default:
            break;
    }
}
void Recv83(const void* m) {
    GatherArray(0, m, 1, 16);
}
void Recv84(const void* m) {
    std::vector<uint32_t>& l = R().accumIntList[0];
    Send(CHAR_MSG_LIST0, CharMsgList{W(m, 1), uint32_t(l.size()), l.data()});
    l.clear();
}
void Recv85(const void* m) {
    std::vector<uint32_t>* l = R().accumIntList;
    if (l[0].size() != l[1].size())
        LogWrite(LOG_ERROR, "CharRelay: pending lists of %zu and %zu values for 0x85; dropped", l[0].size(),
                 l[1].size());
    else
        Send(CHAR_MSG_LISTS, CharMsgLists{W(m, 1), uint32_t(l[0].size()), l[0].data(), l[1].data()});
    l[0].clear();
    l[1].clear();
}
void Recv90(const void* m) {
    uint32_t words[CHAR_MAX_DRAW_MINIMAP_KNOT_COUNT];
    const uint32_t count = CharMsgArray(m, 3, CHAR_MAX_DRAW_MINIMAP_KNOT_COUNT, words);
    CharMsgMinimapKnot knots[CHAR_MAX_DRAW_MINIMAP_KNOT_COUNT];
    for (uint32_t i = 0; i < count; ++i)
        knots[i] = CharMsgMinimapKnot{Low16(words[i]), High16(words[i])};
    Send(CHAR_MSG_MINIMAP_DRAW, CharMsgMinimapDraw{W(m, 1), W(m, 2), count, knots});
}
void Recv91(const void* m) {
    Send(CHAR_MSG_MINIMAP_PING, CharMsgMinimapPing{Low16(W(m, 1)), High16(W(m, 1)), W(m, 2)});
}
void Recv95(const void* m) {
    const CharValueSet set{4, {W(m, 3), W(m, 5), W(m, 4)}};
    const bool has = W(m, 3) || W(m, 5);
    Send(CHAR_MSG_VALUES5, CharMsgValues5{0, has ? 1u : 0u, has ? &set : nullptr, W(m, 2) & 3, W(m, 1) & 3});
}
void Recv96(const void* m) {
    std::vector<CharRelayRecord>& records = R().pendingRecords;
    Send(CHAR_MSG_RECORDS, CharMsgRecords{S(m, 2), uint32_t(records.size()), records.data(), W(m, 1)});
    std::vector<CharRelayRecord>().swap(records);
}
void Recv97(const void* m) {
    std::vector<CharRelayRecord>& records = R().pendingRecords;
    if (records.size() >= CHAR_RELAY_RECORDS_MAX) {
        LogWrite(LOG_ERROR, "CharRelay: more than %u pending records; dropped", CHAR_RELAY_RECORDS_MAX);
        return;
    }
    records.push_back(CharRelayRecord{W(m, 1), W(m, 2), W(m, 3), W(m, 4), {}});
}
void Recv9d(const void* m) {
    // The dialogue line shows its speaker's name and its text decoded.
    if (!ServerTextShowable(S(m, 2)) || !ServerTextShowable(S(m, 19)))
        return;
    Send(CHAR_MSG_AGENT_TEXT, CharMsgAgentText{W(m, 1), S(m, 2), S(m, 19), 0, W(m, 18)});
}
void Recva3(const void* m) {
    if (!s_api.agentExists || !s_api.agentExists(W(m, 1))) {
        LogWrite(LOG_ERROR, "CharRelay: an effect at a point for agent %u, which does not exist; dropped", W(m, 1));
        return;
    }
    HandToView(m);
}
void Recva4(const void* m) {
    Send(CHAR_MSG_AGENT_SAY, CharMsgAgentSay{W(m, 1), S(m, 2), {0, 0}});
}
void Recva7(const void* m) {
    if (!s_api.playSoundAt)
        return;
    std::vector<CharSound>& sounds = CharCliCtx().sounds;
    if (sounds.size() >= CHAR_SOUNDS_MAX) {
        LogWrite(LOG_ERROR, "CharRelay: %u sounds kept already; sound %u not played", CHAR_SOUNDS_MAX, W(m, 4));
        return;
    }
    if (const uint32_t handle = s_api.playSoundAt(CharMsgFloat(m, 1), CharMsgFloat(m, 2), W(m, 3), W(m, 4)))
        sounds.push_back(CharSound{handle});
}
void Recvaa(const void*) {
    CharRelayClearJournal(R());
    CharCliCtx().lastSentPosition = CHAR_NO_POINT;
    CharReqReset();
    SendNone(CHAR_MSG_JOURNAL_CLEARED);
}
void Recvb4(const void* m) {
    if (s_api.prefRecord)
        s_api.prefRecord(reinterpret_cast<const uint8_t*>(m) + 8, std::min<uint32_t>(W(m, 1), 256));
}
void Recvb7(const void*) {
    Send(CHAR_MSG_EVENT_DONE, CharMsgTriple{0, 0, 1});
}
void Recvb8(const void* m) {
    // The line is shown and kept as a coded text.
    if (!ServerTextShowable(S(m, 1)))
        return;
    std::vector<CharEventLogEntry>& log = R().eventLog;
    Send(CHAR_MSG_EVENT_LOG_ADD, CharMsgTextValue{S(m, 1), W(m, 65)});
    if (log.size() >= CHAR_EVENT_LOG_MAX)
        log.erase(log.begin());
    log.push_back(CharEventLogEntry{W(m, 65), S(m, 1)});
}
void Recvb9(const void*) {
    std::vector<CharEventLogEntry>().swap(R().eventLog);
    SendNone(CHAR_MSG_EVENT_LOG_CLEAR);
}
std::vector<CharJournalEntry>::iterator JournalAt(uint32_t key) {
    std::vector<CharJournalEntry>& j = R().journal;
    return std::lower_bound(j.begin(), j.end(), key, [](const CharJournalEntry& e, uint32_t k) { return e.key < k; });
}
bool JournalHas(std::vector<CharJournalEntry>::iterator it, uint32_t key) {
    return it != R().journal.end() && it->key == key;
}
void Recvba(const void* m) {
    const uint32_t key = W(m, 1);
    auto it = JournalAt(key);
    if (JournalHas(it, key))
        return;
    if (R().journal.size() >= CHAR_JOURNAL_MAX) {
        LogWrite(LOG_ERROR, "CharRelay: the journal holds %u entries; entry %u dropped", CHAR_JOURNAL_MAX, key);
        return;
    }
    R().journal.insert(it, CharJournalEntry{key, S(m, 3), W(m, 2)});
    Send(CHAR_MSG_JOURNAL_ADD, CharMsgJournalAdd{key, S(m, 3), W(m, 2)});
}
void Recvbb(const void* m) {
    const uint32_t key = W(m, 1);
    auto it = JournalAt(key);
    if (!JournalHas(it, key))
        return;
    it->flags |= 2;
    Send(CHAR_MSG_JOURNAL_MARK, CharMsgKey{key});
}
void Recvbc(const void* m) {
    const uint32_t key = W(m, 1);
    auto it = JournalAt(key);
    if (!JournalHas(it, key))
        return;
    it->text = S(m, 2);
    Send(CHAR_MSG_JOURNAL_TEXT, CharMsgKey{key});
}
void Recvbd(const void* m) {
    const uint32_t agent = W(m, 1);
    if (agent)
        HandToView(m);
    const CharObject* own = Controlled();
    if (own && own->agent == agent) {
        // As the agent views announce it: a pointer to the agent id, which
        // is how every reader takes it.
        uint32_t word = agent;
        FrameBroadcast(CHAR_MSG_AGENT_CREATED, &word, nullptr);
    }
}
void Recvbf(const void* m) {
    Send(CHAR_MSG_TEXTS, CharMsgTexts{W(m, 1), S(m, 4), W(m, 2), S(m, 68), W(m, 3)});
}
void Recvc2(const void* m) {
    SendDialogue(0xc2, Head(W(m, 1), W(m, 2)));
}
void Recvc3(const void* m) {
    R().dialogueAgent = W(m, 1);
    R().dialogueAgentNew = 1;
    if (CharObject* own = Controlled())
        CharObjTurnToward(own, W(m, 1));
}
void Recvc4(const void* m) {
    std::vector<uint32_t>& l = R().accumIntList[0];
    if (l.empty()) {
        LogWrite(LOG_ERROR, "CharRelay: dialogue text 0xc4 without its values; dropped");
        return;
    }
    SendDialogue(0xc4, CharMsgDialogueText{Head(W(m, 1), 0), 1.0f, uint32_t(l.size() - 1), l.data() + 1, S(m, 2), l[0]});
    l.clear();
}
void Recvc5(const void* m) {
    Send(CHAR_MSG_DIALOGUE_VALUE, CharMsgKindValue{W(m, 1), W(m, 2)});
}
void Recvc6(const void* m) {
    uint32_t values[16];
    const uint32_t count = CharMsgArray(m, 3, 16, values);
    SendDialogue(0xc6, CharMsgDialogueList{Head(W(m, 1), W(m, 2)), count, values});
}
void Recvc7(const void* m) {
    SendDialogue(0xc7, CharMsgDialoguePair{Head(W(m, 1), 0), W(m, 2), W(m, 3)});
}
void Recvc8(const void* m) {
    SendDialogue(0xc8, CharMsgDialogueValue{Head(W(m, 1), 0), W(m, 2)});
}
void Recvc9(const void* m) {
    std::vector<uint32_t>& l = R().accumIntList[0];
    SendDialogue(0xc9, CharMsgDialogueFloat{Head(W(m, 1), 0), AsFloat(W(m, 2)), uint32_t(l.size()), l.data()});
    l.clear();
}
void Recvca(const void* m) {
    std::vector<uint32_t>& l = R().accumIntList[0];
    if (W(m, 1) == 10) {
        std::vector<CharDialogueFlagged> pairs;
        for (uint32_t v : l)
            pairs.push_back(CharDialogueFlagged{v & 0x7fffffff, v >> 31});
        SendDialogue(0xca, CharMsgDialogueFlagged{Head(10, 0), uint32_t(pairs.size()), pairs.data()});
    }
    l.clear();
}
void Recvcb(const void* m) {
    Send(CHAR_MSG_BYTE, CharMsgByte{W(m, 1)});
}
void Recvcc(const void* m) {
    const uint32_t kind = W(m, 1);
    if (kind == 12)
        SendDialogue(0xcc, CharMsgDialogueBytes{Head(12, 0), W(m, 2), W(m, 3), W(m, 4)});
    else if (kind == 13)
        SendDialogue(0xcc, CharMsgDialogueBytes{Head(13, 0), W(m, 2), W(m, 3), 0});
}
void Recvcd(const void* m) {
    Send(CHAR_MSG_PAIR15, CharMsgTriple{15, W(m, 1), W(m, 2)});
}
void Recvd3(const void*) {
    std::vector<uint32_t>* l = R().accumIntList;
    Send(CHAR_MSG_DUAL_LIST, CharMsgDualList{uint32_t(l[1].size()), l[1].data(), uint32_t(l[0].size()), l[0].data()});
    l[0].clear();
    l[1].clear();
}
void Recvd4(const void*) {
    SendNone(CHAR_MSG_DUAL_NONE);
}
void Recvd6(const void* m) {
    GatherArray(0, m, 1, 8);
}
void Recvd7(const void* m) {
    GatherArray(1, m, 1, 4);
}
void Recvde(const void* m) {
    if (s_api.prefsForAgent)
        s_api.prefsForAgent(W(m, 2));
    SendWord(CHAR_MSG_PREFS_VALUE, W(m, 2));
    Send(CHAR_MSG_SKILL_BAR, CharMsgAgent{W(m, 1)});
}
void Recvdf(const void* m) {
    GatherArray(W(m, 1) ? 1 : 0, m, 2, 16);
}
void Recve0(const void* m) {
    std::vector<uint32_t>* l = R().accumIntList;
    Send(CHAR_MSG_LISTS_FLAG,
         CharMsgListsFlag{W(m, 1), uint32_t(l[0].size()), l[0].data(), uint32_t(l[1].size()), l[1].data()});
    l[0].clear();
    l[1].clear();
}
void Recvf6(const void* m) {
    Send(CHAR_MSG_PAIR, CharMsgPair{W(m, 1), W(m, 2)});
}
void Recvf8(const void* m) {
    GatherArray(1, m, 1, 16);
}
void Recvfc(const void* m) {
    Send(CHAR_MSG_SCOREBOARD, CharMsgByteText{W(m, 17), S(m, 1)});
}

const CharProtoBinding s_rows[] = {
    {0x33, Recv33},     {0x34, Recv34},     {0x35, HandToView}, {0x3c, Recv3c}, {0x44, Recv44}, {0x45, Recv45},
    {0x46, Recv46},     {0x47, HandToView}, {0x4d, Recv4d},     {0x5b, Recv5b}, {0x6a, Recv6a}, {0x6b, Recv6b},
    {0x77, Recv77},     {0x79, Recv79},     {0x7a, Recv7a},     {0x7d, Recv7d}, {0x7f, Recv7f}, {0x80, Recv80},
    {0x81, Recv81},     {0x82, Recv82},     {0x83, Recv83},     {0x84, Recv84}, {0x85, Recv85}, {0x86, HandToView},
    {0x87, HandToView}, {0x88, HandToView}, {0x90, Recv90},     {0x91, Recv91}, {0x95, Recv95}, {0x96, Recv96},
    {0x97, Recv97},     {0x9d, Recv9d},     {0xa0, HandToView}, {0xa3, Recva3}, {0xa4, Recva4}, {0xa5, HandToView},
    {0xa6, HandToView}, {0xa7, Recva7},     {0xa8, HandToView}, {0xaa, Recvaa}, {0xb4, Recvb4}, {0xb7, Recvb7},
    {0xb8, Recvb8},     {0xb9, Recvb9},     {0xba, Recvba},     {0xbb, Recvbb}, {0xbc, Recvbc}, {0xbd, Recvbd},
    {0xbf, Recvbf},     {0xc2, Recvc2},     {0xc3, Recvc3},     {0xc4, Recvc4}, {0xc5, Recvc5}, {0xc6, Recvc6},
    {0xc7, Recvc7},     {0xc8, Recvc8},     {0xc9, Recvc9},     {0xca, Recvca}, {0xcb, Recvcb}, {0xcc, Recvcc},
    {0xcd, Recvcd},     {0xd3, Recvd3},     {0xd4, Recvd4},     {0xd6, Recvd6}, {0xd7, Recvd7}, {0xde, Recvde},
    {0xdf, Recvdf},     {0xe0, Recve0},     {0xf6, Recvf6},     {0xf8, Recvf8}, {0xfc, Recvfc},
};

}  // namespace

uint32_t CharRelayDialogueRow() {
    return s_dialogueRow;
}

void CharRelaySetApi(const CharRelayApi& api) {
    s_api = api;
}

void CharRelayReset(CharRelayState& state) {
    state = CharRelayState{};
}

void CharRelayClearJournal(CharRelayState& state) {
    std::vector<CharEventLogEntry>().swap(state.eventLog);
    std::vector<CharJournalEntry>().swap(state.journal);
}

void CharRelayBind(bool bind) {
    const unsigned count = sizeof(s_rows) / sizeof(s_rows[0]);
    if (bind)
        CharProtoBind(s_rows, count);
    else
        CharProtoUnbind(s_rows, count);
}

void CharRelayRecv(const void* msg) {
    const uint32_t id = W(msg, 0);
    for (const CharProtoBinding& row : s_rows)
        if (row.id == id) {
            row.handler(msg);
            return;
        }
}

const CharJournalEntry* CharCliJournalEnum(const CharRelayState& state, unsigned* cursor) {
    return *cursor < state.journal.size() ? &state.journal[(*cursor)++] : nullptr;
}

const CharJournalEntry* CharCliObjectiveEnum(unsigned* cursor) {
    return CharCliJournalEnum(R(), cursor);
}

const CharEventLogEntry* CharCliEventLogEnum(const CharRelayState& state, unsigned* cursor) {
    return *cursor < state.eventLog.size() ? &state.eventLog[(*cursor)++] : nullptr;
}

const CharEventLogEntry* CharCliBlurbEnum(unsigned* cursor) {
    return CharCliEventLogEnum(R(), cursor);
}
