// The account, character, friend, travel and store requests: each fills its
// request object, sends one message of the authentication protocol, takes
// the replies that name it and posts its result record. Side effects on the
// account state happen only on success, except the clearing of the current
// character when a delete or a selection is sent.
#include <algorithm>
#include <cstring>
#include <memory>

#include "Base/Crypt/Crypt.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Guid.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Game/Net/Cli/GcApiInt.h"
#include "Game/Net/Cli/GcAuthCmd.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcConn.h"
#include "Net/Msg/MsgEntropy.h"
#include "Net/Msg/Password.h"

namespace {

// Turns client calls on the account, its characters, friends, travel and the store into requests
// on the authentication connection. The NetGameClient functions at the end copy their arguments
// into an object built on AuthTrans and hand it to GcApiAddRequest. OnSendTrans then packs the
// copies with m_transId into a fixed-layout message, the OnRecv overrides collect answers in
// m_event, and OnPostEvent adds m_error and posts the result. Constructors must copy whatever
// sending or posting needs, since callers' arrays are not kept. Requests share the GcAccount state
// and the character summaries.
template <class T>
void Send(const T& msg) {
    GcAuthCmdSend(sizeof(msg), &msg);
}

// An authentication request: connects like every request of protocol 3.
class AuthTrans : public GcTrans {
public:
    explicit AuthTrans(uint32_t type) : GcTrans(type, GC_PROTOCOL_AUTH) {}
    int OnConnect() override {
        GcConnAuthConnect(1, GcAuthAddrLoad());
        return 1;
    }
};

// Requests whose record is the error alone.
class ErrorOnlyTrans : public AuthTrans {
public:
    ErrorOnlyTrans(uint32_t type, uint32_t code) : AuthTrans(type), m_code(code) {}
    void OnPostEvent() override {
        const uint32_t error = uint32_t(m_error);
        GcApiPost(m_code, &error, 4);
    }

private:
    uint32_t m_code;
};

// The nonce and the proof of the stored digest.
void Proof(const CryptSha1Digest& digest, uint32_t* nonce, CryptSha1Digest* proof) {
    // A new nonce goes into each proof together with the session value, so the same password gives
    // a different proof on the next send. The session value is read at this moment, which is why
    // both users call this from OnSendTrans and not from their constructors.
    EntropyFill32(nonce);
    PasswordProof(*nonce, GcAuthCmdGetSessionValue(), digest, proof);
}

#pragma pack(push, 1)
// The packed structs are the wire layout: Send passes sizeof(msg), so field order, widths and
// array lengths are all part of the protocol. This one is 12 + 20 + 20 + 128 = 180 bytes, however
// short the name is.
struct MsgRename {
    uint32_t id, trans, nonce;
    uint8_t proof[20];
    uint8_t digest[20];
    char16_t name[64];
};
struct MsgPasswordChange {
    uint32_t id, trans, nonce;
    uint8_t proof[20];
    uint8_t digest[20];
};
struct MsgTransText64 { uint32_t id, trans; char16_t text[64]; };
struct MsgTransU32 { uint32_t id, trans, value; };
// Sent at its full 524 bytes even for a short chunk; bytes says how much of data counts.
struct MsgAccountData { uint32_t id, trans, bytes; uint8_t data[512]; };
struct MsgCharCreate { uint32_t id, trans; char16_t name[20]; uint32_t bytes; uint8_t summary[64]; };
struct MsgTwoNames { uint32_t id, trans; char16_t first[20]; char16_t second[20]; };
struct MsgFriendNames { uint32_t id, trans, state; char16_t character[20]; char16_t name[20]; };
struct MsgFriendGuid { uint32_t id, trans, state; uint8_t guid[16]; };
struct MsgGuidName { uint32_t id, trans; uint8_t guid[16]; char16_t name[20]; };
struct MsgTravel { uint32_t id, trans, kind, a, b, territory; uint8_t value[16]; };
struct MsgTravelOther { uint32_t id, trans, kind, a, b, territory, c; };
// c travels before b, unlike the order of the parameters and of the result record. The positional
// initialiser in DistrictCountsTrans relies on this order.
struct MsgDistricts { uint32_t id, trans, a, c, b; };
// Both arrays travel in full, so a checkout of one item is as long as one of 128: 8 + 8 + 4 + 4 +
// 512 + 4 + 512 = 1052 bytes.
struct MsgCheckout {
    uint32_t id, trans;
    uint8_t accountId[8];
    uint32_t value;
    uint32_t itemCount;
    uint32_t items[128];
    uint32_t quantityCount;
    uint32_t quantities[128];
};
#pragma pack(pop)

// Account -------------------------------------------------------------------------

class AccountRenameTrans final : public AuthTrans {
public:
    // The account name is an input of the digest, so a rename needs the password to derive a
    // digest for the new name as well. The password itself is not stored; the two digests live
    // until the destructor wipes them.
    AccountRenameTrans(const char16_t name[], const char16_t password[]) : AuthTrans(GC_TRANS_ACCOUNT_RENAME) {
        const GcAccount& a = GcAccountGet();
        // The current name is fixed here, so the old digest, the comparison in OnSendTrans and the
        // posted record agree even if the account changes while the request waits.
        StrCopy(m_event.current, a.accountName, 64);
        StrCopy(m_event.name, name, 64);
        PasswordDigest(a.accountName, password, &m_old);
        PasswordDigest(name, password, &m_new);
    }
    ~AccountRenameTrans() override {
        OsWipeMemory(&m_old, sizeof(m_old));
        OsWipeMemory(&m_new, sizeof(m_new));
    }
    void OnSendTrans() override {
        MsgRename msg{AUTH_CLI_ACCOUNT_RENAME, m_transId, 0, {}, {}, {}};
        CryptSha1Digest proof;
        Proof(m_old, &msg.nonce, &proof);
        memcpy(msg.proof, &proof, 20);
        memcpy(msg.digest, &m_new, 20);
        // The same name as now travels as an empty one.
        if (StrCmp(m_event.name, m_event.current))
            StrCopy(msg.name, m_event.name, 64);
        Send(msg);
        // The message holds a second copy of the new digest, which the destructor does not reach.
        OsWipeMemory(&msg, sizeof(msg));
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        GcAccount& a = GcAccountGet();
        // Only for these two kinds does the stored account name follow the rename. For other kinds
        // it keeps its value, though the posted record carries the new name either way.
        if (m_error == 0 && (a.nameKind == 2 || a.nameKind == 3))
            StrCopy(a.accountName, m_event.name, 64);
        GcApiPost(NET_EVENT_ACCOUNT_RENAME, &m_event, sizeof(m_event));
    }

private:
    struct {
        uint32_t error;
        char16_t current[64];
        char16_t name[64];
    } m_event{};
    CryptSha1Digest m_old{}, m_new{};
};

class PasswordChangeTrans final : public AuthTrans {
public:
    // The name stays and the password changes, so both digests are taken over the same account
    // name. The old one only serves to compute the proof, while the new one is sent as it is.
    PasswordChangeTrans(const char16_t oldPassword[], const char16_t newPassword[])
        : AuthTrans(GC_TRANS_PASSWORD_CHANGE) {
        const GcAccount& a = GcAccountGet();
        StrCopy(m_event.name, a.accountName, 64);
        PasswordDigest(a.accountName, oldPassword, &m_old);
        PasswordDigest(a.accountName, newPassword, &m_new);
    }
    ~PasswordChangeTrans() override {
        OsWipeMemory(&m_old, sizeof(m_old));
        OsWipeMemory(&m_new, sizeof(m_new));
    }
    void OnSendTrans() override {
        MsgPasswordChange msg{AUTH_CLI_PASSWORD_CHANGE, m_transId, 0, {}, {}};
        CryptSha1Digest proof;
        Proof(m_old, &msg.nonce, &proof);
        memcpy(msg.proof, &proof, 20);
        memcpy(msg.digest, &m_new, 20);
        Send(msg);
        // Clears the copy of the new digest in the message; m_old and m_new are left to the
        // destructor.
        OsWipeMemory(&msg, sizeof(msg));
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        GcApiPost(NET_EVENT_PASSWORD_CHANGE, &m_event, sizeof(m_event));
    }

private:
    struct {
        uint32_t error;
        char16_t name[64];
    } m_event{};
    CryptSha1Digest m_old{}, m_new{};
};

class ResendEmailTrans final : public ErrorOnlyTrans {
public:
    ResendEmailTrans() : ErrorOnlyTrans(GC_TRANS_RESEND_EMAIL, NET_EVENT_RESEND_EMAIL) {}
    void OnSendTrans() override { Send(AuthCliU32{AUTH_CLI_RESEND_EMAIL, m_transId}); }
};

class PasswordResetTrans final : public AuthTrans {
public:
    explicit PasswordResetTrans(const char16_t address[]) : AuthTrans(GC_TRANS_PASSWORD_RESET) {
        StrCopy(m_event.address, address, 64);
    }
    void OnSendTrans() override {
        MsgTransText64 msg{AUTH_CLI_PASSWORD_RESET, m_transId, {}};
        StrCopy(msg.text, m_event.address, 64);
        Send(msg);
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        GcApiPost(NET_EVENT_PASSWORD_RESET, &m_event, sizeof(m_event));
    }

private:
    struct {
        uint32_t error;
        char16_t address[64];
    } m_event{};
};

class AccountDataTrans final : public ErrorOnlyTrans {
public:
    // Takes its own copy of the data, because sending happens after the caller's buffer may be
    // gone.
    AccountDataTrans(const uint8_t* data, unsigned bytes)
        : ErrorOnlyTrans(GC_TRANS_ACCOUNT_DATA, NET_EVENT_ACCOUNT_DATA), m_data(data, data + bytes) {}
    void OnSendTrans() override {
        // The total size goes first, and the chunks follow under the same transaction id.
        Send(MsgTransU32{AUTH_CLI_ACCOUNT_DATA_START, m_transId, uint32_t(m_data.size())});
        size_t at = 0;
        // 1200 bytes go out as chunks of 512, 512 and 176, and 1024 bytes as exactly two, with no
        // empty chunk behind them. The test stands at the end of the loop so that empty data still
        // sends one chunk of 0 bytes.
        do {
            MsgAccountData chunk{AUTH_CLI_ACCOUNT_DATA, m_transId, 0, {}};
            chunk.bytes = uint32_t(std::min<size_t>(512, m_data.size() - at));
            if (chunk.bytes)
                memcpy(chunk.data, m_data.data() + at, chunk.bytes);
            Send(chunk);
            at += chunk.bytes;
        } while (at < m_data.size());
    }
    void OnPostEvent() override {
        // NetGameClientSetAccountData reads this result to decide whether the same data must be
        // sent again, so it is stored before the event is posted.
        GcAccountGet().authDataError = m_error;
        ErrorOnlyTrans::OnPostEvent();
    }

private:
    std::vector<uint8_t> m_data;
};

// Characters ----------------------------------------------------------------------

class CharCreateTrans final : public AuthTrans {
public:
    // bytes must not exceed 64, the size of both summary arrays it is copied into.
    // NetGameClientCharacterCreate asserts its limit before it constructs the request.
    CharCreateTrans(const char16_t name[], const uint8_t value[16], const uint8_t* summary, unsigned bytes)
        : AuthTrans(GC_TRANS_CHAR_CREATE) {
        StrCopy(m_event.name, name, 20);
        m_event.bytes = bytes;
        memcpy(m_event.summary, summary, bytes);
        memcpy(m_value, value, 16);
    }
    void OnSendTrans() override {
        MsgCharCreate msg{AUTH_CLI_CHAR_CREATE, m_transId, {}, m_event.bytes, {}};
        StrCopy(msg.name, m_event.name, 20);
        memcpy(msg.summary, m_event.summary, m_event.bytes);
        Send(msg);
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        // The character joins the local summaries only once the create has succeeded. m_value is
        // used here alone: it is not part of the message.
        if (m_error == 0)
            GcApiAddSummary(m_event.name, m_value, 0, m_event.summary, m_event.bytes);
        GcApiPost(NET_EVENT_CHAR_CREATE, &m_event, sizeof(m_event));
    }

private:
    struct {
        uint32_t error;
        uint32_t bytes;
        char16_t name[20];
        uint8_t summary[64];
    } m_event{};
    uint8_t m_value[16] = {};
};

class CharDeleteTrans final : public AuthTrans {
public:
    explicit CharDeleteTrans(const char16_t name[]) : AuthTrans(GC_TRANS_CHAR_DELETE) {
        StrCopy(m_event.name, name, 20);
    }
    void OnSendTrans() override {
        AuthCliTransName msg{AUTH_CLI_CHAR_DELETE, m_transId, {}};
        StrCopy(msg.name, m_event.name, 20);
        Send(msg);
        GcAccount& a = GcAccountGet();
        // StrCmp gives 0 for equal names, so this branch runs when the character being deleted is
        // the current one. The clearing happens at send time and is not undone if the delete
        // fails, as OnPostEvent touches nothing but the summary. GC_TRANS_FLAG_NOTIFY is added in
        // this case alone.
        if (!StrCmp(a.characterName, m_event.name)) {
            a.characterName[0] = 0;
            memset(a.characterGuid, 0, 16);
            m_type |= GC_TRANS_FLAG_NOTIFY;
        }
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        if (m_error == 0)
            GcApiHideSummary(m_event.name, 3600);
        GcApiPost(NET_EVENT_CHAR_DELETE, &m_event, sizeof(m_event));
    }

private:
    struct {
        uint32_t error;
        char16_t name[20];
    } m_event{};
};

class CharRenameTrans final : public AuthTrans {
public:
    CharRenameTrans(const char16_t oldName[], const char16_t newName[], bool paid)
        : AuthTrans(GC_TRANS_CHAR_RENAME), m_paid(paid) {
        // The posted record holds the new name first and the old one second, while the message in
        // OnSendTrans carries the old name first. Swapping either pair would reverse the rename
        // for its reader.
        StrCopy(m_event.name, newName, 20);
        StrCopy(m_event.oldName, oldName, 20);
    }
    void OnSendTrans() override {
        // m_paid picks the message here and the event in OnPostEvent. The two must stay paired, or
        // a paid rename would be reported as an ordinary one.
        MsgTwoNames msg{m_paid ? AUTH_CLI_CHAR_RENAME_PAID : AUTH_CLI_CHAR_RENAME, m_transId, {}, {}};
        StrCopy(msg.first, m_event.oldName, 20);
        StrCopy(msg.second, m_event.name, 20);
        Send(msg);
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        if (m_error == 0)
            GcApiRenameSummary(m_event.oldName, m_event.name);
        GcApiPost(m_paid ? NET_EVENT_CHAR_RENAME_PAID : NET_EVENT_CHAR_RENAME, &m_event, sizeof(m_event));
    }

private:
    struct {
        uint32_t error;
        char16_t name[20];
        char16_t oldName[20];
    } m_event{};
    bool m_paid;
};

// Friends --------------------------------------------------------------------------

class FriendUpdateTrans final : public AuthTrans {
public:
    // A non-null guid selects the message by guid, a null one the message by names. The name is
    // copied in both cases: the guid message leaves it out, but the posted record still shows it.
    FriendUpdateTrans(const char16_t character[], const uint8_t guid[16], const char16_t name[], uint32_t state)
        : AuthTrans(GC_TRANS_FRIEND_UPDATE), m_byGuid(guid != nullptr) {
        m_event.state = state;
        if (guid)
            memcpy(m_event.guid, guid, 16);
        if (character)
            StrCopy(m_event.character, character, 20);
        StrCopy(m_event.name, name, 20);
    }
    void OnSendTrans() override {
        if (m_byGuid) {
            MsgFriendGuid msg{AUTH_CLI_FRIEND_UPDATE, m_transId, m_event.state, {}};
            memcpy(msg.guid, m_event.guid, 16);
            // This conversion only serves the log line; the message carries the raw 16 bytes.
            Guid guid;
            GuidFromBytes(&guid, m_event.guid);
            char16_t text[40];
            GuidToString(guid, text, 40);
            LogWrite(LOG_DEBUG, u"GcAuthCmdSendFriendUpdate trans %u; user you; friend %s; new state %u", m_transId,
                     text, m_event.state);
            Send(msg);
        } else {
            MsgFriendNames msg{AUTH_CLI_FRIEND_NAMES, m_transId, m_event.state, {}, {}};
            StrCopy(msg.character, m_event.character, 20);
            StrCopy(msg.name, m_event.name, 20);
            Send(msg);
        }
    }
    // A name from the server replaces the one the caller gave, so the event reports the server's
    // form. An empty text keeps the caller's.
    void OnRecvText(const char16_t text[]) override {
        if (text[0])
            StrCopy(m_event.name, text, 20);
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        GcApiPost(NET_EVENT_FRIEND, &m_event, sizeof(m_event));
    }

private:
    struct {
        uint32_t error;
        uint32_t state;
        uint8_t guid[16];
        char16_t character[20];
        char16_t name[20];
    } m_event{};
    bool m_byGuid;
};

class FriendByGuidTrans final : public AuthTrans {
public:
    // Here the guid and the name are both sent, unlike in FriendUpdateTrans, which sends one form
    // or the other. The record has no state field.
    FriendByGuidTrans(const uint8_t guid[16], const char16_t name[]) : AuthTrans(GC_TRANS_FRIEND_BY_GUID) {
        memcpy(m_event.guid, guid, 16);
        StrCopy(m_event.name, name, 20);
    }
    void OnSendTrans() override {
        MsgGuidName msg{AUTH_CLI_FRIEND_OP, m_transId, {}, {}};
        memcpy(msg.guid, m_event.guid, 16);
        StrCopy(msg.name, m_event.name, 20);
        Send(msg);
    }
    void OnRecvText(const char16_t text[]) override {
        if (text[0])
            StrCopy(m_event.name, text, 20);
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        GcApiPost(NET_EVENT_FRIEND_BY_GUID, &m_event, sizeof(m_event));
    }

private:
    struct {
        uint32_t error;
        uint8_t guid[16];
        char16_t name[20];
    } m_event{};
};

// Travel ---------------------------------------------------------------------------

class TravelTrans final : public AuthTrans {
public:
    // Marks the request for NetGameClientCancelMask: a new travel cancels by this flag before it
    // adds its own request, which also covers waiting district counts.
    TravelTrans() : AuthTrans(GC_TRANS_TRAVEL) { m_type |= GC_TRANS_FLAG_GAME; }
    void OnSendTrans() override {
        // The short layout with the 16-byte value is for kinds whose top bit is clear and whose
        // low five bits equal 2. Kind 0x22 qualifies, as 0x22 & 0x1f is 2. Kind 11 does not, nor
        // does 0x80000002, which is negative as int32_t; those send c in place of the value.
        if (int32_t(m_event.kind) >= 0 && (m_event.kind & 0x1f) == 2) {
            MsgTravel msg{AUTH_CLI_TRAVEL, m_transId, m_event.kind, m_event.a, m_event.b, m_event.territory, {}};
            memcpy(msg.value, m_event.value, 16);
            Send(msg);
        } else {
            Send(MsgTravelOther{AUTH_CLI_TRAVEL_OTHER, m_transId, m_event.kind, m_event.a, m_event.b,
                                m_event.territory, m_event.c});
        }
    }
    void OnRecvAddress(const ExeAddr& address, uint32_t value) override {
        memcpy(m_event.address, &address, 24);
        // Replaces the requested territory, so a success makes this value the current one in
        // OnPostEvent.
        m_event.territory = value;
    }
    // Takes kind, a, address and d from the server and ends the request. The territory is not in
    // this part, so it stays as requested unless OnRecvAddress changed it.
    void OnRecvReply(const void* msg) override {
        AuthSrvTravel m;
        memcpy(&m, msg, sizeof(m));
        m_event.kind = m.a;
        m_event.a = m.b;
        memcpy(m_event.address, &m.addr, 24);
        m_event.d = m.c;
        Finish(0);
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        // A failed travel leaves the current territory as it was.
        if (m_error == 0)
            NetGameClientSetCurrentTerritory(int32_t(m_event.territory));
        GcApiPost(NET_EVENT_TRAVEL, &m_event, sizeof(m_event));
        // Set after the post, and whether or not the travel succeeded.
        m_type |= GC_TRANS_FLAG_NOTIFY;
    }

    // Public because NetGameClientTravel and NetGameClientTravelDefault fill it after
    // construction. Fields they leave alone stay zero.
    NetTravelResult m_event{};
};

class DistrictCountsTrans final : public AuthTrans {
public:
    DistrictCountsTrans(uint32_t a, uint32_t b, uint32_t c) : AuthTrans(GC_TRANS_DISTRICT_COUNTS) {
        // Shares the travel requests' flag, so starting a travel cancels a count that is still
        // waiting.
        m_type |= GC_TRANS_FLAG_GAME;
        m_event.a = a;
        m_event.b = b;
        m_event.c = c;
    }
    void OnSendTrans() override {
        Send(MsgDistricts{AUTH_CLI_DISTRICT_COUNTS, m_transId, m_event.a, m_event.c, m_event.b});
    }
    void OnRecvReply(const void* msg) override {
        // {id, trans, count, then count pairs of {u8 index, u8 value} as u32 words}.
        const auto* words = static_cast<const uint32_t*>(msg);
        // Limits the loop to 11 pairs whatever the message claims. Pair i lies at words 3 + 2i and
        // 4 + 2i, so the second pair is words 5 and 6.
        const uint32_t count = std::min<uint32_t>(words[2], 11);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t index = words[3 + 2 * i], value = words[4 + 2 * i];
            // Pairs with the same index add up, and an index beyond the table counts in the total
            // alone. The pairs (2, 5), (2, 3) and (12, 4) give count[2] = 8 and total = 12.
            if (index < 11)
                m_event.count[index] += value;
            m_event.total += value;
        }
        Finish(0);
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        GcApiPost(NET_EVENT_DISTRICTS, &m_event, sizeof(m_event));
    }

private:
    struct {
        uint32_t error, a, b, c, total;
        uint32_t count[11];
    } m_event{};
};

// Store ----------------------------------------------------------------------------

class ShopTrans : public AuthTrans {
public:
    // The name is logged when the request is created, before anything is sent. Only the pointer is
    // kept, so it must outlive the request; the callers here pass string literals.
    ShopTrans(uint32_t type, const char* name) : AuthTrans(type), m_name(name) {
        LogWrite(LOG_PERF, "%s", name);
    }

protected:
    const char* m_name;
};

class ShopSimpleTrans final : public ShopTrans {
public:
    // Serves both the init and the end of the store, which differ only in ids and log names. name
    // is logged on creation, postName on failure.
    ShopSimpleTrans(uint32_t type, const char* name, uint32_t msgId, uint32_t code, const char* postName)
        : ShopTrans(type, name), m_msgId(msgId), m_code(code), m_postName(postName) {}
    void OnSendTrans() override { Send(AuthCliU32{m_msgId, m_transId}); }
    void OnPostEvent() override {
        const uint32_t error = uint32_t(m_error);
        if (error)
            LogWrite(LOG_ERROR, "%s error = %u", m_postName, error);
        GcApiPost(m_code, &error, 4);
    }

private:
    uint32_t m_msgId, m_code;
    const char* m_postName;
};

class ShopCatalogTrans final : public ShopTrans {
public:
    ShopCatalogTrans() : ShopTrans(GC_TRANS_SHOP_CATALOG, "Gc::GcTransShopCatalog") {}
    void OnSendTrans() override { Send(AuthCliU32{AUTH_CLI_SHOP_CATALOG, m_transId}); }
    void OnRecvReply(const void* msg) override {
        const auto* words = static_cast<const uint32_t*>(msg);
        // The head closes the list: it fills in discount and currency and finishes the request.
        // Items must therefore arrive before it.
        if (words[0] == AUTH_SRV_CATALOG_HEAD) {
            m_event->discount = words[2];
            m_event->currency = words[3];
            LogWrite(LOG_PERF, "%s transId %u currency = %u; discount flag = %u", "Gc::IGcApiAuth_RecvShopGenCatalog",
                     m_transId, m_event->currency, m_event->discount);
            Finish(0);
            return;
        }
        // At most NET_CATALOG_ITEMS - 1 items are stored. One more ends the request with error 10
        // instead of being dropped silently, and the last slot stays empty.
        if (m_event->count >= NET_CATALOG_ITEMS - 1) {
            Finish(10);
            return;
        }
        // {id, trans, item id, three 16-byte groups, 16 units of text}.
        const uint8_t* bytes = static_cast<const uint8_t*>(msg);
        const uint32_t n = m_event->count++;
        m_event->items[n] = words[2];
        // The message lists 12 values per item, while the record keeps 12 arrays indexed by item,
        // so the values are transposed. For g = 2 and k = 1, the 4 bytes at 12 + 32 + 4 = 48 go to
        // groups[9][n]. The text starts at 12 + 48 = 60.
        for (unsigned g = 0; g < 3; ++g)
            for (unsigned k = 0; k < 4; ++k)
                memcpy(&m_event->groups[4 * g + k][n], bytes + 12 + 16 * g + 4 * k, 4);
        memcpy(m_event->texts[n], bytes + 60, sizeof(m_event->texts[n]));
        // Forces an end to the text: when all 16 units are used, the last one is lost.
        m_event->texts[n][15] = 0;
    }
    void OnPostEvent() override {
        m_event->error = uint32_t(m_error);
        if (m_error)
            LogWrite(LOG_ERROR, "%s error = %u", "Gc::GcTransShopCatalog::OnPostEvent", uint32_t(m_error));
        // The full record is posted on failure too, with whatever items had arrived, so a reader
        // must look at error first.
        GcApiPost(NET_EVENT_SHOP_CATALOG, m_event.get(), sizeof(NetShopCatalog));
    }

private:
    std::unique_ptr<NetShopCatalog> m_event = std::make_unique<NetShopCatalog>();
};

class ShopCheckoutTrans final : public ShopTrans {
public:
    ShopCheckoutTrans(uint32_t count, const uint32_t items[], const uint32_t quantities[], uint32_t value,
                      uint64_t accountId)
        : ShopTrans(GC_TRANS_SHOP_CHECKOUT, "Gc::GcTransShopCheckout"), m_accountId(accountId) {
        // Without both arrays the count is 0 and an empty checkout is still sent. Longer lists are
        // cut to the size of the arrays, so 200 items become the first 128 and the rest are not
        // reported.
        m_msg.count = items && quantities ? std::min<uint32_t>(count, 128) : 0;
        if (m_msg.count) {
            memcpy(m_msg.items, items, 4 * m_msg.count);
            memcpy(m_msg.quantities, quantities, 4 * m_msg.count);
        }
        m_msg.value = value;
    }
    void OnSendTrans() override {
        LogWrite(LOG_PERF, "%s transId = %u", "Gc::GcTransShopCheckout::OnSendTrans", m_transId);
        // Resets the status, so a second send of this request cannot report the answer to the
        // first.
        m_event = {};
        MsgCheckout msg{AUTH_CLI_CHECKOUT, m_transId, {}, m_msg.value, m_msg.count, {}, m_msg.count, {}};
        // Writes the id low byte first whatever the machine's byte order: 0x0102 becomes 02 01
        // followed by six zeros.
        for (unsigned i = 0; i < 8; ++i)
            msg.accountId[i] = uint8_t(m_accountId >> (8 * i));
        memcpy(msg.items, m_msg.items, 4 * m_msg.count);
        memcpy(msg.quantities, m_msg.quantities, 4 * m_msg.count);
        Send(msg);
    }
    // Records the status word without finishing the request. The error in the posted record comes
    // from m_error, so a refusal is described by the two together.
    void OnRecvReply(const void* msg) override {
        const auto* words = static_cast<const uint32_t*>(msg);
        m_event.status = words[2];
        LogWrite(LOG_PERF, "%s trans %u statusNum %u", "Gc::IGcApiAuth_RecvShopStatus", m_transId, words[2]);
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        LogWrite(LOG_PERF, "%s transId = %u error = %u", "Gc::GcTransShopCheckout::OnPostEvent", m_transId,
                 m_event.error);
        GcApiPost(NET_EVENT_SHOP_CHECKOUT, &m_event, sizeof(m_event));
    }

private:
    struct {
        uint32_t count, value;
        uint32_t items[128], quantities[128];
    } m_msg{};
    // Posted as 4 + 4 + 28 = 36 bytes, with error at offset 0 and status at offset 4; the
    // remaining bytes stay zero.
    struct {
        uint32_t error, status;
        uint8_t zero[28];
    } m_event{};
    uint64_t m_accountId;
};

class ShopPromotionsTrans final : public ShopTrans {
public:
    ShopPromotionsTrans() : ShopTrans(GC_TRANS_SHOP_PROMOTIONS, "Gc::GcTransShopPromotionBits") {}
    void OnSendTrans() override { Send(AuthCliU32{AUTH_CLI_PROMOTIONS, m_transId}); }
    // Keeps the third word, behind id and transaction, and does not finish the request itself.
    // Without a reply the posted bits are 0.
    void OnRecvReply(const void* msg) override { m_event.bits = static_cast<const uint32_t*>(msg)[2]; }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        if (m_error)
            LogWrite(LOG_ERROR, "%s error = %u", "Gc::GcTransShopPromotionBits::OnPostEvent", m_event.error);
        GcApiPost(NET_EVENT_SHOP_PROMOTIONS, &m_event, sizeof(m_event));
    }

private:
    struct {
        uint32_t error, bits;
    } m_event{};
};

// Copied into each checkout when it is created, so a later change does not affect one already
// waiting. It is 0 until NetGameClientSetPlatformAccountId is called.
uint64_t s_platformAccountId = 0;

}  // namespace

void NetGameClientAccountChangeName(const char16_t name[], const char16_t password[]) {
    GcApiAddRequest(new AccountRenameTrans(name, password));
}

void NetGameClientAccountChangePassword(const char16_t oldPassword[], const char16_t newPassword[]) {
    GcApiAddRequest(new PasswordChangeTrans(oldPassword, newPassword));
}

void NetGameClientAccountResendEmail() {
    GcApiAddRequest(new ResendEmailTrans);
}

void NetGameClientAccountResetPassword(const char16_t address[]) {
    GcApiAddRequest(new PasswordResetTrans(address));
}

// Returns 1 when the same data is already stored or a new upload was queued, and 0 when nothing
// was done because one is pending or the data is too large. A 1 does not mean that the server has
// accepted it.
int NetGameClientSetAccountData(const uint8_t* data, unsigned bytes) {
    GcAccount& a = GcAccountGet();
    // The copy counts as stored only if the last upload ended without error. With 0 bytes the
    // comparison is skipped, so data may then be null.
    if (a.authDataError == 0 && a.accountData.size() == bytes && (!bytes || !memcmp(a.accountData.data(), data, bytes)))
        return 1;
    if (a.authDataError == NET_PENDING)
        return 0;
    if (bytes > GC_ACCOUNT_DATA_MAX) {
        LogWrite(LOG_ERROR, "GcApi: account data of %u bytes is larger than %u; not sent", bytes, GC_ACCOUNT_DATA_MAX);
        return 0;
    }
    // The copy is replaced before the server answers. If the upload fails, authDataError is no
    // longer 0 and the same bytes do not match above, so a later call sends them again.
    a.accountData.assign(data, data + bytes);
    GcApiAddRequest(new AccountDataTrans(data, bytes));
    return 1;
}

void NetGameClientCharacterCreate(const char16_t name[], const uint8_t value[16], const uint8_t* summary,
                                  unsigned bytes) {
    // Checked before the object is built, because the constructor already copies bytes into its
    // fixed array.
    ASSERTMSG(bytes <= GC_SUMMARY_BYTES_MAX, "charSummaryBytes <= sizeof(trans->m_event.inCharacterData)");
    GcApiAddRequest(new CharCreateTrans(name, value, summary, bytes));
}

void NetGameClientCharacterDelete(const char16_t name[]) {
    GcApiAddRequest(new CharDeleteTrans(name));
}

void NetGameClientCharacterRename(const char16_t oldName[], const char16_t newName[]) {
    GcApiAddRequest(new CharRenameTrans(oldName, newName, false));
}

void NetGameClientCharacterPaidRename(const char16_t oldName[], const char16_t newName[]) {
    GcApiAddRequest(new CharRenameTrans(oldName, newName, true));
}

void NetGameClientFriendUpdateByName(const char16_t character[], const char16_t name[], uint32_t state) {
    // The null guid makes the request go out by names.
    GcApiAddRequest(new FriendUpdateTrans(character, nullptr, name, state));
}

void NetGameClientFriendUpdateById(const uint8_t guid[16], const char16_t name[], uint32_t state) {
    GcApiAddRequest(new FriendUpdateTrans(nullptr, guid, name, state));
}

void NetGameClientFriendByGuid(const uint8_t guid[16], const char16_t name[]) {
    GcApiAddRequest(new FriendByGuidTrans(guid, name));
}

void NetGameClientTravel(uint32_t kind, uint32_t a, uint32_t b, int32_t territory, const char16_t character[],
                         const uint8_t characterGuid[16], const uint8_t value[16], uint32_t c) {
    // Must come before the new request is added, which carries the same flag and would otherwise
    // be cancelled with the rest.
    NetGameClientCancelMask(GC_TRANS_FLAG_GAME);
    GcAccount& account = GcAccountGet();
    // The character becomes the current one at once, without waiting for the answer, and a failed
    // travel does not restore the previous one.
    StrCopy(account.characterName, character, 20);
    memcpy(account.characterGuid, characterGuid, 16);
    auto* t = new TravelTrans;
    t->m_event.kind = kind;
    t->m_event.a = a;
    t->m_event.b = b;
    // -3 stands for the current territory: if that is 2, the request carries 2. Other negative
    // values pass through unsigned, so -1 is sent as 0xFFFFFFFF and OnPostEvent casts it back to
    // -1.
    t->m_event.territory = uint32_t(territory == -3 ? NetGameClientGetCurrentTerritory() : territory);
    t->m_event.c = c;
    memcpy(t->m_event.characterGuid, characterGuid, 16);
    memcpy(t->m_event.value, value, 16);
    GcApiAddRequest(t);
}

void NetGameClientTravelDefault() {
    NetGameClientCancelMask(GC_TRANS_FLAG_GAME);
    auto* t = new TravelTrans;
    // 11 & 0x1f is not 2, so this goes out as MsgTravelOther, with a, b and c zero. The account's
    // current character is not touched.
    t->m_event.kind = 11;
    t->m_event.territory = uint32_t(NetGameClientGetCurrentTerritory());
    GcApiAddRequest(t);
}

void NetGameClientDistrictCounts(uint32_t a, uint32_t b, uint32_t c) {
    GcApiAddRequest(new DistrictCountsTrans(a, b, c));
}

void NetGameClientShopInit() {
    GcApiAddRequest(new ShopSimpleTrans(GC_TRANS_SHOP_INIT, "Gc::GcTransShopInit", AUTH_CLI_SHOP_INIT,
                                        NET_EVENT_SHOP_INIT, "Gc::GcTransShopInit::OnPostEvent"));
}

void NetGameClientShopCatalog() {
    GcApiAddRequest(new ShopCatalogTrans);
}

void NetGameClientShopCheckout(uint32_t count, const uint32_t items[], const uint32_t quantities[], uint32_t value) {
    GcApiAddRequest(new ShopCheckoutTrans(count, items, quantities, value, s_platformAccountId));
}

void NetGameClientShopEnd() {
    GcApiAddRequest(new ShopSimpleTrans(GC_TRANS_SHOP_END, "Gc::GcTransShopEnd", AUTH_CLI_SHOP_END,
                                        NET_EVENT_SHOP_END, "Gc::GcTransShopEnd::OnPostEvent"));
}

void NetGameClientShopPromotionBits() {
    GcApiAddRequest(new ShopPromotionsTrans);
}

void NetGameClientSetPlatformAccountId(uint64_t accountId) {
    s_platformAccountId = accountId;
}
