// The mission client's receive rows: each handler reads its fields from the
// decoded message and hands them to the part of the client that keeps the
// state; the few handlers that belong to no other part live here whole.
#include <cstring>
#include <string>

#include "Base/Rtl/Log.h"
#include "Game/Char/CharRelay.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Mission/MissionCreateMsg.h"
#include "Game/Mission/MissionProto.h"

namespace {

// Reads the decoded message field by field: integers of any width are a
// word, a string its field's units, a blob its bytes, a counted blob its
// count and then its room.
class Reader {
public:
    // The cursor starts at 4 because the dispatcher has already read the u32 id there. The reader
    // knows neither the row's layout nor the message's size, so a handler must read the fields in
    // the row's order, with the row's sizes, up to the last one it needs.
    explicit Reader(const void* msg) : m_msg(static_cast<const uint8_t*>(msg)) {}
    uint32_t U() {
        uint32_t value;
        // The copy through memcpy works at any alignment and breaks no aliasing rule, which a cast
        // of the byte pointer could not promise.
        memcpy(&value, m_msg + m_at, 4);
        m_at += 4;
        return value;
    }
    float F() {
        float value;
        memcpy(&value, m_msg + m_at, 4);
        m_at += 4;
        return value;
    }
    // The units up to the terminator, never past the field's n units.
    std::u16string S(unsigned n) {
        std::u16string text;
        for (unsigned i = 0; i < n; ++i) {
            char16_t c;
            // The unit is copied before it is tested, so a field filled to its last unit without a
            // terminator still gives all n units.
            memcpy(&c, m_msg + m_at + 2 * i, 2);
            if (!c)
                break;
            text += c;
        }
        // The cursor passes the whole field, not just the text found. "Hold" in a field of 122
        // units gives 4 units but moves the cursor 244 bytes, which keeps the next read on its
        // field.
        m_at += 2 * n;
        return text;
    }
    // The pointer leads into the decoded message itself, so it holds only as long as that message
    // does. Whoever keeps the bytes must copy them.
    const uint8_t* Bytes(unsigned n) {
        const uint8_t* p = m_msg + m_at;
        m_at += n;
        return p;
    }
    // Cuts the count to the room n before a caller can use it as a length, then passes the whole
    // room. With n = 1024, a count of 3000 becomes 1024, and a count of 10 still moves the cursor
    // 1024 bytes past the count word.
    const uint8_t* UpTo(unsigned n, uint32_t* count) {
        *count = U();
        if (*count > n)
            *count = n;
        return Bytes(n);
    }
    // Works on bytes already taken with Bytes(8) and does not move the cursor itself. The copy
    // allows an 8-byte value that sits at an address not divisible by 8.
    uint64_t U64(const uint8_t* bytes) {
        uint64_t value;
        memcpy(&value, bytes, 8);
        return value;
    }

private:
    const uint8_t* m_msg;
    size_t m_at = 4;
};

// Ids below MISSION_NONE pass; MISSION_NONE itself and everything above it are logged with the
// message id. Callers return without touching any state when this is false.
bool MapIdOk(uint32_t mission, uint32_t id) {
    if (mission < MISSION_NONE)
        return true;
    LogWrite(LOG_ERROR, "MissionCli: map id %u of message 0x%x is not a map; dropped", mission, id);
    return false;
}

void OnPlayerFlags(Reader& r) {
    MissionOnPlayerFlags(r.U());
}

void OnTournBatchBegin(Reader&) {
    MissionTournBatchBegin();
}
void OnTournBatchEnd(Reader&) {
    MissionTournBatchEnd();
}
// Shared by add and replace, so both must keep the same layout of 23 words in a row.
void ReadTournFields(Reader& r, uint32_t fields[23]) {
    for (unsigned i = 0; i < 23; ++i)
        fields[i] = r.U();
}
void OnTournAdd(Reader& r) {
    uint32_t fields[23];
    ReadTournFields(r, fields);
    MissionTournAdd(fields);
}
void OnTournRemove(Reader& r) {
    MissionTournRemove(r.U());
}
void OnTournClearStages(Reader& r) {
    MissionTournClearStages(r.U());
}
void OnTournReplace(Reader& r) {
    uint32_t fields[23];
    ReadTournFields(r, fields);
    MissionTournReplace(fields);
}
void OnTournLabelAdd(Reader& r) {
    // One declaration initialises its variables from left to right, but the order in which call
    // arguments are evaluated is not fixed. That is why the handlers read into locals first and
    // leave at most one read inside the call; a second one there could swap fields.
    const uint32_t key = r.U(), value = r.U(), kind = r.U();
    // The temporary string lives until the end of the full call, so its c_str() is good inside the
    // callee and dangling afterwards.
    MissionTournLabelAdd(key, value, kind, r.S(64).c_str());
}
void OnTournLabelRemove(Reader& r) {
    const uint32_t key = r.U();
    MissionTournLabelRemove(key, r.U());
}
void OnTournLabelChange(Reader& r) {
    const uint32_t key = r.U(), value = r.U(), kind = r.U();
    MissionTournLabelChange(key, value, kind, r.S(64).c_str());
}
void OnTournMatch(Reader& r) {
    MissionTournMatch m = {};
    // The indexes are the field's position in the message: 1 is the first word, 2 and 3 are the
    // two strings, and 4 to 20 are words again. Slots 0, 2 and 3 of the array are never filled and
    // must not be read.
    uint32_t f[21];
    f[1] = r.U();
    const std::u16string name = r.S(64), tag = r.S(6);
    for (unsigned i = 4; i <= 20; ++i)
        f[i] = r.U();
    m.m1 = f[1];
    // At most 31 units are copied although the field holds 64. The record was zeroed above, so the
    // units after a shorter name stay 0. The tag is cut to 4 of its 6 units in the same way.
    for (size_t i = 0; i < name.size() && i < 31; ++i)
        m.name[i] = name[i];
    for (size_t i = 0; i < tag.size() && i < 4; ++i)
        m.tag[i] = tag[i];
    // The field arrives widened to a word without its sign, so 0xffff has to be turned into -1 by
    // hand; as a plain conversion it would become 65535. Other values pass unchanged.
    m.m4 = f[4] == 0xffff ? -1 : int32_t(f[4]);
    m.m5 = f[5], m.m6 = f[6], m.m7 = f[7], m.m8 = f[8];
    m.m10 = f[10], m.m9 = f[9];
    m.m11 = f[11], m.m12 = f[12], m.m13 = f[13], m.m14 = f[14];
    m.m16 = f[16], m.m15 = f[15];
    m.m17 = f[17], m.m18 = f[18], m.m19 = f[19];
    m.m20 = f[20];
    MissionTournMatchAdd(m);
}
void OnTournCommit(Reader& r) {
    const uint32_t index = r.U(), stage = r.U();
    MissionTournCommit(index, stage, r.U());
}

// The text collected by 0x1ae, terminated, for one broadcast; then freed.
std::u16string TakeText() {
    std::u16string text;
    // The swap leaves the shared buffer empty, so the next 0x1ae piece starts a new text and a
    // second broadcast cannot repeat this one.
    text.swap(MissionCtx().textBuffer);
    return text;
}
void OnStatusText(Reader& r) {
    const uint32_t success = r.U();
    const std::u16string text = TakeText();
    // The message only points at the local text, so a receiver that keeps it must copy it during
    // the broadcast. A nonzero success word picks the colour 0xff00ff00, zero picks 0xffff0000.
    CharMsgNotice2 msg{text.c_str(), nullptr, 0, -1.0f, success ? 0xff00ff00u : 0xffff0000u};
    MissionBroadcast(MISSION_MSG_STATUS_TEXT, &msg);
}
void OnPlainText(Reader&) {
    const std::u16string text = TakeText();
    // The payload is the address of this pointer, not the text itself: receivers have to
    // dereference once more. Both the pointer and the text end with this function.
    const char16_t* p = text.c_str();
    MissionBroadcast(0x100000a0, &p);
}
void OnCharacterName(Reader& r) {
    MissionCliSetCharacterName(r.S(20).c_str());
}
void OnClockRemove(Reader&) {
    MissionClockRemove();
}
void OnClockTime(Reader& r) {
    MissionClockSetTime(r.U());
}
void OnClockStart(Reader& r) {
    const std::u16string text = r.S(122);
    // The message carries flags, elapsed and limit in this order after the text, for example 2,
    // 10000 and 60000 for a clock that has already run ten of its sixty seconds.
    const uint32_t flags = r.U(), elapsed = r.U();
    MissionClockStart(text.c_str(), flags, elapsed, r.U());
}
void OnClockStop(Reader& r) {
    MissionClockStop(r.U());
}
void OnClockText(Reader& r) {
    const std::u16string text = r.S(122);
    MissionClockSetText(text.c_str(), r.U());
}
void OnSettingA(Reader& r) {
    const std::u16string name = r.S(128);
    // Table 0 takes the numbers of 0x182 and table 1 those of 0x184; the same name can hold a
    // different number in each.
    MissionSettingSetNumber(0, name.c_str(), r.U());
}
void OnSettingText(Reader& r) {
    const std::u16string name = r.S(128);
    MissionSettingSetText(name.c_str(), r.S(256).c_str());
}
void OnSettingB(Reader& r) {
    const std::u16string name = r.S(128);
    MissionSettingSetNumber(1, name.c_str(), r.U());
}
void OnReleaseObjects(Reader&) {
    MissionCtx().objectList.clear();
}
void OnPartyEventNumber(Reader& r) {
    MissionCtx().partyEventNumber = r.U();
}

void OnCharacterCreated(Reader& r) {
    MissionCharacterCreated msg;
    // The id is copied into the message, while name and data stay pointers to the local string and
    // into the decoded bytes. Both are good only during the broadcast.
    memcpy(msg.id, r.Bytes(16), 16);
    const std::u16string name = r.S(20);
    msg.name = name.c_str();
    msg.value = r.U();
    msg.data = r.UpTo(1024, &msg.bytes);
    MissionBroadcast(MISSION_MSG_CHARACTER_CREATED, &msg);
}
void OnAltReady(Reader&) {
    MissionOnAltReady();
}
void OnCreatePrompt(Reader&) {
    const uint32_t ack = MISSION_CLI_PROMPT_ACK;
    // The answer is the bare 4-byte id without fields. It is sent before the broadcast, so it goes
    // out ahead of anything a receiver sends in reply to the prompt, and the broadcast follows
    // even when the send returns false.
    MissionSend(&ack, 4);
    MissionBroadcast(0x10000093, nullptr);
}
void OnCreateFailed(Reader& r) {
    MissionMsgCode msg{r.U()};
    MissionBroadcast(MISSION_MSG_CHARACTER_CREATE_FAILED, &msg);
}
void OnValue(Reader& r) {
    MissionMsgCode msg{r.U()};
    MissionBroadcast(0x10000097, &msg);
}
// The row exists so that 0x18c has an entry of its own; its fields are left unread.
void OnIgnored(Reader&) {}
void OnMapReady(Reader&) {
    MissionCacheOnMapReady();
}
void OnEnvFade(Reader& r) {
    const uint32_t tag = r.U(), value = r.U(), ms = r.U();
    // The hook is optional, so it is tested before use. It takes seconds: 1500 ms becomes 1.5.
    if (MissionWorld().envFade)
        MissionWorld().envFade(tag, value, float(ms) / 1000.0f);
}
void OnPartyEvent(Reader& r) {
    const uint32_t kind = r.U();
    MissionPartyEvent(kind, r.U());
}
void OnErrorRedirect(Reader& r) {
    const uint32_t mission = r.U();
    if (MapIdOk(mission, MISSION_SRV_ERROR_REDIRECT))
        MissionOnErrorRedirect(mission);
}
void OnFeat(Reader& r) {
    const uint32_t board = r.U(), value = r.U(), page = r.U(), slot = r.U(), number = r.U();
    const std::u16string text = r.S(64);
    uint32_t count = r.U();
    // The arrays below have room for MISSION_FEAT_NAMES entries, so the count is cut before the
    // loop uses it as a bound.
    if (count > MISSION_FEAT_NAMES)
        count = MISSION_FEAT_NAMES;
    std::u16string names[MISSION_FEAT_NAMES];
    const char16_t* pointers[MISSION_FEAT_NAMES];
    for (uint32_t i = 0; i < count; ++i) {
        names[i] = r.S(20);
        // The strings stay in their array until the function returns, which keeps these pointers
        // valid for the call below. Entries from count on are not set, so the callee may read only
        // the first count pointers.
        pointers[i] = names[i].c_str();
    }
    MissionFeatAdd(board, value, page, slot, number, text.c_str(), pointers, count);
}
void OnFeatComplete(Reader& r) {
    const uint32_t board = r.U();
    MissionFeatComplete(board, r.U());
}
void OnState(Reader& r) {
    // Only the value 2 gives a second word of 1; for example 2 sends {0, 1}, while 0, 1 and 3 send
    // {0, 0}.
    const uint32_t words[2] = {0, r.U() == 2 ? 1u : 0u};
    MissionBroadcast(0x10000098, const_cast<uint32_t*>(words));
}
void OnMapLoad(Reader& r) {
    const uint32_t fileId = r.U();
    const float x = r.F(), y = r.F();
    // The result is dropped but the read has to stay: it moves the cursor over the field, and
    // without it facing, spawn and the server time would each be read 4 bytes early.
    r.U();  // the plane is not used
    const uint32_t facing = r.U(), spawn = r.U();
    const uint64_t serverTime = r.U64(r.Bytes(8));
    MissionOnMapLoad(fileId, x, y, facing, spawn, serverTime, true);
}
void OnManifestData(Reader& r) {
    uint32_t count;
    // The data is not copied here; the pointer leads into the decoded message and count is at most
    // 1024.
    const uint8_t* data = r.UpTo(1024, &count);
    MissionManifestOnData(data, count);
}
void OnManifestBegin(Reader& r) {
    const uint32_t type = r.U(), mission = r.U();
    MissionManifestOnBegin(type, mission, r.U());
}
void OnManifestPhase(Reader& r) {
    MissionManifestOnPhase(r.U());
}
void OnMapInfo(Reader& r) {
    const uint32_t player = r.U(), mission = r.U(), map = r.U(), district = r.U(), language = r.U();
    // All fields are read before the check, so a bad map id drops the message as a whole and no
    // part of it reaches the map state.
    const uint32_t observer = r.U();
    if (MapIdOk(mission, MISSION_SRV_MAP_INFO))
        MissionOnMapInfo(player, mission, map, district, language, observer);
}
void OnServerPerf(Reader& r) {
    const uint32_t a = r.U();
    MissionSys().setServerPerf(a, r.U());
}
void OnMusic(Reader& r) {
    const uint32_t music = r.U();
    if (MissionWorld().selectMusic)
        MissionWorld().selectMusic(music);
}
void OnMessageBox(Reader& r) {
    const std::u16string text = r.S(122);
    const char16_t* p = text.c_str();
    MissionBroadcast(0x100000a8, &p);
}
void OnObserveGame(Reader& r) {
    MissionObserveData d = {};
    d.gameKey = r.U();
    d.value1 = r.U();
    d.value2 = r.U();
    d.byte1 = r.U();
    d.byte2 = r.U();
    d.byte3 = r.U();
    d.teamCount = r.U();
    // Two teams fit the record and the two local arrays, so a larger count is cut here, before the
    // loop indexes any of them.
    if (d.teamCount > MISSION_OBSERVE_TEAMS)
        d.teamCount = MISSION_OBSERVE_TEAMS;
    std::u16string names[MISSION_OBSERVE_TEAMS];
    const char16_t* pointers[MISSION_OBSERVE_TEAMS] = {};
    for (uint32_t t = 0; t < d.teamCount; ++t) {
        MissionObserveTeam& team = d.teams[t];
        // The first word packs two flags, and byte2 follows it although it stands first in the
        // struct. A first word of 2 gives bit0 = 0 and bit1 = 1; 3 sets both.
        const uint32_t first = r.U();
        team.byte2 = r.U();
        team.bit0 = first & 1;
        team.bit1 = (first >> 1) & 1;
        for (uint32_t& b : team.bytes3to7)
            b = r.U();
        team.value16 = r.U();
        team.lastByte = r.U();
        names[t] = r.S(48);
        pointers[t] = names[t].c_str();
    }
    // The names travel beside the record, since this function's strings end with it; team.name is
    // left null here. The pointer of a team beyond teamCount is null too.
    MissionObserveAdd(d, pointers);
}
void OnObserveCommit(Reader&) {
    MissionObserveCommit();
}
void OnVersions(Reader& r) {
    uint32_t count = r.U();
    // The pairs go into two arrays of 16, so further pairs are ignored.
    if (count > 16)
        count = 16;
    uint32_t missions[16], versions[16];
    for (uint32_t i = 0; i < count; ++i) {
        missions[i] = r.U();
        versions[i] = r.U();
    }
    MissionCacheOnVersions(missions, versions, count);
}
void OnBarAdd(Reader& r) {
    const uint32_t id = r.U();
    const std::u16string t1 = r.S(122), t2 = r.S(122);
    // rate and fraction are floats, but they are read as words and handed on as raw bits, which is
    // what the bar functions take. Reading them with F() and converting to uint32_t would turn 0.5
    // into 0.
    const uint32_t value = r.U(), rate = r.U(), fraction = r.U(), a = r.U();
    MissionBarAdd(id, t1.c_str(), t2.c_str(), value, rate, fraction, a, r.U());
}
void OnBarRemove(Reader& r) {
    MissionBarRemove(r.U());
}
void OnBarChange(Reader& r) {
    const uint32_t id = r.U(), value = r.U(), rate = r.U(), fraction = r.U(), a = r.U();
    MissionBarChange(id, value, rate, fraction, a, r.U());
}
void OnBarTexts(Reader& r) {
    const uint32_t id = r.U();
    const std::u16string t1 = r.S(122), t2 = r.S(122);
    MissionBarSetTexts(id, t1.c_str(), t2.c_str());
}
void OnMapEntry(Reader& r) {
    MissionMapEntry e;
    e.player = r.U();
    e.mission = r.U();
    e.map = r.U();
    e.district = r.U();
    e.language = r.U();
    e.observer = r.U();
    e.mapFileId = r.U();
    e.x = r.F();
    e.y = r.F();
    // Skips the plane; facing and everything after it depend on this read.
    r.U();  // the plane is not used
    e.facing = r.U();
    e.spawn = r.U();
    const std::u16string name = r.S(20);
    // Points at the local string, so the entry's name must be copied by whoever keeps it beyond
    // the call.
    e.name = name.c_str();
    e.serverTime = r.U64(r.Bytes(8));
    if (MapIdOk(e.mission, MISSION_SRV_MAP_ENTRY))
        MissionOnMapEntry(e);
}
void OnRedirect(Reader& r) {
    uint8_t server[24];
    // The 24 bytes are copied into a local array and passed on unparsed.
    memcpy(server, r.Bytes(24), 24);
    const uint32_t key = r.U();
    // The territory is a signed byte that arrives widened without its sign. Going through int8_t
    // restores it: 0xfe becomes -2 instead of 254.
    const int32_t territory = int8_t(uint8_t(r.U()));
    const uint32_t mission = r.U(), resumable = r.U(), value = r.U();
    if (MapIdOk(mission, MISSION_SRV_REDIRECT))
        MissionOnRedirect(server, key, territory, mission, resumable, value);
}
void OnScoreSet(Reader& r) {
    const uint32_t index = r.U(), flags = r.U(), limit = r.U();
    const std::u16string t1 = r.S(122);
    const uint32_t v1 = r.U();
    // Each text is followed by its own number, so the second text must be read between v1 and v2.
    const std::u16string t2 = r.S(122);
    const uint32_t v2 = r.U(), b1 = r.U(), b2 = r.U();
    MissionScoreSet(index, flags, limit, t1.c_str(), v1, t2.c_str(), v2, b1, b2);
}
void OnScoreRemove(Reader& r) {
    MissionScoreRemove(r.U());
}
void OnScoreResume(Reader& r) {
    MissionScoreResume(r.U());
}
void OnScoreStop(Reader& r) {
    const uint32_t index = r.U();
    MissionScoreStop(index, r.U());
}
void OnEnvEffect(Reader& r) {
    // Static, so the pointer given to the hook stays valid after the handler returns.
    static const uint32_t s_files[6] = {158346, 277110, 33265, 277110, 277110, 158358};
    const uint32_t mode = r.U();
    const MissionCliWorld& w = MissionWorld();
    // Modes 0 and 1 both start the effect and tell the hook which of them it was; 2 stops it. Any
    // higher mode does nothing and is not logged.
    if (mode <= 1) {
        if (w.envEffectStart)
            w.envEffectStart(s_files, mode);
    } else if (mode == 2) {
        if (w.envEffectStop)
            w.envEffectStop();
    }
}
void OnSummaryValue(Reader& r) {
    // The hook runs whenever it is set, whatever the value is, and before the new value is stored.
    if (MissionWorld().itemEnableFileRequests)
        MissionWorld().itemEnableFileRequests();
    MissionCtx().summaryValue = r.U();
}
void OnTeamAccount(Reader& r) {
    const uint32_t party = r.U(), rank = r.U(), rating = r.U();
    MissionTeamSetAccount(party, rank, rating, r.S(20).c_str());
}
void OnTeamAdd(Reader& r) {
    const uint32_t party = r.U(), key = r.U(), flags = r.U(), color = r.U(), territory = r.U();
    MissionTeamAdd(party, key, flags, color, territory, r.S(20).c_str());
}
void OnTeamGuild(Reader& r) {
    const uint32_t party = r.U();
    uint32_t cape[7];
    for (uint32_t& c : cape)
        c = r.U();
    const uint32_t rank = r.U(), rating = r.U();
    const std::u16string name = r.S(32), tag = r.S(6);
    MissionTeamSetGuild(party, cape, rank, rating, name.c_str(), tag.c_str());
}
void OnTextPiece(Reader& r) {
    const std::u16string piece = r.S(122);
    std::u16string& buffer = MissionCtx().textBuffer;
    // A piece that does not fit is dropped whole, never cut, and the text collected so far stays
    // for the next 0x179 or 0x17a. A total of exactly MISSION_TEXT_BUFFER_MAX units still fits.
    if (buffer.size() + piece.size() > MISSION_TEXT_BUFFER_MAX) {
        LogWrite(LOG_ERROR, "MissionCli: the collected text would pass %u units; the piece is dropped",
                 MISSION_TEXT_BUFFER_MAX);
        return;
    }
    buffer += piece;
}
void OnDistrict(Reader& r) {
    MissionOnDistrict(r.U());
}
void OnSummary(Reader& r) {
    uint32_t words[3];
    words[0] = r.U();
    words[1] = r.U();
    words[2] = r.U();
    // The first word is a map id and is checked like the others. MISSION_SRV_LAST is used here as
    // this message's own id, 0x1b0, so the log line names it; if the range grows, this argument
    // must not grow with it.
    if (MapIdOk(words[0], MISSION_SRV_LAST))
        MissionBroadcast(0x10000099, words);
}

using Handler = void (*)(Reader& r);
struct Entry {
    uint32_t id;
    Handler handler;
};
// The order of the rows does not matter, but each id must lie between MISSION_SRV_FIRST and
// MISSION_SRV_LAST, since the table built from them uses the id as an index without a check. Of
// two rows with one id, the later would win.
const Entry s_entries[] = {
    {0x16d, OnPlayerFlags},     {0x16e, OnTournBatchBegin}, {0x16f, OnTournBatchEnd},
    {0x170, OnTournAdd},        {0x171, OnTournRemove},     {0x172, OnTournClearStages},
    {0x173, OnTournReplace},    {0x174, OnTournLabelAdd},   {0x175, OnTournLabelRemove},
    {0x176, OnTournLabelChange}, {0x177, OnTournMatch},     {0x178, OnTournCommit},
    {0x179, OnStatusText},      {0x17a, OnPlainText},       {0x17c, OnCharacterName},
    {0x17d, OnClockRemove},     {0x17e, OnClockTime},       {0x17f, OnClockStart},
    {0x180, OnClockStop},       {0x181, OnClockText},       {0x182, OnSettingA},
    {0x183, OnSettingText},     {0x184, OnSettingB},        {0x185, OnReleaseObjects},
    {0x186, OnPartyEventNumber}, {0x187, OnCharacterCreated}, {0x188, OnAltReady},
    {0x189, OnCreatePrompt},    {0x18a, OnCreateFailed},    {0x18b, OnValue},
    {0x18c, OnIgnored},         {0x18d, OnMapReady},        {0x18e, OnEnvFade},
    {0x18f, OnPartyEvent},      {0x190, OnErrorRedirect},   {0x191, OnFeat},
    {0x192, OnFeatComplete},    {0x193, OnState},           {0x194, OnMapLoad},
    {0x195, OnManifestData},    {0x196, OnManifestBegin},   {0x197, OnManifestPhase},
    {0x198, OnMapInfo},         {0x199, OnServerPerf},      {0x19a, OnMusic},
    {0x19b, OnMessageBox},      {0x19c, OnObserveGame},     {0x19d, OnObserveCommit},
    {0x19e, OnVersions},        {0x19f, OnBarAdd},          {0x1a0, OnBarRemove},
    {0x1a1, OnBarChange},       {0x1a2, OnBarTexts},        {0x1a3, OnMapEntry},
    {0x1a4, OnRedirect},        {0x1a5, OnScoreSet},        {0x1a6, OnScoreRemove},
    {0x1a7, OnScoreResume},     {0x1a8, OnScoreStop},       {0x1a9, OnEnvEffect},
    {0x1aa, OnSummaryValue},    {0x1ab, OnTeamAccount},     {0x1ac, OnTeamAdd},
    {0x1ad, OnTeamGuild},       {0x1ae, OnTextPiece},       {0x1af, OnDistrict},
    {0x1b0, OnSummary},
};

struct HandlerTable {
    // One slot for each id of the range, 0x1b0 - 0x16d + 1 = 68. All start null, and 0x17b, which
    // has no row, stays null. Map load, 0x194, lands in slot 0x27.
    Handler byId[MISSION_SRV_LAST - MISSION_SRV_FIRST + 1] = {};
    HandlerTable() {
        for (const Entry& e : s_entries)
            byId[e.id - MISSION_SRV_FIRST] = e.handler;
    }
};

}  // namespace

int MissionProtoDispatch(const void* msg, void*) {
    // Built once, on the first call, and only read afterwards.
    static const HandlerTable s_table;
    uint32_t id;
    memcpy(&id, msg, 4);
    // The range is tested before the index is formed, because an id below the first would wrap
    // around to a huge one. The null test then catches an id inside the range without a handler.
    if (id >= MISSION_SRV_FIRST && id <= MISSION_SRV_LAST && s_table.byId[id - MISSION_SRV_FIRST]) {
        Reader reader(msg);
        s_table.byId[id - MISSION_SRV_FIRST](reader);
    }
    // The result is 1 for handled, dropped and unknown messages alike, so no handler can report a
    // failure to the stream.
    return 1;
}
