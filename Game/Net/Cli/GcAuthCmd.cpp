// Protocol 3 on the client: sessions, hello, heartbeat, server profile and
// the receive handlers. Everything runs on the game thread, inside the
// socket-event handler or the heartbeat timer.
#include "Game/Net/Cli/GcAuthCmd.h"

#include <cstring>
#include <vector>

#include "Base/Compress/CmpApi.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Crc.h"
#include "Base/Rtl/Guid.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/Time.h"
#include "Engine/Event/Event.h"
#include "Game/Net/Cli/GcApiInt.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcConn.h"
#include "Game/Net/Cli/GcSrv.h"
#include "Game/Net/Cli/GcStore.h"
#include "Net/Msg/MsgConn.h"
#include "Net/Msg/MsgKey.h"
#include "Net/Msg/MsgSocket.h"

// Turns the authentication connection's socket events into a session, and the messages on it into
// account state, request results and posted records. GcAuthCmdProc creates a session on connect,
// OnEncrypted introduces the client, and the first session message makes the session current,
// which is what the sending functions at the end need. Handlers are chosen by message id at
// registration; those that answer a request find it by its transaction id and fill or finish it,
// while the others write to the shared account or post at once. CloseStep undoes a session's part
// in the shared state, and the session is freed only when the connection is deleted.
MsgQueue* GcApiQueue();

namespace {

// Independent bits of GcAuthSession::flags. The first means the session is counted in
// s_auth.connecting, so the bit and the counter change together.
enum : uint32_t {
    SESSION_CONNECTING = 1,
    SESSION_LOGGED_IN = 4,
};

// The profile buffer holds the 8-byte header and at most the raw size of
// compressed data (the codec stores data that does not shrink).
constexpr size_t PROFILE_BUFFER_MAX = 8 + GC_PROFILE_RAW_MAX;

// One connection to the authentication server, kept in the connection's user word. It owns
// transport and conn; sock is only borrowed and is null in a playback context.
struct GcAuthSession {
    uint32_t connId = 0;
    IoSocket* sock = nullptr;
    MsgSocketTransport* transport = nullptr;
    MsgConn* conn = nullptr;
    uint32_t sessionValue = 0;
    uint32_t flags = 0;
    // Profile chunks gathered by RecvProfile until the empty chunk that ends them.
    std::vector<uint8_t> profile;
    bool profileOverflow = false;
};

// State shared by all sessions. The language outlives an unregister, while the machine id is
// loaded again after one.
struct AuthState {
    // Set by the session message, not by the connect, so a connection still in its handshake
    // cannot be used for sending.
    GcAuthSession* current = nullptr;
    // Sessions opened but not yet current; while it is above zero, GcAuthCmdQueryServerError
    // reports pending.
    unsigned connecting = 0;
    // CRC of the uncompressed profile in the store, or 0 when there is none. It is valid only once
    // profileCrcPending is false.
    uint32_t profileCrc = 0;
    bool profileCrcPending = false;
    uint32_t language = 0;
    bool machineIdLoaded = false;
    uint8_t machineId[16] = {};
    bool registered = false;
};
AuthState s_auth;

GcAuthSession* SessionOf(void* param) {
    return static_cast<GcAuthSession*>(param);
}

void SendHeartbeat(GcAuthSession* session) {
    // The low bit is forced on, so the time sent is never 0, even when the clock reads 0; an even
    // reading such as 1000 goes out as 1001.
    AuthCliHeartbeat msg{AUTH_CLI_HEARTBEAT, TimeGetMs() | 1};
    MsgConnSend(session->conn, sizeof(msg), &msg);
    MsgConnFlush(session->conn);
}

// Runs once per interval and arms itself again. The connection id is compared because a timer
// armed for an earlier session must not send on, or keep a second timer going for, a later one.
void HeartbeatTimer(const EventInfo&, const EventTimerData& data) {
    GcAuthSession* session = s_auth.current;
    if (!session || session->connId != uint32_t(data.param))
        return;
    SendHeartbeat(session);
    EventAddTimer(GC_HEARTBEAT_SECONDS, HeartbeatTimer, data.param);
}

// Takes a session out of the shared state without freeing it. Each part is guarded by a flag or
// pointer that it clears, so the calls for bad data, close and deletion can follow one another:
// the counter drops once and the lost login is announced at most once.
void CloseStep(GcAuthSession* session, bool notice) {
    if (session->flags & SESSION_CONNECTING) {
        session->flags &= ~SESSION_CONNECTING;
        --s_auth.connecting;
    }
    if (s_auth.current == session) {
        s_auth.current = nullptr;
        if (GcApiContext())
            EventRemoveTimer(HeartbeatTimer, session->connId);
    }
    if (session->flags & SESSION_LOGGED_IN) {
        // Cleared before the post, so the session no longer counts as logged in when the login
        // state is reported.
        session->flags &= ~SESSION_LOGGED_IN;
        if (notice) {
            LogWrite(LOG_DEBUG, "Login server connection lost");
            GcApiPostLoginState();
        }
    }
}

// Called by the message connection when its handshake ends; a nonzero code sends nothing. The
// hello messages are queued in order, names, machine, then language, and flushed together before
// the connection is switched to its running settings.
int OnEncrypted(void* param, uint32_t code) {
    if (code)
        return 0;
    GcAuthSession* session = SessionOf(param);
    AuthCliHelloNames names{AUTH_CLI_HELLO_NAMES, {}, {}};
    OsGetUserName(32, names.user);
    OsGetComputerName(32, names.computer);
    MsgConnSend(session->conn, sizeof(names), &names);
    AuthCliHelloMachine machine{AUTH_CLI_HELLO_MACHINE, ProgramGetBuild(), {}};
    GcAuthCmdGetMachineId(machine.machineId);
    MsgConnSend(session->conn, sizeof(machine), &machine);
    // Language 0 means not set, so the server is told nothing.
    if (s_auth.language) {
        AuthCliU32 language{AUTH_CLI_LANGUAGE, s_auth.language};
        MsgConnSend(session->conn, sizeof(language), &language);
    }
    MsgConnFlush(session->conn);
    MsgConnSetNagle(session->conn, false);
    MsgConnSetQueue(session->conn, GcApiQueue());
    return 1;
}

// Receive handlers ------------------------------------------------------------------

template <class T>
const T& As(const void* msg) {
    // The cast checks nothing. It relies on HandlerOf pairing every message id with a handler that
    // reads that id's struct.
    return *static_cast<const T*>(msg);
}

// The waiting request of that id when it has sent its message.
GcTrans* Sent(uint32_t trans) {
    GcTrans* t = GcTransFind(trans);
    return t && t->m_state == GC_STATE_SENT ? t : nullptr;
}

// The type code is checked before the downcast, because the transaction id comes from the server
// and may belong to another kind of request.
GcLoginTrans* SentLogin(uint32_t trans) {
    GcTrans* t = Sent(trans);
    return t && t->TypeCode() == GC_TRANS_LOGIN ? static_cast<GcLoginTrans*>(t) : nullptr;
}

int RecvIgnore(const void* msg, void*) {
    LogWrite(LOG_DEBUG, "GcAuthCmd: message 0x%x has no waiting request", As<uint32_t>(msg));
    return 1;
}

// The first such message promotes the session to current and starts its heartbeat; a later one on
// the same session only refreshes the session value and the server value.
int RecvSession(const void* msg, void* param) {
    const auto& m = As<AuthSrvSession>(msg);
    GcAuthSession* session = SessionOf(param);
    session->sessionValue = m.session;
    if (!s_auth.current) {
        s_auth.current = session;
        SendHeartbeat(session);
        // Without a running client (the fuzz target) there is no timer to keep.
        if (GcApiContext())
            EventAddTimer(GC_HEARTBEAT_SECONDS, HeartbeatTimer, session->connId);
        if (s_auth.profileCrcPending) {
            // The stored file is read only once after registration; later sessions reuse the CRC
            // that this or ProfileEnd left. A file that cannot be read gives 0, the same value
            // that an empty server profile leaves.
            std::vector<uint8_t> data;
            s_auth.profileCrc = GcStoreReadAll(GC_PROFILE_FILE_ID, 0, &data)
                                    ? CrcCalc(0, data.data(), uint32_t(data.size()))
                                    : 0;
            s_auth.profileCrcPending = false;
        }
        AuthCliU32 crc{AUTH_CLI_PROFILE_CRC, s_auth.profileCrc};
        MsgConnSend(session->conn, sizeof(crc), &crc);
        MsgConnFlush(session->conn);
        // The session is current by now, so a status query goes from pending straight to connected
        // with no gap between the two.
        if (session->flags & SESSION_CONNECTING) {
            session->flags &= ~SESSION_CONNECTING;
            --s_auth.connecting;
        }
    }
    GcAccount& account = GcAccountGet();
    account.serverValue = m.serverValue;
    // State 0 marks the value as received; it starts at -1.
    account.serverValueState = 0;
    GcApiPost(NET_EVENT_SERVER_VALUE, &m.serverValue, 4);
    return 1;
}

// The plain end of a request: the value is its error, with 0 for success.
int RecvDone(const void* msg, void*) {
    const auto& m = As<AuthSrvTransU32>(msg);
    if (GcTrans* t = Sent(m.trans))
        t->Finish(int32_t(m.value));
    return 1;
}

// Hands the text to the request without finishing it; a separate message has to do that.
int RecvText(const void* msg, void*) {
    const auto& m = As<AuthSrvText>(msg);
    if (GcTrans* t = Sent(m.trans))
        t->OnRecvText(m.text);
    return 1;
}

// Summaries go straight into the account while the login is still running, so they are there
// before its result is posted.
int RecvCharacter(const void* msg, void*) {
    const auto& m = As<AuthSrvCharacter>(msg);
    if (SentLogin(m.trans))
        GcApiAddSummary(m.name, m.guid, m.value, m.summary, m.summaryBytes);
    return 1;
}

int RecvAddress(const void* msg, void*) {
    const auto& m = As<AuthSrvAddress>(msg);
    if (GcTrans* t = Sent(m.trans)) {
        // The request takes the address first and is finished last, so the message's error is the
        // one that stands even if the request set its own.
        t->OnRecvAddress(m.addr, m.value);
        t->Finish(int32_t(m.error));
    }
    return 1;
}

// Posted only while its request waits, but the request itself is not finished here. The first name
// field and the leading word of the record stay zero.
int RecvFriendReply(const void* msg, void*) {
    const auto& m = As<AuthSrvFriendReply>(msg);
    if (!Sent(m.trans))
        return 1;
#pragma pack(push, 1)
    struct {
        uint32_t zero;
        uint32_t value;
        uint8_t guid[16];
        char16_t empty[20];
        char16_t name[20];
    } record{};
#pragma pack(pop)
    static_assert(sizeof(record) == 104);
    record.value = m.value;
    memcpy(record.guid, m.guid, 16);
    StrCopy(record.name, m.name, 20);
    GcApiPost(NET_EVENT_FRIEND, &record, sizeof(record));
    return 1;
}

// Comes without a transaction id, so it is posted whatever requests are waiting.
int RecvFriendPush(const void* msg, void*) {
    const auto& m = As<AuthSrvFriendPush>(msg);
#pragma pack(push, 1)
    struct {
        uint8_t guid[16];
        char16_t first[20];
        char16_t second[20];
        uint32_t value;
    } record{};
#pragma pack(pop)
    static_assert(sizeof(record) == 100);
    memcpy(record.guid, m.guid, 16);
    StrCopy(record.first, m.first, 20);
    StrCopy(record.second, m.second, 20);
    record.value = m.value;
    GcApiPost(NET_EVENT_FRIEND_PUSH, &record, sizeof(record));
    return 1;
}

int RecvChat(const void* msg, void*) {
    const auto& m = As<AuthSrvChat>(msg);
    const unsigned chars = StrLen(m.text);
    // The layout is 4 bytes of value, 40 of name, then the text with its terminator, and two spare
    // zero bytes. For "hi", chars is 2 and the record has 52 bytes: the text fills 44 to 49, and
    // 50 and 51 stay zero.
    std::vector<uint8_t> record(48 + 2 * chars, 0);
    memcpy(record.data(), &m.value, 4);
    memcpy(record.data() + 4, m.name, 40);
    memcpy(record.data() + 44, m.text, 2 * (chars + 1));
    GcApiPost(NET_EVENT_CHAT, record.data(), uint32_t(record.size()));
    return 1;
}

// Record 46 as the chat log reads it, whichever server sent the notice:
// both texts in fields of 512 units.
#pragma pack(push, 1)
struct NoticeRecord {
    uint32_t a;
    uint32_t b;
    char16_t first[512];
    char16_t second[512];
};
#pragma pack(pop)
static_assert(sizeof(NoticeRecord) == 2056);

int RecvNotice(const void* msg, void*) {
    const auto& m = As<AuthSrvNotice>(msg);
    NoticeRecord record{m.a, m.b, {}, {}};
    // At most 256 units are taken from the message although the field holds 512; the rest remains
    // zero from the initialiser.
    StrCopy(record.first, m.first, 256);
    StrCopy(record.second, m.second, 256);
    GcApiPost(NET_EVENT_NOTICE, &record, sizeof(record));
    return 1;
}

// Packed time: bits 0-4 day, 5-8 month, 9-20 year, 21-25 hour, 26-31 minute.
uint64_t PackedTimeToFileTime(uint32_t packed) {
    // For example, 2916898 unpacks to day 2, month 1, year 1601, hour 1, minute 0. That is one day
    // and one hour after the start of 1601, or 90000 seconds, and the result is 900000000000 in
    // units of 100 nanoseconds.
    const unsigned day = packed & 0x1f, month = (packed >> 5) & 0xf, year = (packed >> 9) & 0xfff;
    const unsigned hour = (packed >> 21) & 0x1f, minute = (packed >> 26) & 0x3f;
    // A missing date or one before the file-time epoch gives 0; an earlier year would make the day
    // count negative and wrap in the unsigned result.
    if (!day || !month || month > 12 || year < 1601)
        return 0;
    // Days from 1601-01-01 by the civil calendar.
    auto daysFromCivil = [](int y, unsigned mo, unsigned d) {
        // January and February are counted with the year before, so a year starts in March and the
        // leap day falls at its very end, where it shifts no other month.
        y -= mo <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = unsigned(y - era * 400);
        // Day of the year counted from March: 1 March gives (0 + 2) / 5 + 0 = 0, and 1 January
        // gives (153 * 10 + 2) / 5 + 0 = 306.
        const unsigned doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // The calendar repeats every 400 years, which are 146097 days. The offset of the result
        // does not matter, since the caller subtracts two such counts.
        return int64_t(era) * 146097 + int64_t(doe);
    };
    const int64_t days = daysFromCivil(int(year), month, day) - daysFromCivil(1601, 1, 1);
    const int64_t seconds = days * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60;
    return uint64_t(seconds) * 10000000u;
}

// Converts a note to the form the getters hand out and appends it. At 1024 notes the one at the
// front, the oldest received, makes room, so the list stays in order of arrival.
void AddNote(const AuthSrvNote& m) {
    NetNote note{};
    memcpy(note.guid, m.guid, 16);
    note.value = m.value;
    StrCopy(note.first, m.first, 20);
    StrCopy(note.second, m.second, 20);
    note.time = PackedTimeToFileTime(m.packedTime);
    StrCopy(note.text, m.text, 256);
    // Bounded: a server that keeps sending notes cannot grow the list forever.
    GcAccount& account = GcAccountGet();
    if (account.notes.size() >= 1024)
        account.notes.erase(account.notes.begin());
    account.notes.push_back(note);
}

// Stores the note without an event; RecvNoteCount tells the UI about the stored notes in one go.
int RecvNote(const void* msg, void*) {
    AddNote(As<AuthSrvNote>(msg));
    return 1;
}

int RecvNoteNew(const void* msg, void*) {
    const auto& m = As<AuthSrvNote>(msg);
    // The note is stored before its GUID is posted, so whoever handles the event can look it up.
    AddNote(m);
    GcApiPost(NET_EVENT_NOTE, m.guid, 16);
    return 1;
}

int RecvNoteCount(const void* msg, void*) {
    const auto& m = As<AuthSrvU32>(msg);
    // A nonzero value is passed on as a notice with empty texts, not as a count. With 0 the number
    // of notes held here is posted, and with none held nothing is.
    if (m.value) {
        NoticeRecord record{m.value, 0, {}, {}};
        GcApiPost(NET_EVENT_NOTICE, &record, sizeof(record));
    } else if (uint32_t count = uint32_t(GcAccountGet().notes.size())) {
        GcApiPost(NET_EVENT_NOTE_COUNT, &count, 4);
    }
    return 1;
}

// The login's data is collected in the request's own result, not in the account, and the request
// stays open for the messages that follow. Any other request gets only the character GUID.
int RecvAccount(const void* msg, void* param) {
    const auto& m = As<AuthSrvAccount>(msg);
    GcTrans* t = Sent(m.trans);
    if (t && t->TypeCode() == GC_TRANS_LOGIN) {
        auto* login = static_cast<GcLoginTrans*>(t);
        NetLoginResult& r = login->m_event;
        r.territory = m.territory;
        r.loginValue = m.loginValue;
        r.rights1 = ByteGetLe64(m.rights1);
        r.rights2 = ByteGetLe64(m.rights2);
        memcpy(r.accountGuid, m.accountGuid, 16);
        memcpy(r.characterGuid, m.characterGuid, 16);
        r.accountType = m.accountType;
        r.byteValue = m.byteValue;
        r.renameCounter = m.lastValue;
        // Only whole pairs of id and count are taken: 10 bytes give 10 / 4 * 2 = 4 values, and the
        // last two bytes are left out.
        login->m_features.assign(m.featureBytes / 4 * 2, 0);
        for (size_t i = 0; i < login->m_features.size(); ++i)
            login->m_features[i] = ByteGetLe16(m.features + 2 * i);
    } else if (t) {
        t->OnRecvAccount(m.characterGuid);
    }
    // Set on the session the message came through, whether or not a request was waiting for it.
    SessionOf(param)->flags |= SESSION_LOGGED_IN;
    return 1;
}

int RecvNameKind(const void* msg, void*) {
    const auto& m = As<AuthSrvTransU32>(msg);
    if (GcLoginTrans* login = SentLogin(m.trans)) {
        // Kept in the result and in the account, and posted at once, so the UI learns it before
        // the login has finished.
        login->m_event.nameKind = m.value;
        GcAccountGet().nameKind = m.value;
        GcApiPost(NET_EVENT_NAME_KIND, &m.value, 4);
    }
    return 1;
}

int RecvAccountData(const void* msg, void*) {
    const auto& m = As<AuthSrvAccountData>(msg);
    if (SentLogin(m.trans)) {
        GcAccount& account = GcAccountGet();
        // Replaces the old data whole. The error then goes from pending to 0, which also holds
        // when the new data is empty.
        account.accountData.assign(m.data, m.data + m.bytes);
        account.authDataError = 0;
    }
    return 1;
}

// Handles a complete profile: a little-endian raw size, a CRC of the raw data, then the compressed
// data. Nothing is stored unless the size and the CRC both hold, but every outcome sets the
// profile state, posts the event and empties the buffer for the next profile.
void ProfileEnd(GcAuthSession* session) {
    std::vector<uint8_t>& buffer = session->profile;
    if (!session->profileOverflow && buffer.size() > 8) {
        const uint32_t raw = ByteGetLe32(buffer.data());
        const uint32_t crc = ByteGetLe32(buffer.data() + 4);
        // Checked before the vector is made, so a size named by the server cannot cause a huge
        // allocation.
        if (raw > GC_PROFILE_RAW_MAX) {
            LogWrite(LOG_ERROR, "GcAuthCmd: server profile of %u bytes is too large", raw);
        } else {
            std::vector<uint8_t> data(raw);
            // A raw size of 0 has nothing to unpack and must come with CRC 0; it deletes the
            // stored file. Otherwise the CRC is computed only after the data unpacked
            // successfully.
            if (raw == 0 ? crc == 0
                         : CmpDecompress(data.data(), raw, buffer.data() + 8, uint32_t(buffer.size() - 8), nullptr,
                                         0) &&
                               CrcCalc(0, data.data(), raw) == crc) {
                if (raw == 0)
                    GcStoreDelete(GC_PROFILE_FILE_ID);
                else
                    GcStoreWrite(GC_PROFILE_FILE_ID, 0, data.data(), raw);
                // Remembered so that the next session reports the new profile without reading the
                // file; this also settles a read that was still pending.
                s_auth.profileCrc = crc;
                s_auth.profileCrcPending = false;
            } else {
                LogWrite(LOG_ERROR, "GcAuthCmd: server profile failed its check; file 10 kept");
            }
        }
    } else if (session->profileOverflow) {
        LogWrite(LOG_ERROR, "GcAuthCmd: server profile larger than %u bytes; file 10 kept",
                 unsigned(PROFILE_BUFFER_MAX));
    }
    GcAccountGet().profileState = 0;
    GcApiPost(NET_EVENT_PROFILE, nullptr, 0);
    buffer.clear();
    session->profileOverflow = false;
}

// Appends one chunk; a chunk of zero bytes ends the profile.
int RecvProfile(const void* msg, void* param) {
    const auto& m = As<AuthSrvProfile>(msg);
    GcAuthSession* session = SessionOf(param);
    if (!m.bytes) {
        ProfileEnd(session);
        return 1;
    }
    if (session->profile.size() + m.bytes > PROFILE_BUFFER_MAX) {
        // The chunk is dropped and the flag stays set until the end. A later, smaller chunk may
        // still fit and be appended, but the flag makes ProfileEnd reject the whole, so a profile
        // with a gap is never unpacked.
        session->profileOverflow = true;
        return 1;
    }
    session->profile.insert(session->profile.end(), m.data, m.data + m.bytes);
    return 1;
}

int RecvRights(const void* msg, void*) {
    const auto& m = As<AuthSrvRights>(msg);
    LogWrite(LOG_DEBUG, "%s", "Gc::RecvAuthSrv_AccountRightsUpdated");
    GcAccount& account = GcAccountGet();
    account.rights1 = ByteGetLe64(m.rights1);
    account.rights2 = ByteGetLe64(m.rights2);
    // The effective rights depend on the account type already in the account. Both they and the
    // features are updated before the post, because the event carries no data and its receivers
    // must read the account.
    GcApiAdjustRights(account.rights1, account.rights2, account.accountType, &account.effRights1,
                      &account.effRights2);
    GcApiSetFeatures(m.features, m.featureBytes);
    GcApiPost(NET_EVENT_RIGHTS, nullptr, 0);
    return 1;
}

int RecvFinal(const void* msg, void*) {
    const auto& m = As<AuthSrvFinal>(msg);
    if (GcTrans* t = Sent(m.trans)) {
        if (t->TypeCode() == GC_TRANS_LOGIN) {
            auto* login = static_cast<GcLoginTrans*>(t);
            // Stored before Finish, so the login result is complete when the request is marked
            // done.
            login->m_event.finalFirst = m.first;
            login->m_event.finalSecond = m.second;
        }
        t->Finish(int32_t(m.error));
    }
    return 1;
}

// Serves two messages of the same layout; the message's own id decides which event is posted.
int RecvPresence(const void* msg, void*) {
    const auto& m = As<AuthSrvPresence>(msg);
#pragma pack(push, 1)
    struct {
        char16_t name[20];
        uint32_t value, first, second, port;
    } record{};
#pragma pack(pop)
    static_assert(sizeof(record) == 56);
    StrCopy(record.name, m.name, 20);
    record.value = m.value;
    record.first = m.a;
    record.second = m.b;
    record.port = m.port;
    GcApiPost(m.id == AUTH_SRV_PRESENCE_ON ? NET_EVENT_PRESENCE_ON : NET_EVENT_PRESENCE_OFF, &record,
              sizeof(record));
    return 1;
}

// Replies only the request's own class understands: {id, trans, ...}.
int RecvReply(const void* msg, void*) {
    // The struct type is not known here, so the id is copied from its fixed place after the 4-byte
    // message id. The request's class decodes the rest and decides itself when it is finished.
    uint32_t trans;
    memcpy(&trans, static_cast<const uint8_t*>(msg) + 4, 4);
    if (GcTrans* t = Sent(trans))
        t->OnRecvReply(msg);
    return 1;
}

// Read at registration for each server message. A message without a case here is still accepted,
// but it is only logged.
MsgDispatchFunc HandlerOf(uint32_t id) {
    switch (id) {
        case AUTH_SRV_SESSION: return RecvSession;
        case AUTH_SRV_DONE: return RecvDone;
        case AUTH_SRV_TEXT: return RecvText;
        case AUTH_SRV_CHARACTER: return RecvCharacter;
        case AUTH_SRV_ADDRESS: return RecvAddress;
        case AUTH_SRV_FRIEND_REPLY: return RecvFriendReply;
        case AUTH_SRV_FRIEND_PUSH: return RecvFriendPush;
        case AUTH_SRV_CHAT: return RecvChat;
        case AUTH_SRV_NOTICE: return RecvNotice;
        case AUTH_SRV_NOTE: return RecvNote;
        case AUTH_SRV_ACCOUNT: return RecvAccount;
        case AUTH_SRV_NOTE_NEW: return RecvNoteNew;
        case AUTH_SRV_NOTE_COUNT: return RecvNoteCount;
        case AUTH_SRV_NAME_KIND: return RecvNameKind;
        case AUTH_SRV_ACCOUNT_DATA: return RecvAccountData;
        case AUTH_SRV_PROFILE: return RecvProfile;
        case AUTH_SRV_RIGHTS: return RecvRights;
        case AUTH_SRV_FINAL: return RecvFinal;
        case AUTH_SRV_PRESENCE_ON:
        case AUTH_SRV_PRESENCE_OFF: return RecvPresence;
        case AUTH_SRV_TRAVEL:
        case AUTH_SRV_DISTRICTS:
        case AUTH_SRV_CHECKOUT:
        case AUTH_SRV_CATALOG_HEAD:
        case AUTH_SRV_CATALOG_ITEM:
        case AUTH_SRV_PROMOTIONS: return RecvReply;
        default: return RecvIgnore;  // requests that have no waiting form here
    }
}

}  // namespace

// A second call does nothing. The handlers are bound here, so this has to come before the first
// connection is opened.
void GcAuthCmdRegister() {
    if (s_auth.registered)
        return;
    s_auth.registered = true;
    unsigned sendCount, recvCount;
    const GcAuthDef* sends = GcAuthClientDefs(&sendCount);
    const GcAuthDef* recvs = GcAuthServerDefs(&recvCount);
    std::vector<MsgSendDef> sendTable;
    for (unsigned i = 0; i < sendCount; ++i)
        sendTable.push_back(MsgSendDef{sends[i].def, sends[i].count});
    std::vector<MsgRecvDef> recvTable;
    for (unsigned i = 0; i < recvCount; ++i)
        recvTable.push_back(MsgRecvDef{recvs[i].def, recvs[i].count, HandlerOf(recvs[i].id)});
    MsgChannelRegister(GC_PROTOCOL_AUTH, nullptr, sendTable.data(), unsigned(sendTable.size()), recvTable.data(),
                       unsigned(recvTable.size()));
    // The stored profile's CRC is taken when the first session starts.
    s_auth.profileCrcPending = true;
}

// Forgets the current session but does not free it; that is left to the connection's deletion
// event.
void GcAuthCmdUnregister() {
    if (!s_auth.registered)
        return;
    MsgChannelUnregister(GC_PROTOCOL_AUTH, nullptr);
    s_auth.registered = false;
    s_auth.current = nullptr;
    s_auth.connecting = 0;
    s_auth.machineIdLoaded = false;
}

// The connection layer's callback. userWord carries the session from the connected event to the
// deleted event; it is null for a connection that was refused, which is why the later cases test
// it.
int GcAuthCmdProc(uint32_t code, IoSocket* sock, uint32_t bytes, const void* data, uintptr_t* userWord) {
    switch (code) {
        case GC_PROC_CONNECT_FAILED: {
            // Saving the zero address overwrites the remembered one, which has just failed.
            const ExeAddr zero{};
            GcAuthAddrSave(&zero);
            return 0;
        }
        case GC_PROC_CONNECTED: {
            // A new connection is refused while a session is current. The size is checked before
            // the copy, so a block of another size is not read as connection data.
            if (s_auth.current || bytes != sizeof(GcConnectInfo))
                return 0;
            GcConnectInfo info;
            memcpy(&info, data, sizeof(info));
            auto* session = new GcAuthSession;
            session->connId = info.connId;
            session->sock = sock;
            session->transport = new MsgSocketTransport(sock);
            unsigned paramBytes;
            const void* params = MsgChannelGetKeyParams(&paramBytes);
            // In a playback context there is no socket: nothing is written.
            session->conn = MsgConnOpen(sock ? session->transport : nullptr, GC_PROTOCOL_AUTH, OnEncrypted,
                                        paramBytes, params, sizeof(info.random), info.random);
            // The session is neither counted nor stored in userWord yet, so deleting the two
            // objects is all the undoing needed.
            if (!session->conn) {
                delete session->transport;
                delete session;
                return 0;
            }
            session->flags |= SESSION_CONNECTING;
            ++s_auth.connecting;
            *userWord = reinterpret_cast<uintptr_t>(session);
            GcAuthAddrSave(&info.addr);
            return 1;
        }
        case GC_PROC_DATA: {
            auto* session = reinterpret_cast<GcAuthSession*>(*userWord);
            if (!session)
                return 0;
            // The session is passed along as the param that the receive handlers get. A false
            // result means the stream can no longer be followed, so the connection is given up.
            if (MsgConnRecv(session->conn, data, bytes, session))
                return 1;
            LogWrite(LOG_ERROR, "GcAuthCmd: bad data from the authentication server; closing");
            CloseStep(session, true);
            // The connection is forgotten at once, so waiting requests learn
            // the connection's state rather than a reconnect in between.
            GcConnCloseKind(GC_PROTOCOL_AUTH);
            return 0;
        }
        // Only detaches the session; the memory stays valid until the deleted event, which still
        // finds it through userWord.
        case GC_PROC_CLOSED: {
            if (auto* session = reinterpret_cast<GcAuthSession*>(*userWord))
                CloseStep(session, true);
            return 0;
        }
        case GC_PROC_DELETED: {
            auto* session = reinterpret_cast<GcAuthSession*>(*userWord);
            if (!session)
                return 0;
            // Without a notice, since this is the clean-up. It comes before the deletes, so
            // s_auth.current cannot be left pointing at freed memory, and the message connection
            // is closed before the transport it was opened on.
            CloseStep(session, false);
            MsgConnClose(session->conn);
            delete session->transport;
            delete session;
            *userWord = 0;
            return 0;
        }
        default:
            FATAL("No valid case for switch variable 'code'");
    }
}

// Gives 0 with a current session, -1 while an answer is still pending, and otherwise the
// connection's error. sessionId is written only in the first case, so a caller must look at the
// result before using it.
int32_t GcAuthCmdQueryServerError(uint32_t* sessionId) {
    if (s_auth.current) {
        if (sessionId)
            *sessionId = s_auth.current->connId;
        return 0;
    }
    if (s_auth.connecting)
        return -1;
    const int32_t error = GcConnAuthError();
    if (error == -1)
        return -1;
    // Without a session, 0 would read as connected, so the error must not be 0 here.
    ASSERTMSG(error != 0, "error");
    LogWrite(LOG_DEBUG, "%s returned %u", "Gc::GcAuthCmdQueryServerError", unsigned(error));
    return error;
}

void GcAuthCmdLogout() {
    if (!s_auth.current) {
        GcAuthCmdQueryServerError(nullptr);
        return;
    }
    AuthCliU32 msg{AUTH_CLI_LOGOUT, 0};
    MsgConnSend(s_auth.current->conn, sizeof(msg), &msg);
    MsgConnFlush(s_auth.current->conn);
    // Cleared without waiting for an answer, so a close that follows is not announced as a lost
    // login. The session stays current and can still send.
    s_auth.current->flags &= ~SESSION_LOGGED_IN;
}

uint32_t GcAuthCmdGetSessionValue() {
    return s_auth.current ? s_auth.current->sessionValue : 0;
}

bool GcAuthCmdIsLoggedIn() {
    return s_auth.current && (s_auth.current->flags & SESSION_LOGGED_IN);
}

// True means that the message was handed to the connection and flushed, not that the server
// received it.
bool GcAuthCmdSend(uint32_t bytes, const void* msg) {
    if (!s_auth.current)
        return false;
    MsgConnSend(s_auth.current->conn, bytes, msg);
    MsgConnFlush(s_auth.current->conn);
    return true;
}

// Only stores the value; OnEncrypted sends it with the hello of the next connection.
void GcAuthCmdSetLanguage(uint32_t language) {
    s_auth.language = language;
}

// Returns an id kept in a 24-byte record: the GUID, a generation and a hash of the computer name,
// the last two little-endian. The first run writes generation 1. A changed computer name then
// gives a new id at generations 2 and 3, and from 3 on the id stays whatever the name is.
void GcAuthCmdGetMachineId(uint8_t out[16]) {
    if (!s_auth.machineIdLoaded) {
        // Set before the attempt, so a failure is remembered too, and all calls until the next
        // unregister give the same id.
        s_auth.machineIdLoaded = true;
        char16_t computer[256];
        OsGetComputerName(256, computer);
        const uint32_t hash = StrHashI(computer);
        uint8_t record[24];
        const int bytes = GcStoreRead(2, 1, record, sizeof(record));
        // The byte count is tested first, because the record is uninitialised unless it was read
        // in full.
        if (bytes == 24 && (ByteGetLe32(record + 20) == hash || ByteGetLe32(record + 16) >= 3)) {
            memcpy(s_auth.machineId, record, 16);
        } else {
            Guid guid;
            const uint32_t generation = bytes == 24 ? ByteGetLe32(record + 16) : 0;
            if (OsCreateGuid(&guid)) {
                memcpy(s_auth.machineId, &guid, 16);
                memcpy(record, &guid, 16);
                BytePutLe32(record + 16, generation + 1);
                BytePutLe32(record + 20, hash);
                GcStoreWrite(2, 1, record, sizeof(record));
            } else {
                // The zero id is not written to the store, so a later load tries again to create
                // one.
                memset(s_auth.machineId, 0, 16);
            }
        }
    }
    memcpy(out, s_auth.machineId, 16);
}

namespace {

// The session shared by the three functions below: begin makes it, feed uses it and end frees it,
// in that order.
GcAuthSession* s_fuzzSession = nullptr;

}  // namespace

void GcAuthCmdFuzzBegin() {
    s_fuzzSession = new GcAuthSession;
    s_fuzzSession->connId = 1;
    unsigned paramBytes;
    const void* params = MsgChannelGetKeyParams(&paramBytes);
    static const uint8_t seed[20] = {1};
    // No transport and no encryption callback: nothing is written and no hello is sent. The
    // session is not counted as connecting either, so its flags start at 0.
    s_fuzzSession->conn = MsgConnOpen(nullptr, GC_PROTOCOL_AUTH, nullptr, paramBytes, params, sizeof(seed), seed);
}

// Passes the bytes to the receive handlers as plain messages; the session is the param, as it is
// for real data.
bool GcAuthCmdFuzzFeed(const void* data, unsigned bytes) {
    return s_fuzzSession->conn && MsgConnDispatchPlain(s_fuzzSession->conn, data, bytes, s_fuzzSession);
}

void GcAuthCmdFuzzEnd() {
    // A session message in the input may have made this session current, so it is detached before
    // it is freed.
    CloseStep(s_fuzzSession, false);
    MsgConnClose(s_fuzzSession->conn);
    delete s_fuzzSession;
    s_fuzzSession = nullptr;
    // Resets what the handlers wrote to the account, so one run does not influence the next.
    GcAccountGet() = GcAccount{};
}
