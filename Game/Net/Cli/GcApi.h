// The network client: start and stop of the network side, the login through
// the web portal and the authentication server, the account state the login
// delivers, and the getters the rest of the program reads it by. Results
// reach the UI as posted event-36 records {code, target, bytes, data}; the
// codes are listed below. Everything runs on the game thread.
#pragma once

#include <cstdint>

#include "Base/Rtl/Exe/File.h"

constexpr int32_t NET_PENDING = -1;
constexpr unsigned NET_CHARACTER_SUMMARY_MAX = 64;
constexpr unsigned NET_LOGIN_RESULT_BYTES = 352;
constexpr unsigned NET_SUMMARY_BYTES = 132;
constexpr unsigned NET_NOTE_BYTES = 624;

// Posted record codes.
enum : uint32_t {
    NET_EVENT_SERVER_VALUE = 10,   // u32
    NET_EVENT_LOGIN = 14,          // the 352-byte login result
    NET_EVENT_NAME_KIND = 15,      // u32
    NET_EVENT_RIGHTS = 26,         // none
    NET_EVENT_FRIEND = 38,         // 104 bytes
    NET_EVENT_PRESENCE_ON = 40,    // 56 bytes
    NET_EVENT_PRESENCE_OFF = 41,   // 56 bytes
    NET_EVENT_LOGIN_STATE = 43,    // u32
    NET_EVENT_FRIEND_PUSH = 44,    // 100 bytes
    NET_EVENT_CHAT = 45,           // relayed chat
    NET_EVENT_NOTICE = 46,         // server notice
    NET_EVENT_NOTE = 48,           // 16-byte GUID
    NET_EVENT_NOTE_COUNT = 50,     // u32
    NET_EVENT_PROFILE = 51,        // none: the server profile (file 10) was updated
    NET_EVENT_PORTAL_SECOND = 205, // u32 second-step type
    NET_EVENT_PLATFORM_LINK = 209,      // 28 bytes: u32 result, six zero u32
    NET_EVENT_CREDENTIAL_READ = 210,    // 336 bytes: u32 result, UTF-16[64] name, UTF-16[101] password
    NET_EVENT_CREDENTIAL_WRITE = 211,   // u32 result
    NET_EVENT_CREDENTIAL_DELETE = 212,  // u32 result
    NET_EVENT_PLATFORM_TICKET = 213,    // u32: 0 a ticket came, 250 none
};

// Errors of the login result that the client produces itself.
enum : uint32_t {
    NET_ERROR_CANCELLED = 1,
    NET_ERROR_SESSION_CHANGED = 7,
    NET_ERROR_PORTAL_42 = 242,
    NET_ERROR_PORTAL_NOTIFY = 243,
    NET_ERROR_NO_GAME_ACCOUNT = 244,
    NET_ERROR_TOO_MANY_ACCOUNTS = 245,
    NET_ERROR_NO_PORTAL = 248,
    NET_ERROR_NO_GAME_ACCOUNT_ERR = 249,
    NET_ERROR_NO_TICKET = 250,          // the platform gave no ticket
    NET_ERROR_PLATFORM_LINK = 253,
    NET_ERROR_NO_CREDENTIAL = 254,      // no remembered login
    NET_ERROR_CREDENTIAL_WRITE = 255,
    NET_ERROR_CREDENTIAL_DELETE = 256,
};

#pragma pack(push, 1)
struct NetLoginResult {
    uint32_t error;
    char16_t provider[32];
    char16_t accountName[64];
    char16_t characterName[20];
    uint8_t address[24];
    uint32_t territory;
    uint16_t details[4];
    uint32_t nameKind;
    uint32_t loginValue;
    uint32_t accountType;
    uint8_t accountGuid[16];
    uint8_t characterGuid[16];
    uint32_t reserved;
    uint64_t rights1;
    uint64_t rights2;
    uint32_t byteValue;
    uint32_t renameCounter;
    uint32_t finalFirst;
    uint32_t finalSecond;
};
static_assert(sizeof(NetLoginResult) == NET_LOGIN_RESULT_BYTES);

struct NetCharacterSummary {
    uint32_t hidden;
    uint32_t summaryBytes;
    uint8_t guid[16];
    char16_t name[20];
    uint8_t summary[NET_CHARACTER_SUMMARY_MAX];
    uint32_t value;
};
static_assert(sizeof(NetCharacterSummary) == NET_SUMMARY_BYTES);

struct NetNote {
    uint8_t guid[16];
    uint32_t value;
    char16_t first[20];
    char16_t second[20];
    uint8_t unused[4];
    uint64_t time;
    char16_t text[256];
};
static_assert(sizeof(NetNote) == NET_NOTE_BYTES);
#pragma pack(pop)

// What the game start hands the network client (read from the command line
// and the settings by the caller).
struct GcNetConfig {
    uint32_t port = 0;                    // server port; 0: 6112
    const char16_t* authServer = nullptr; // "a.b.c.d[:port]" or null: looked up
    const char* portalHost = nullptr;     // "host[:port]" of the web portal (HTTPS)
    bool portalGate = false;              // the "portal" option: plain HTTP gate (loopback only)
    const char* portalCaFile = nullptr;   // a CA bundle the portal is checked against; null: the system's
    bool fqdn = false;                    // the "fqdn" option
    bool noFqdn = false;                  // the "nofqdn" option
    HArchive archive = nullptr;           // where the network client's files are kept
    uint32_t language = 0;                // 0: not set
};

bool GcNetInit(const GcNetConfig& config);
void GcNetShutdown();
void GcNetFlush(uint32_t intervalMs);

// Login and session.
void NetGameClientPortalLogin(const char16_t accountName[], const char16_t password[],
                              const char16_t characterName[]);
void NetGameClientPortalLoginSecondary(const char16_t code[], bool allowIp);
void NetGameClientSelectPortalAccount(const char16_t alias[]);
void NetGameClientDisconnect();
void NetGameClientCancel(uint32_t typeCode);
void NetGameClientCancelMask(uint32_t mask);
void NetGameClientProcess();
bool NetGameClientIsLoggedIn();
// The portal login with a platform's credentials (the platform login's
// network half): the provider becomes the login's provider, the token (a
// platform ticket) goes to the portal with "NoSync", and "NoCreate" unless
// allowCreate. loginNameW, when given, is the login name instead of loginName.
void NetGameClientProviderLogin(const char provider[], const char loginName[], const char token[], bool allowCreate,
                                const char16_t loginNameW[]);
// Posts a record to the live context as the network client's results are.
void NetGameClientPost(uint32_t code, const void* data, uint32_t bytes);
// The login request as the portal's token step starts it: the portal's user
// id and the game token go to the authentication server (0x38).
void NetGameClientTokenLogin(const uint8_t userId[16], const uint8_t token[16]);

// Getters.
void NetGameClientGetCharacterSummary(const char16_t name[], NetCharacterSummary* out);
bool NetGameClientGetCharacterSummaryByIndex(uint32_t index, NetCharacterSummary* out);
uint32_t NetGameClientGetCharacterCount();
uint32_t NetGameClientGetAccountType();
uint64_t NetGameClientGetAccountRights(bool effective);
uint64_t NetGameClientGetAccountRightsEx(bool effective);
uint32_t NetGameClientGetAccountFeatureCount(uint16_t featureId);
int32_t NetGameClientGetAccountTerritory();
int32_t NetGameClientGetCurrentTerritory();
void NetGameClientSetCurrentTerritory(int32_t territory);
uint32_t NetGameClientGetLoginKind();
uint32_t NetGameClientGetRenameCounter();
void NetGameClientIncrementCounter();
int32_t NetGameClientGetServerValue(int32_t* value);
int32_t NetGameClientGetProfileState();
void NetGameClientGetMachineId(uint8_t out[16]);
void NetGameClientGetAccountName(char16_t buffer[], unsigned chars);
void NetGameClientGetCharacterName(char16_t buffer[], unsigned chars);
bool NetGameClientGetAccountData(uint8_t* buffer, unsigned max, unsigned* bytes);
bool NetGameClientGetNote(const uint8_t guid[16], NetNote* out);
int32_t NetGameClientAuthCheck();
