// The network client's start and stop, the serial request engine, the login
// and the account state.
#include "Game/Net/Cli/GcApi.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Engine/Event/Event.h"
#include "Game/Net/Cli/GcApiInt.h"
#include "Game/Net/Cli/GcAuthCmd.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcConn.h"
#include "Game/Net/Cli/GcGameCmd.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Game/Net/Cli/GcPortal.h"
#include "Game/Net/Cli/GcProto.h"
#include "Game/Net/Cli/GcSrv.h"
#include "Game/Net/Cli/GcStore.h"
#include "Net/GameLib/AccountRights.h"
#include "Net/Msg/MsgConn.h"

namespace {

// A portal notification handed from the HTTP thread to the game thread.
constexpr uint32_t GC_EVENT_PORTAL_NOTIFY = 0x7FFF0001;

// Single state of the client. GcNetInit sets the context and the queue, and GcNetShutdown clears
// both, so a null in either means the client is not up. The list owns its requests; the front one
// is in progress and the others wait behind it.
struct ApiState {
    bool running = false;
    EventContext* context = nullptr;
    MsgQueue* queue = nullptr;
    bool portal = false;
    std::list<GcTrans*> requests;
    uint32_t nextTransId = 0;
    GcAccount account;
};
ApiState s_api;

// Posts a login result for a failure that has no login request behind it. The account name comes
// from the last completed login when currentName is set, otherwise from the attempt being made.
// Null details stay zero.
void PostLogin(uint32_t error, const uint16_t details[4], bool currentName) {
    NetLoginResult r{};
    r.error = error;
    GcAccount& a = s_api.account;
    StrCopy(r.provider, a.provider, 32);
    StrCopy(r.accountName, currentName ? a.accountName : a.loginAccount, 64);
    if (details)
        memcpy(r.details, details, sizeof(r.details));
    GcApiPost(NET_EVENT_LOGIN, &r, sizeof(r));
}

// Wipes what belongs to one login, but not the character list or the rights; callers that need
// those gone clear them too. The empty character name makes NetGameClientIsLoggedIn false, and
// NET_PENDING makes NetGameClientGetAccountData report that nothing is there yet.
void ResetAccount() {
    GcAccount& a = s_api.account;
    a.characterName[0] = 0;
    memset(a.characterGuid, 0, 16);
    a.notes.clear();
    a.loginKind = 0;
    a.authDataError = NET_PENDING;
    a.accountData.clear();
    a.loginValue = 0;
    a.features.clear();
}

// Drives one request as far as it can go without blocking: NEW, then READY, then SENT. Returning
// with neither an error nor DONE means it waits, and the next NetGameClientProcess picks it up
// again from the state it is in.
void StepRequest(GcTrans* t) {
    for (;;) {
        if (t->m_error || t->m_state == GC_STATE_DONE)
            return;
        const uint32_t oldState = t->m_state;
        if (t->m_state == GC_STATE_NEW) {
            // A zero result leaves the request NEW, so OnConnect is called again on the next step.
            if (!t->OnConnect())
                return;
            t->m_state = GC_STATE_READY;
            continue;
        }
        // Only the auth query fills this in. For a game request it stays 0 on both sides of the
        // later comparison, so a change there shows through the status alone.
        uint32_t session = 0;
        int32_t status;
        switch (t->m_protocol) {
            case GC_PROTOCOL_AUTH:
                status = GcAuthCmdQueryServerError(&session);
                break;
            case GC_PROTOCOL_GAME:
                status = GcGameCmdGetStatus();
                break;
            default:
                FATAL("No valid case for switch variable 'protocol'");
        }
        if (t->m_state == GC_STATE_READY) {
            // In READY, -1 means not connected yet, so the request waits. Once it has been sent,
            // the same -1 is an error, because the session that would carry the reply is gone.
            if (status == -1)
                return;
            if (status) {
                t->m_error = status;
            } else {
                // The session is noted before sending. If the connection drops and comes back
                // between two steps, the status is 0 again, and the differing session is what
                // reveals that the reply will not come.
                t->m_sessionAtSend = session;
                t->m_state = GC_STATE_SENT;
                t->OnSendTrans();
            }
        } else {  // sent
            if (status == -1)
                t->m_error = NET_ERROR_SESSION_CHANGED;
            else if (status)
                t->m_error = status;
            else if (session != t->m_sessionAtSend)
                t->m_error = NET_ERROR_SESSION_CHANGED;
            else
                return;  // waits for the reply
        }
        // Each pass that gets here must have changed something; otherwise the loop would spin
        // forever.
        ASSERTMSG(t->m_error || t->m_state != oldState, "m_error || (m_state != oldState)");
    }
}

// The request must already be off the list, since it is deleted here. OnPostEvent runs first
// because it updates the account, from which the login state posted next is computed.
void FinishRequest(GcTrans* t) {
    t->OnPostEvent();
    if (t->m_error == 14 || (t->m_type & GC_TRANS_FLAG_NOTIFY))
        GcApiPostLoginState();
    delete t;
}


// Portal notifications ----------------------------------------------------------------

#pragma pack(push, 1)
struct PortalPosted {
    // Fixed head of the record, packed so that its size and the aliases' offset are exact. It is
    // copied in and out with memcpy, as the posted bytes need not be aligned.
    uint32_t code;
    PortalError error;
    uint32_t authType;
    uint8_t token[16];
    // Must agree with the record's length: HandlePortal drops a record whose size is not the head
    // plus exactly this many aliases.
    uint32_t aliasCount;
    // then aliasCount aliases of PORTAL_ALIAS_CHARS units
};
#pragma pack(pop)

// On the HTTP thread: everything goes to the game thread as one record.
void OnPortalNotify(uint32_t code, const PortalResult& result, void*) {
    // No context means the client is not up, and the notification is dropped.
    EventContext* context = s_api.context;
    if (!context)
        return;
    // The clamped count goes into the head as well as the size, so the two still match when the
    // portal reports more aliases than fit.
    const unsigned aliases = std::min(result.aliasCount, PORTAL_MAX_ALIASES);
    std::vector<uint8_t> record(sizeof(PortalPosted) + aliases * PORTAL_ALIAS_CHARS * 2);
    PortalPosted head{code, result.error, result.authType, {}, aliases};
    memcpy(head.token, result.token, 16);
    memcpy(record.data(), &head, sizeof(head));
    if (aliases)
        memcpy(record.data() + sizeof(head), result.aliases, aliases * PORTAL_ALIAS_CHARS * 2);
    EventPost(context, 0, GC_EVENT_PORTAL_NOTIFY, record.data(), uint32_t(record.size()));
}

// The code and line are cut to 16 bits here, so decisions are made on the full code in the error
// itself and not on these details.
void Details(const PortalError& e, uint16_t out[4]) {
    out[0] = uint16_t(e.code);
    out[1] = e.server;
    out[2] = e.module;
    out[3] = uint16_t(e.line);
}

// The table is indexed by code, with gaps for codes that have no name. Code 7 gives
// PORTAL_NOTIFY_AUTH_ASSOCIATE_DEVICE; code 2 hits a gap and code 17 is past the end, and both
// give the unknown name.
const char* UnknownNotifyName(uint32_t code) {
    static const char* const names[] = {
        nullptr, nullptr, nullptr, nullptr, nullptr, "PORTAL_NOTIFY_MIGRATE_ACCOUNT", nullptr,
        "PORTAL_NOTIFY_AUTH_ASSOCIATE_DEVICE", "PORTAL_NOTIFY_AUTH_DISASSOCIATE_DEVICE",
        "PORTAL_NOTIFY_AUTH_PORTAL_ID", "PORTAL_NOTIFY_REGISTER_PHONE", "PORTAL_NOTIFY_AUTHZ_REQUEST",
        "PORTAL_NOTIFY_GRANT_AUTHZ", "PORTAL_NOTIFY_DENY_AUTHZ", "PORTAL_NOTIFY_WHITELIST_IP",
        "PORTAL_NOTIFY_PRESENCE_WHISPER", "PORTAL_NOTIFY_PRESENCE_CHANNEL_TALK"};
    return code < sizeof(names) / sizeof(names[0]) && names[code] ? names[code] : "PORTAL_NOTIFY_UNKNOWN_CODE";
}

// On the game thread.
void HandlePortal(const uint8_t* data, uint32_t bytes) {
    PortalPosted head;
    if (bytes < sizeof(head))
        return;
    memcpy(&head, data, sizeof(head));
    if (bytes != sizeof(head) + head.aliasCount * PORTAL_ALIAS_CHARS * 2)
        return;
    uint16_t details[4];
    Details(head.error, details);
    const int32_t error = head.error.code;
    // A portal login moves through these cases one notification at a time: LOGIN asks for the game
    // accounts, GAME_ACCOUNTS with a single alias asks for a token, and GAME_TOKEN queues the real
    // login request. A failure on the way posts a login result instead, so the waiting front end
    // gets an answer.
    switch (head.code) {
        case PORTAL_NOTIFY_LOGIN:
            if (error)
                PostLogin(error == 42 ? NET_ERROR_PORTAL_42 : uint32_t(error), details, false);
            else
                PortalRequestGameAccounts(ProgramGetGameCodeW());
            break;
        case PORTAL_NOTIFY_AUTH_SECONDARY:
            // On success this just reports which second factor is wanted. The login goes on when
            // NetGameClientPortalLoginSecondary supplies the code.
            if (error)
                PostLogin(uint32_t(error), details, false);
            else
                GcApiPost(NET_EVENT_PORTAL_SECOND, &head.authType, 4);
            break;
        case PORTAL_NOTIFY_GAME_TOKEN:
            if (error) {
                LogWrite(LOG_PERF, "Portal login failure");
                PostLogin(uint32_t(error), details, false);
            } else {
                uint8_t userId[16];
                PortalGetUserId(userId);
                NetGameClientTokenLogin(userId, head.token);
            }
            break;
        case PORTAL_NOTIFY_GAME_ACCOUNTS:
            // Exactly one alias lets the login continue by itself. None or several end it with an
            // error, and for none the code also tells whether the portal reported an error with
            // the empty list.
            if (head.aliasCount == 0) {
                LogWrite(LOG_ERROR, "No Hm1 account associated with this portal account");
                PostLogin(error ? NET_ERROR_NO_GAME_ACCOUNT_ERR : NET_ERROR_NO_GAME_ACCOUNT, details, true);
            } else if (head.aliasCount > 1) {
                LogWrite(LOG_ERROR, "Too many Hm1 accounts associated with this portal account (n=%u)",
                         head.aliasCount);
                PostLogin(NET_ERROR_TOO_MANY_ACCOUNTS, details, true);
            } else {
                char16_t alias[PORTAL_ALIAS_CHARS];
                // Copied out because the alias sits unaligned behind the packed head; the last
                // unit is then forced to zero so the string ends whatever was received.
                memcpy(alias, data + sizeof(head), sizeof(alias));
                alias[PORTAL_ALIAS_CHARS - 1] = 0;
                NetGameClientSelectPortalAccount(alias);
            }
            break;
        // Listed so that it does not fall into the default case, which would report a failed
        // login.
        case 6:
            break;
        default:
            LogWrite(LOG_ERROR, "Unknown PortalNotify code = %s", UnknownNotifyName(head.code));
            PostLogin(NET_ERROR_PORTAL_NOTIFY, details, false);
            break;
    }
}

// The application message handler sees other codes too. It marks an event as handled just for its
// own code and leaves the rest alone.
void OnPosted(const EventInfo& info, const void* data) {
    EventMsgHdr hdr;
    if (info.bytes < sizeof(hdr))
        return;
    memcpy(&hdr, data, sizeof(hdr));
    if (hdr.code != GC_EVENT_PORTAL_NOTIFY)
        return;
    *info.handled = 1;
    HandlePortal(static_cast<const uint8_t*>(data) + sizeof(hdr), hdr.bytes);
}

void OnTick(const EventInfo&, const void*) {
    GcNetFlush(16);
}

}  // namespace

// Requests ---------------------------------------------------------------------------

GcTrans::GcTrans(uint32_t typeCode, uint32_t protocol)
    : m_type(typeCode | GC_TRANS_FLAG_ANY), m_protocol(protocol) {
    // Ids count up and skip 0 on wrapping: after 0xFFFFFFFF comes 1.
    if (++s_api.nextTransId == 0)
        s_api.nextTransId = 1;
    m_transId = s_api.nextTransId;
}

GcLoginTrans::GcLoginTrans() : GcTrans(GC_TRANS_LOGIN, GC_PROTOCOL_AUTH) {}

// Starts the connection and reports success at once. Waiting for it is left to the READY state,
// which polls the auth status.
int GcLoginTrans::OnConnect() {
    GcConnAuthConnect(0, GcAuthAddrLoad());
    return 1;
}

void GcLoginTrans::OnSendTrans() {
    // The result event takes its names now, so it describes the login as it was sent even if the
    // account changes before the reply.
    StrCopy(m_event.accountName, s_api.account.loginAccount, 64);
    StrCopy(m_event.provider, m_provider, 32);
    StrCopy(m_event.characterName, m_character, 20);
    AuthCliLogin msg{AUTH_CLI_LOGIN, m_transId, {}, {}, {}, {}};
    memcpy(msg.userId, m_userId, 16);
    memcpy(msg.token, m_token, 16);
    StrCopy(msg.character, m_character, 20);
    StrCopy(msg.provider, m_provider, 32);
    GcAuthCmdSend(sizeof(msg), &msg);
    // The previous login's state goes as soon as the new one is sent. Clearing later, at the
    // result, would also throw away character summaries added in between, which OnPostEvent uses
    // to choose a character.
    ResetAccount();
    s_api.account.characters.clear();
    // The old login state has just been wiped, so the state must be announced whatever the
    // outcome. FinishRequest looks at this flag to do so.
    m_type |= GC_TRANS_FLAG_NOTIFY;
}

// Kept in the event for now; the account takes over the territory when the login succeeds.
void GcLoginTrans::OnRecvAddress(const ExeAddr& address, uint32_t value) {
    memcpy(m_event.address, &address, sizeof(address));
    m_event.territory = value;
}

void GcLoginTrans::OnPostEvent() {
    GcAccount& a = s_api.account;
    // A cancelled login may already have been sent, so its connection is closed too and not left
    // to complete the login unseen.
    if (m_error == NET_ERROR_CANCELLED)
        GcConnCloseKind(GC_PROTOCOL_AUTH);
    m_event.error = uint32_t(m_error);
    if (m_error == 0) {
        // Login kind 1 is the portal's own provider, compared without regard to case; 2 is any
        // other. ResetAccount sets 0.
        a.loginKind = StrCmpI(m_provider, u"Portal") == 0 ? 1 : 2;
        // Both territories start out equal. NetGameClientSetCurrentTerritory later moves the
        // current one and leaves the account's as it was.
        a.accountTerritory = a.currentTerritory = int32_t(m_event.territory);
        a.loginValue = m_event.loginValue;
        memcpy(a.accountGuid, m_event.accountGuid, 16);
        memcpy(a.characterGuid, m_event.characterGuid, 16);
        a.rights1 = m_event.rights1;
        a.rights2 = m_event.rights2;
        a.accountType = m_event.accountType;
        GcApiAdjustRights(a.rights1, a.rights2, a.accountType, &a.effRights1, &a.effRights2);
        a.renameCounter = m_event.renameCounter;
        // The words are turned back into little-endian bytes so that GcApiSetFeatures stays the
        // one place that parses and sorts features.
        std::vector<uint8_t> raw(m_features.size() * 2);
        for (size_t i = 0; i < m_features.size(); ++i)
            BytePutLe16(raw.data() + 2 * i, m_features[i]);
        GcApiSetFeatures(raw.data(), uint32_t(raw.size()));
        StrCopy(a.accountName, m_event.accountName, 64);
        StrCopy(a.characterName, m_event.characterName, 20);
        // Without a named character the first in the list is used. An empty name would make
        // NetGameClientIsLoggedIn false even after a successful login.
        if (!a.characterName[0] && !a.characters.empty())
            StrCopy(a.characterName, a.characters[0].name, 20);
        if (m_noCharacter && GcAuthCmdQueryServerError(nullptr) == 0) {
            AuthCliU32 status{AUTH_CLI_FRIEND_STATUS, 1};
            GcAuthCmdSend(sizeof(status), &status);
        }
    } else {
        // A failed login leaves no character behind, even when it failed before sending and
        // OnSendTrans did not clear the account.
        a.characters.clear();
        a.characterName[0] = 0;
        memset(a.characterGuid, 0, 16);
    }
    // Posted last, so a receiver that reads the account finds it already up to date.
    GcApiPost(NET_EVENT_LOGIN, &m_event, sizeof(m_event));
}

GcAccount& GcAccountGet() {
    return s_api.account;
}

EventContext* GcApiContext() {
    return s_api.context;
}

MsgQueue* GcApiQueue() {
    return s_api.queue;
}

void GcApiPost(uint32_t code, const void* data, uint32_t bytes) {
    // Before GcNetInit and after shutdown there is no context, and events are dropped silently.
    if (s_api.context)
        EventPost(s_api.context, 0, code, data, bytes);
}

// Gives null for an id that is not queued, which includes requests already finished, as those are
// taken off the list. Callers must expect that for a late reply.
GcTrans* GcTransFind(uint32_t transId) {
    for (GcTrans* t : s_api.requests)
        if (t->m_transId == transId)
            return t;
    return nullptr;
}

void GcApiAdjustRights(uint64_t rights1, uint64_t rights2, uint32_t accountType, uint64_t* eff1, uint64_t* eff2) {
    *eff1 = rights1;
    *eff2 = rights2;
    // Adjusts in place, which is why the raw rights are copied to the outputs first.
    AccountAdjustRights(eff1, eff2, accountType);
}

void GcApiSetFeatures(const uint8_t* bytes, uint32_t count) {
    std::vector<GcFeature>& features = s_api.account.features;
    features.clear();
    // Each feature is four bytes, a 16-bit id and a 16-bit count, little-endian. The bytes 05 00
    // 02 00 give id 5 with count 2. A tail shorter than four bytes is ignored.
    for (uint32_t i = 0; i + 4 <= count; i += 4)
        features.push_back(GcFeature{ByteGetLe16(bytes + i), ByteGetLe16(bytes + i + 2)});
    // The lookup is a binary search, so the list must be sorted by id. The sort is stable, so of
    // two entries with the same id the one sent first is the one found.
    std::stable_sort(features.begin(), features.end(),
                     [](const GcFeature& a, const GcFeature& b) { return a.id < b.id; });
}

void GcApiAddSummary(const char16_t name[], const uint8_t guid[16], uint32_t value, const uint8_t* summary,
                     uint32_t bytes) {
    std::vector<NetCharacterSummary>& list = s_api.account.characters;
    NetCharacterSummary* entry = nullptr;
    // The search does not stop at the first hit, so the last match wins.
    // NetGameClientGetCharacterSummary searches the same way and so reads the entry written here.
    for (NetCharacterSummary& s : list)
        if (!StrCmpI(s.name, name, 20))
            entry = &s;
    if (!entry) {
        // A server cannot grow the list without bound.
        if (list.size() >= 256) {
            LogWrite(LOG_ERROR, "GcApi: character list full; summary dropped");
            return;
        }
        list.emplace_back();
        // Taken after the list has grown, because growing may move the entries.
        entry = &list.back();
        *entry = NetCharacterSummary{};
        StrCopy(entry->name, name, 20);
    }
    entry->hidden = 0;
    memcpy(entry->guid, guid, 16);
    entry->value = value;
    entry->summaryBytes = std::min<uint32_t>(bytes, NET_CHARACTER_SUMMARY_MAX);
    // Clears the remains of an earlier summary: after 10 bytes replace 40, bytes 10 to 39 read as
    // zero. A summary over the maximum is cut, and summaryBytes holds the stored length.
    memset(entry->summary, 0, sizeof(entry->summary));
    memcpy(entry->summary, summary, entry->summaryBytes);
}

// The list takes ownership. The request is stepped at once and may be finished and deleted before
// this returns, so the caller must not touch it afterwards.
void GcApiAddRequest(GcTrans* t) {
    s_api.requests.push_back(t);
    NetGameClientProcess();
}

namespace {

// Finds the entry by exact name or adds an empty one, and gives null when the list is full. The
// pointer holds until the list next grows or is cleared.
NetCharacterSummary* SummaryOf(const char16_t name[]) {
    std::vector<NetCharacterSummary>& list = s_api.account.characters;
    for (NetCharacterSummary& s : list)
        if (!StrCmp(s.name, name))
            return &s;
    if (list.size() >= 256) {
        LogWrite(LOG_ERROR, "GcApi: character list full; summary dropped");
        return nullptr;
    }
    list.emplace_back();
    list.back() = NetCharacterSummary{};
    StrCopy(list.back().name, name, 20);
    return &list.back();
}

}  // namespace

void GcApiHideSummary(const char16_t name[], uint32_t hidden) {
    if (NetCharacterSummary* s = SummaryOf(name))
        s->hidden = hidden;
}

// An unknown old name is not an error: an otherwise empty entry is added and ends up under the new
// name.
void GcApiRenameSummary(const char16_t oldName[], const char16_t newName[]) {
    if (NetCharacterSummary* s = SummaryOf(oldName))
        StrCopy(s->name, newName, 20);
}

void GcApiPostLoginState() {
    const uint32_t state = NetGameClientIsLoggedIn() ? 1 : 0;
    GcApiPost(NET_EVENT_LOGIN_STATE, &state, 4);
}

// Start and stop ----------------------------------------------------------------------

bool GcNetInit(const GcNetConfig& config) {
    ASSERTMSG(!s_api.running, "!s_running");
    // Taken from the calling thread's active context, and set before the portal starts because
    // OnPortalNotify posts into it.
    s_api.context = EventContextGetActive();
    s_api.queue = MsgQueueCreate(16);
    s_api.account = GcAccount{};
    GcStoreAttach(config.archive);
    s_api.portal = false;
    // The portal is optional. Without a host the client still starts, but both portal logins
    // answer NET_ERROR_NO_PORTAL.
    if (config.portalHost && config.portalHost[0]) {
        PortalConfig portal;
        portal.host = config.portalHost;
        portal.gate = config.portalGate;
        portal.caFile = config.portalCaFile;
        if (!PortalInit(portal)) {
            // Undone by hand, because running is still false and GcNetShutdown would return
            // without doing anything.
            MsgQueueDestroy(s_api.queue);
            s_api.queue = nullptr;
            s_api.context = nullptr;
            GcStoreAttach(nullptr);
            return false;
        }
        PortalSetNotify(OnPortalNotify, nullptr);
        s_api.portal = true;
    }
    GcConnSetFqdn(config.fqdn && !config.noFqdn);
    GcAuthCmdSetLanguage(config.language);
    GcAuthCmdRegister();
    const GcProtoModule* const own[] = {GcGameControlModule(), GcGameClientInfoModule()};
    GcProtoRegister(own, 2);
    GcProtoRegister(config.gameModules, config.gameModuleCount);
    GcGameFacts facts;
    facts.handheld = config.handheld;
    facts.gamepads = config.gamepads;
    facts.osLabel = config.osLabel;
    facts.userAgent = config.userAgent;
    facts.frameTime = config.frameTime;
    facts.pointerOverUi = config.pointerOverUi;
    GcGameCmdInit(facts);
    GcConnInit(config.port);
    if (config.authServer)
        GcConnSetAuthServer(config.authServer);
    else
        GcConnClearAuthServer();
    GcSrvInit();
    EventAddHandler(EVENT_APP_MSG, OnPosted, 1);
    EventAddHandler(EVENT_TICK, OnTick, 0);
    s_api.running = true;
    // The first auth connection starts after the modules and handlers are in place.
    // GcLoginTrans::OnConnect asks for it again when a login begins.
    GcConnAuthConnect(0, GcAuthAddrLoad());
    return true;
}

void GcNetShutdown() {
    if (!s_api.running)
        return;
    s_api.running = false;
    // Requests are deleted without FinishRequest, so no result events are posted for them at
    // shutdown.
    for (GcTrans* t : s_api.requests)
        delete t;
    s_api.requests.clear();
    if (s_api.portal) {
        // Detached before the cancel, so that ending a portal operation does not post
        // notifications into a client that is going down.
        PortalSetNotify(nullptr, nullptr);
        PortalCancel();
    }
    EventRemoveHandler(EVENT_TICK, OnTick);
    EventRemoveHandler(EVENT_APP_MSG, OnPosted);
    // The last flush has to come before the connections are torn down below; the queue itself is
    // destroyed after everything that may use it.
    MsgQueueFlush(s_api.queue);
    GcSrvDisconnectAll();
    GcConnShutdown();
    GcSrvDestroyAll();
    GcSrvShutdown();
    GcConnWaitIdle();
    GcGameCmdShutdown();
    MsgChannelUnregister(GC_PROTOCOL_GAME, nullptr);
    GcAuthCmdUnregister();
    if (s_api.portal)
        PortalShutdown();
    s_api.portal = false;
    MsgQueueDestroy(s_api.queue);
    s_api.queue = nullptr;
    s_api.context = nullptr;
    GcAuthAddrReset();
    GcStoreAttach(nullptr);
    // The login's secrets and the account state go with the session.
    s_api.account = GcAccount{};
}

void GcNetFlush(uint32_t intervalMs) {
    if (!s_api.queue)
        return;
    // The interval is applied first, as the delay asked for next depends on it. The tick passes
    // 16, so messages queued within a short time go out together.
    MsgQueueSetInterval(s_api.queue, intervalMs);
    if (MsgQueueGetFlushDelay(s_api.queue) <= 0.0f)
        MsgQueueFlush(s_api.queue);
}

// Login and session -----------------------------------------------------------------

void NetGameClientPortalLogin(const char16_t accountName[], const char16_t password[],
                              const char16_t characterName[]) {
    NetGameClientCancelMask(0xDFFFFFFF);
    GcAccount& a = s_api.account;
    if (!s_api.portal) {
        PostLogin(NET_ERROR_NO_PORTAL, nullptr, false);
        return;
    }
    // Saved now because the login may be sent much later, after several portal steps, and sending
    // it clears the current character name. With no name given, the current character is asked for
    // and noCharacter records that the caller did not choose one.
    StrCopy(a.loginCharacter, characterName ? characterName : a.characterName, 20);
    a.noCharacter = characterName == nullptr;
    // Without credentials no new portal login is made. A token is requested straight away for the
    // alias chosen earlier, which skips the account list.
    if (!accountName || !accountName[0] || !password || !password[0]) {
        PortalRequestToken(ProgramGetGameCodeW(), a.alias);
        return;
    }
    StrCopy(a.provider, u"Portal", 32);
    StrCopy(a.loginAccount, accountName, 64);
    // Forgets the earlier choice, which belonged to another login; the account list supplies a new
    // alias.
    a.alias[0] = 0;
    PortalBeginLogin(accountName, password);
}

void NetGameClientProviderLogin(const char provider[], const char loginName[], const char token[], bool allowCreate,
                                const char16_t loginNameW[]) {
    NetGameClientCancelMask(0xDFFFFFFF);
    GcAccount& a = s_api.account;
    StrFromUtf8(a.provider, provider ? provider : "", 32);
    if (loginNameW)
        StrCopy(a.loginAccount, loginNameW, 64);
    else
        StrFromUtf8(a.loginAccount, loginName ? loginName : "", 64);
    // Checked after the names are stored, so the failure event names the provider and account of
    // this attempt.
    if (!s_api.portal) {
        PostLogin(NET_ERROR_NO_PORTAL, nullptr, false);
        return;
    }
    StrCopy(a.loginCharacter, a.characterName, 20);
    a.noCharacter = false;
    a.alias[0] = 0;
    PortalBeginProviderLogin(provider, loginName, token, allowCreate, loginNameW);
}

void NetGameClientPost(uint32_t code, const void* data, uint32_t bytes) {
    GcApiPost(code, data, bytes);
}

void NetGameClientPortalLoginSecondary(const char16_t code[], bool allowIp) {
    LogWrite(LOG_DEBUG, "NetGameClientPortalLoginSecondary");
    if (s_api.portal)
        PortalSendOtp(code, allowIp);
}

void NetGameClientSelectPortalAccount(const char16_t alias[]) {
    // Remembered beyond this request, so that a later login without credentials can reuse it.
    StrCopy(s_api.account.alias, alias, PORTAL_ALIAS_CHARS);
    if (s_api.portal)
        PortalRequestToken(ProgramGetGameCodeW(), s_api.account.alias);
}

void NetGameClientTokenLogin(const uint8_t userId[16], const uint8_t token[16]) {
    auto* login = new GcLoginTrans;
    memcpy(login->m_userId, userId, 16);
    memcpy(login->m_token, token, 16);
    GcAccount& a = s_api.account;
    // The stored provider is empty when no portal login has set it; the portal's own name stands
    // in then.
    StrCopy(login->m_provider, a.provider[0] ? a.provider : u"Portal", 32);
    StrCopy(login->m_character, a.loginCharacter, 20);
    login->m_noCharacter = a.noCharacter;
    GcApiAddRequest(login);
}

void NetGameClientDisconnect() {
    // Cancelling comes first because a finishing login writes to the account. The wipe below then
    // has the last word, and the state posted at the end is logged out.
    NetGameClientCancelMask(0xFFFFFFFF);
    GcAuthCmdLogout();
    ResetAccount();
    s_api.account.characters.clear();
    s_api.account.rights1 = s_api.account.rights2 = 0;
    s_api.account.effRights1 = s_api.account.effRights2 = 0;
    GcApiPostLoginState();
}

void NetGameClientCancel(uint32_t typeCode) {
    LogWrite(LOG_DEBUG, "NetGameClientCancel");
    // Until the token arrives a login exists just in the portal and no request is queued for it,
    // so the portal has to be cancelled as well.
    if (typeCode == GC_TRANS_LOGIN && s_api.portal)
        PortalCancel();
    NetGameClientCancelMask(typeCode & 0xFFFF);
}

// The high half of the mask selects by flag, where one shared bit is enough; the low half must
// equal the type code. NetGameClientCancel passes the low half alone and so hits one type, while
// 0xFFFFFFFF hits each request that has a flag.
void NetGameClientCancelMask(uint32_t mask) {
    for (GcTrans* t : s_api.requests)
        if ((t->m_type & mask & 0xFFFF0000) || (t->m_type & 0xFFFF) == (mask & 0xFFFF))
            t->m_error = NET_ERROR_CANCELLED;
    if (mask & GC_TRANS_FLAG_GAME_CONNECT)
        GcGameCmdDisconnect(0);
    // Finishes the cancelled requests from the front. One queued behind a request that is still
    // running keeps its error and is finished when its turn comes.
    NetGameClientProcess();
}

// Runs the queue strictly in order: a request waiting for its reply holds back all those behind
// it.
void NetGameClientProcess() {
    while (!s_api.requests.empty()) {
        GcTrans* first = s_api.requests.front();
        StepRequest(first);
        if (!first->m_error && first->m_state != GC_STATE_DONE)
            return;
        // Off the list before it is finished, so a nested call cannot find it and finish it twice.
        s_api.requests.pop_front();
        FinishRequest(first);
    }
}

// Needs both halves: the auth side logged in and a character chosen. An account without characters
// therefore counts as not logged in.
bool NetGameClientIsLoggedIn() {
    return s_api.account.characterName[0] && GcAuthCmdIsLoggedIn();
}

// Getters ------------------------------------------------------------------------------

void NetGameClientGetCharacterSummary(const char16_t name[], NetCharacterSummary* out) {
    *out = NetCharacterSummary{};
    // A null name means the current character. If nothing matches, the output stays zeroed, and
    // there is no other sign of failure.
    const char16_t* key = name ? name : s_api.account.characterName;
    for (const NetCharacterSummary& s : s_api.account.characters)
        if (!StrCmpI(s.name, key, 20))
            *out = s;
}

bool NetGameClientGetCharacterSummaryByIndex(uint32_t index, NetCharacterSummary* out) {
    if (index >= s_api.account.characters.size()) {
        *out = NetCharacterSummary{};
        return false;
    }
    *out = s_api.account.characters[index];
    return true;
}

uint32_t NetGameClientGetCharacterCount() {
    return uint32_t(s_api.account.characters.size());
}

uint32_t NetGameClientGetAccountType() {
    return s_api.account.accountType;
}

uint64_t NetGameClientGetAccountRights(bool effective) {
    return effective ? s_api.account.effRights1 : s_api.account.rights1;
}

uint64_t NetGameClientGetAccountRightsEx(bool effective) {
    return effective ? s_api.account.effRights2 : s_api.account.rights2;
}

uint32_t NetGameClientGetAccountFeatureCount(uint16_t featureId) {
    const std::vector<GcFeature>& f = s_api.account.features;
    // Relies on the order kept by GcApiSetFeatures. An absent feature counts as 0, the same as one
    // present with count 0.
    auto found = std::lower_bound(f.begin(), f.end(), featureId,
                                  [](const GcFeature& a, uint16_t id) { return a.id < id; });
    return found != f.end() && found->id == featureId ? found->count : 0;
}

int32_t NetGameClientGetAccountTerritory() {
    return s_api.account.accountTerritory;
}

int32_t NetGameClientGetCurrentTerritory() {
    return s_api.account.currentTerritory;
}

void NetGameClientSetCurrentTerritory(int32_t territory) {
    // The value -3 leaves the territory as it is; other negative values are stored.
    if (territory != -3)
        s_api.account.currentTerritory = territory;
}

uint32_t NetGameClientGetLoginKind() {
    return s_api.account.loginKind;
}

uint32_t NetGameClientGetRenameCounter() {
    return s_api.account.renameCounter;
}

void NetGameClientIncrementCounter() {
    // Changes the local copy; the next successful login overwrites it with the value received.
    ++s_api.account.renameCounter;
}

int32_t NetGameClientGetServerValue(int32_t* value) {
    // The stored value counts just while the auth status is 0. Otherwise the value is -1 and the
    // status itself is returned, in place of the value's own state.
    const int32_t status = GcAuthCmdQueryServerError(nullptr);
    if (status) {
        *value = -1;
        return status;
    }
    *value = int32_t(s_api.account.serverValue);
    return s_api.account.serverValueState;
}

int32_t NetGameClientGetProfileState() {
    return s_api.account.profileState;
}

void NetGameClientGetMachineId(uint8_t out[16]) {
    ASSERTMSG(out, "guid");
    GcAuthCmdGetMachineId(out);
}

void NetGameClientGetLoginGuid(uint8_t out[16]) {
    ASSERTMSG(out, "guid");
    memcpy(out, s_api.account.accountGuid, 16);
}

void NetGameClientGetAccountName(char16_t buffer[], unsigned chars) {
    ASSERTMSG(buffer, "buffer");
    StrCopy(buffer, s_api.account.accountName, chars);
}

void NetGameClientGetCharacterName(char16_t buffer[], unsigned chars) {
    ASSERTMSG(buffer, "buffer");
    StrCopy(buffer, s_api.account.characterName, chars);
}

bool NetGameClientGetAccountData(uint8_t* buffer, unsigned max, unsigned* bytes) {
    // Nothing is written to the outputs while the data is pending. Afterwards the result is true
    // even for empty data, with 0 bytes, and longer data is cut: 300 bytes into a buffer of 256
    // gives 256.
    if (s_api.account.authDataError == NET_PENDING)
        return false;
    const std::vector<uint8_t>& data = s_api.account.accountData;
    *bytes = unsigned(std::min<size_t>(data.size(), max));
    if (*bytes)
        memcpy(buffer, data.data(), *bytes);
    return true;
}

bool NetGameClientGetNote(const uint8_t guid[16], NetNote* out) {
    ASSERTMSG(out, "info");
    for (const NetNote& note : s_api.account.notes)
        if (!memcmp(note.guid, guid, 16)) {
            *out = note;
            return true;
        }
    // The output is left untouched when no note has this guid.
    return false;
}

int32_t NetGameClientAuthCheck() {
    return GcAuthCmdQueryServerError(nullptr);
}

void NetGameClientGetValueHistory(uint32_t* current, uint32_t* average) {
    GcGameCmdGetValue(current, average);
}

bool NetGameClientGetServerAddress(ExeAddr* out) {
    return GcGameCmdGetServerAddress(out);
}

namespace {
// A pair another module stores here and the UI root reads back; it is not
// sent anywhere.
float s_pairValue;
uint32_t s_pairWord;
}  // namespace

void NetGameClientSetValuePair(float value, uint32_t word) {
    s_pairValue = value;
    s_pairWord = word;
}

void NetGameClientGetValuePair(float* value, uint32_t* word) {
    if (value)
        *value = s_pairValue;
    if (word)
        *word = s_pairWord;
}

void NetGameClientGetPortalValues(uint32_t* hasList, uint32_t* count) {
    std::vector<std::u16string> aliases;
    // The two outputs tell a missing list from an empty one: an empty list that is held gives 1
    // and 0.
    const bool kept = PortalGetAccounts(nullptr, &aliases);
    if (hasList)
        *hasList = kept ? 1 : 0;
    if (count)
        *count = uint32_t(aliases.size());
}

void NetGameClientReportProgress(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    // Progress of the update step and of map loading is not reported to
    // any server.
}
