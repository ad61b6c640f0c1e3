// The network client: start and stop of the network side, the login through
// the web portal and the authentication server, the account state the login
// delivers, and the getters the rest of the program reads it by. Results
// reach the UI as posted event-36 records {code, target, bytes, data}; the
// codes are listed below. Everything runs on the game thread.
#pragma once

#include <cstdint>

#include "Base/Os/ExeAddr.h"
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
    NET_EVENT_FRIEND_BY_GUID = 39, // 60 bytes
    NET_EVENT_PRESENCE_ON = 40,    // 56 bytes
    NET_EVENT_PRESENCE_OFF = 41,   // 56 bytes
    NET_EVENT_ACCOUNT_RENAME = 16, // 260 bytes
    NET_EVENT_RESEND_EMAIL = 17,   // u32 error
    NET_EVENT_PASSWORD_RESET = 18, // 132 bytes
    NET_EVENT_PASSWORD_CHANGE = 19, // 132 bytes
    NET_EVENT_ACCOUNT_DATA = 21,   // u32 error
    NET_EVENT_DISTRICTS = 27,      // 64 bytes
    NET_EVENT_TRAVEL = 29,         // NetTravelResult
    NET_EVENT_GAME_CONNECT = 30,   // NetGameConnectResult
    NET_EVENT_GAME_CLOSED = 31,    // u32 the game connection's status
    NET_EVENT_CHAR_DELETE = 33,    // 44 bytes
    NET_EVENT_CHAR_SELECT = 35,    // NetCharSelectResult
    NET_EVENT_CHAR_CREATE = 36,    // 112 bytes
    NET_EVENT_CHAR_RENAME = 37,    // 84 bytes
    NET_EVENT_LOGIN_STATE = 43,    // u32
    NET_EVENT_FRIEND_PUSH = 44,    // 100 bytes
    NET_EVENT_CHAT = 45,           // relayed chat
    NET_EVENT_NOTICE = 46,         // server notice
    NET_EVENT_NOTE = 48,           // 16-byte GUID
    NET_EVENT_NOTE_COUNT = 50,     // u32
    NET_EVENT_PROFILE = 51,        // none: the server profile (file 10) was updated
    NET_EVENT_SHOP_INIT = 55,      // u32 error
    NET_EVENT_SHOP_CATALOG = 56,   // NetShopCatalog
    NET_EVENT_SHOP_CHECKOUT = 59,  // 36 bytes
    NET_EVENT_SHOP_END = 62,       // u32 error
    NET_EVENT_GAME_VALUE = 162,    // none: the game server reported a value
    NET_EVENT_SHOP_PROMOTIONS = 193, // 8 bytes
    NET_EVENT_CHAR_RENAME_PAID = 203, // 84 bytes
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

struct NetCharSelectResult {
    uint32_t error;
    char16_t name[20];
    uint8_t characterGuid[16];
    uint8_t address[24];
    uint32_t value;
};
static_assert(sizeof(NetCharSelectResult) == 88);

struct NetGameConnectResult {
    uint32_t error;
    uint32_t a;
    uint32_t b;
    uint8_t address[24];
    uint32_t v;
    uint32_t w;
    uint32_t x;
};
static_assert(sizeof(NetGameConnectResult) == 48);

struct NetTravelResult {
    uint32_t error;
    uint32_t kind;
    uint32_t a;
    uint32_t b;
    uint32_t territory;
    uint32_t c;
    uint8_t characterGuid[16];
    uint8_t value[16];
    uint8_t address[24];
    uint32_t d;
};
static_assert(sizeof(NetTravelResult) == 84);

constexpr unsigned NET_CATALOG_ITEMS = 128;
struct NetShopCatalog {
    uint32_t error;
    uint32_t currency;
    uint32_t discount;
    uint32_t count;
    uint32_t items[NET_CATALOG_ITEMS];
    float groups[12][NET_CATALOG_ITEMS];  // group g component k in array 4g + k
    char16_t texts[NET_CATALOG_ITEMS][16];  // each item's text in its own place
};
static_assert(sizeof(NetShopCatalog) == 10768);
#pragma pack(pop)

struct GcProtoModule;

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
    // The game modules whose rows make up the game-server protocol besides
    // the connection's own (registered at start, released at shut-down).
    const GcProtoModule* const* gameModules = nullptr;
    unsigned gameModuleCount = 0;
    // What the game connection reports about the machine and how it answers
    // the server's ping.
    bool handheld = false;
    uint32_t gamepads = 0;
    const char16_t* osLabel = nullptr;    // null: "Windows"
    const char16_t* userAgent = nullptr;  // null: "<short name>/<build>.0 (Win32)"
    uint32_t (*frameTime)() = nullptr;
    bool (*pointerOverUi)() = nullptr;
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

// Characters and the game server. The selection's result (code 35) carries
// the game server's address; the game connect (code 30) opens the encrypted
// connection to it (the port is the configured one).
void NetGameClientCharacterSelect(const char16_t name[]);
void NetGameClientGameConnect(uint32_t a, uint32_t b, const uint8_t address[24], uint32_t v, uint32_t w, uint32_t x);
// Leaves the game server gracefully (message 0x8; the socket closes).
void NetGameClientGameLeave();

// Account, character, friend, travel and store requests; each posts its
// result record under its code.
void NetGameClientAccountChangeName(const char16_t name[], const char16_t password[]);
void NetGameClientAccountChangePassword(const char16_t oldPassword[], const char16_t newPassword[]);
void NetGameClientAccountResendEmail();
void NetGameClientAccountResetPassword(const char16_t address[]);
// 1 when the data is kept (and sent unless unchanged); 0 while the account
// data is not known yet, or when it is larger than 2048 bytes.
int NetGameClientSetAccountData(const uint8_t* data, unsigned bytes);
void NetGameClientCharacterCreate(const char16_t name[], const uint8_t value[16], const uint8_t* summary,
                                  unsigned bytes);
void NetGameClientCharacterDelete(const char16_t name[]);
void NetGameClientCharacterRename(const char16_t oldName[], const char16_t newName[]);
void NetGameClientCharacterPaidRename(const char16_t oldName[], const char16_t newName[]);
void NetGameClientFriendUpdateByName(const char16_t character[], const char16_t name[], uint32_t state);
void NetGameClientFriendUpdateById(const uint8_t guid[16], const char16_t name[], uint32_t state);
void NetGameClientFriendByGuid(const uint8_t guid[16], const char16_t name[]);
// territory -3: the current territory.
void NetGameClientTravel(uint32_t kind, uint32_t a, uint32_t b, int32_t territory, const char16_t character[],
                         const uint8_t characterGuid[16], const uint8_t value[16], uint32_t c);
void NetGameClientTravelDefault();
void NetGameClientDistrictCounts(uint32_t a, uint32_t b, uint32_t c);
void NetGameClientShopInit();
void NetGameClientShopCatalog();
// At most 128 items.
void NetGameClientShopCheckout(uint32_t count, const uint32_t items[], const uint32_t quantities[], uint32_t value);
void NetGameClientShopEnd();
void NetGameClientShopPromotionBits();
// The platform's account id that a checkout names.
void NetGameClientSetPlatformAccountId(uint64_t accountId);

// Authentication-server messages without a request; each is sent only
// while the session is up.
void NetGameClientAuthSendText(const char16_t text[]);  // at most 255 characters
void NetGameClientAuthSetByte(uint32_t value);
void NetGameClientSetStatus(uint32_t friendStatus);
// 0..10; ignored above 10 or when unchanged; a new session sends it too.
void NetGameClientSetLanguage(uint32_t language);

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
// The 16-byte identifier of the login (the account's, from the login result).
void NetGameClientGetLoginGuid(uint8_t out[16]);
void NetGameClientGetAccountName(char16_t buffer[], unsigned chars);
void NetGameClientGetCharacterName(char16_t buffer[], unsigned chars);
bool NetGameClientGetAccountData(uint8_t* buffer, unsigned max, unsigned* bytes);
bool NetGameClientGetNote(const uint8_t guid[16], NetNote* out);
int32_t NetGameClientAuthCheck();
// The game server's last reported value and the average of the reported
// values up to the first zero (at most ten; 0 when the last is 0).
void NetGameClientGetValueHistory(uint32_t* current, uint32_t* average);
// The game server's address while connected to it (false: no connection).
bool NetGameClientGetServerAddress(ExeAddr* out);
// A number and a word that one module stores for another (the UI root
// reads them back); they go nowhere else. Null outputs are skipped.
void NetGameClientSetValuePair(float value, uint32_t word);
void NetGameClientGetValuePair(float* value, uint32_t* word);
// Of the portal's last game-accounts record: 1 when one is kept (with its
// list of aliases), and the number of aliases.
void NetGameClientGetPortalValues(uint32_t* hasList, uint32_t* count);
// Stage, percent and three counts of the update step or a map load; kept
// for the callers' sake, nothing is reported.
void NetGameClientReportProgress(uint32_t stage, uint32_t percent, uint32_t a, uint32_t b, uint32_t c);
