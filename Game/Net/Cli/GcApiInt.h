// Inside the network client: the request objects of the serial request
// engine and the account state, shared by the engine (GcApi), the
// authentication protocol's receive handlers (GcAuthCmd) and the requests.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Os/ExeAddr.h"
#include "Game/Net/Cli/GcApi.h"

struct EventContext;

enum : uint32_t {
    GC_TRANS_FLAG_ANY = 0x80000000,
    GC_TRANS_FLAG_GAME = 0x40000000,
    GC_TRANS_FLAG_GAME_CONNECT = 0x20000000,
    GC_TRANS_FLAG_NOTIFY = 0x10000000,
};

// Type codes of the requests.
enum : uint32_t {
    GC_TRANS_LOGIN = 1,
    GC_TRANS_ACCOUNT_RENAME = 2,
    GC_TRANS_RESEND_EMAIL = 3,
    GC_TRANS_PASSWORD_RESET = 4,
    GC_TRANS_PASSWORD_CHANGE = 5,
    GC_TRANS_ACCOUNT_DATA = 7,
    GC_TRANS_CHAR_DELETE = 12,
    GC_TRANS_DISTRICT_COUNTS = 14,
    GC_TRANS_TRAVEL = 15,
    GC_TRANS_GAME_CONNECT = 16,
    GC_TRANS_CHAR_SELECT = 17,
    GC_TRANS_CHAR_CREATE = 18,
    GC_TRANS_CHAR_RENAME = 19,
    GC_TRANS_FRIEND_UPDATE = 22,
    GC_TRANS_FRIEND_BY_GUID = 24,
    GC_TRANS_SHOP_INIT = 28,
    GC_TRANS_SHOP_CATALOG = 29,
    GC_TRANS_SHOP_CHECKOUT = 30,
    GC_TRANS_SHOP_END = 33,
    GC_TRANS_SHOP_PROMOTIONS = 34,
};

enum : uint32_t {
    GC_STATE_NEW = 0,
    GC_STATE_DONE = 1,
    GC_STATE_READY = 2,
    GC_STATE_SENT = 3,
};

class GcTrans {
public:
    GcTrans(uint32_t typeCode, uint32_t protocol);
    virtual ~GcTrans() = default;
    virtual int OnConnect() = 0;
    virtual void OnSendTrans() = 0;
    virtual void OnPostEvent() = 0;
    virtual void OnRecvText(const char16_t /*text*/[]) {}
    virtual void OnRecvAddress(const ExeAddr& /*address*/, uint32_t /*value*/) {}
    // The account message (0x11) of a request other than the login.
    virtual void OnRecvAccount(const uint8_t /*characterGuid*/[16]) {}
    // A reply that only this request's class understands (travel, district
    // counts, store): the decoded message struct.
    virtual void OnRecvReply(const void* /*msg*/) {}

    uint32_t TypeCode() const { return m_type & 0xFFFF; }
    void Finish(int32_t error) {
        m_error = error;
        m_state = GC_STATE_DONE;
    }

    uint32_t m_type;
    uint32_t m_protocol;
    uint32_t m_state = GC_STATE_NEW;
    int32_t m_error = 0;
    uint32_t m_sessionAtSend = 0;
    uint32_t m_transId;
};

// The login request (type 1).
class GcLoginTrans final : public GcTrans {
public:
    GcLoginTrans();
    int OnConnect() override;
    void OnSendTrans() override;
    void OnPostEvent() override;
    void OnRecvAddress(const ExeAddr& address, uint32_t value) override;

    uint8_t m_userId[16] = {};
    uint8_t m_token[16] = {};
    char16_t m_character[20] = {};
    char16_t m_provider[32] = {};
    bool m_noCharacter = false;
    alignas(8) NetLoginResult m_event{};
    std::vector<uint16_t> m_features;  // {id, count} pairs as received
};

struct GcFeature {
    uint16_t id;
    uint16_t count;
};

struct GcAccount {
    char16_t provider[32] = {};
    char16_t loginAccount[64] = {};
    char16_t loginCharacter[20] = {};
    bool noCharacter = false;
    char16_t alias[64] = {};
    char16_t accountName[64] = {};
    char16_t characterName[20] = {};
    uint8_t characterGuid[16] = {};
    uint8_t accountGuid[16] = {};
    uint32_t loginKind = 0;
    uint32_t accountType = 0;
    uint64_t rights1 = 0, rights2 = 0;
    uint64_t effRights1 = 0, effRights2 = 0;
    std::vector<GcFeature> features;
    int32_t accountTerritory = 0;
    int32_t currentTerritory = 0;
    uint32_t nameKind = 0;
    uint32_t serverValue = 0xFFFFFFFF;
    int32_t serverValueState = -1;
    int32_t profileState = -1;
    uint32_t loginValue = 0;
    uint32_t renameCounter = 0;
    std::vector<NetCharacterSummary> characters;
    std::vector<NetNote> notes;
    std::vector<uint8_t> accountData;
    int32_t authDataError = NET_PENDING;
};

GcAccount& GcAccountGet();
EventContext* GcApiContext();
// Posts a record to the live context.
void GcApiPost(uint32_t code, const void* data, uint32_t bytes);
// The waiting request with that transaction id, or null.
GcTrans* GcTransFind(uint32_t transId);
// Effective rights: the rules service's adjustment for the account type.
void GcApiAdjustRights(uint64_t rights1, uint64_t rights2, uint32_t accountType, uint64_t* eff1, uint64_t* eff2);
// Replaces the features by {id, count} pairs, sorted by id.
void GcApiSetFeatures(const uint8_t* bytes, uint32_t count);
// Adds or updates a character summary by name.
void GcApiAddSummary(const char16_t name[], const uint8_t guid[16], uint32_t value, const uint8_t* summary,
                     uint32_t bytes);
void GcApiPostLoginState();
// Marks the summary of that name hidden (adding it when missing).
void GcApiHideSummary(const char16_t name[], uint32_t hidden);
// Renames the summary of the old name (adding it when missing).
void GcApiRenameSummary(const char16_t oldName[], const char16_t newName[]);
// Appends a request and steps the list.
void GcApiAddRequest(GcTrans* trans);
