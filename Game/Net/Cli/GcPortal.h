// The web-portal client: the HTTPS exchanges that log a portal account in
// (password, or a platform token), answer a second step with a one-time
// code, list the account's game accounts and obtain the one-time game token
// the authentication server takes. Operations start on any thread; every
// result comes back through the notification function, on the HTTP thread
// (or at once on the caller's thread for an immediate error).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum : uint32_t {
    PORTAL_NOTIFY_LOGIN = 0,
    PORTAL_NOTIFY_AUTH_SECONDARY = 1,
    PORTAL_NOTIFY_GAME_TOKEN = 2,
    PORTAL_NOTIFY_GAME_ACCOUNTS = 4,
    PORTAL_NOTIFIES = 17,
};

// Error codes of the error record.
enum : int16_t {
    PORTAL_ERROR_NONE = 0,
    PORTAL_ERROR_CANCELLED = 1,
    PORTAL_ERROR_SERVER = 48,
    PORTAL_ERROR_NOT_FOUND = 52,
    PORTAL_ERROR_EXCHANGE = 58,
    PORTAL_ERROR_UNEXPECTED = 243,
};

#pragma pack(push, 1)
struct PortalError {
    int16_t code;
    uint16_t server;
    uint16_t module;
    int16_t line;
};
#pragma pack(pop)
static_assert(sizeof(PortalError) == 8);

constexpr unsigned PORTAL_ALIAS_CHARS = 64;
constexpr unsigned PORTAL_MAX_ALIASES = 64;

// What a notification carries: the error record, and per code the second-
// step type (1), the token (2) or the aliases (4, copies valid during the
// call).
struct PortalResult {
    PortalError error;
    uint32_t authType = 0;
    uint8_t token[16] = {};
    unsigned aliasCount = 0;
    const char16_t (*aliases)[PORTAL_ALIAS_CHARS] = nullptr;
};

// One game account's alias as the portal's reply gives it: cut to
// PORTAL_ALIAS_CHARS - 1 units and terminated.
using PortalAlias = std::array<char16_t, PORTAL_ALIAS_CHARS>;
// The aliases of a game-accounts reply body, in order, at most
// PORTAL_MAX_ALIASES (the rows' "Alias" fields, names in any case); false
// when the body is no record at all.
bool PortalReadAccountsReply(std::string_view body, std::vector<PortalAlias>* aliases);

using PortalNotifyFunc = void (*)(uint32_t code, const PortalResult& result, void* user);

struct PortalConfig {
    const char* host = nullptr;    // "host[:port]"
    bool gate = false;             // plain HTTP on port 6601 under "/Vuzuroz/WebGate", loopback only
    const char* caFile = nullptr;  // CA bundle for the certificate check; null: the system's
};

// False when the host is unusable (empty, or a gate host that is not
// loopback) or the HTTPS layer cannot start.
bool PortalInit(const PortalConfig& config);
void PortalShutdown();
bool PortalIsReady();
void PortalSetNotify(PortalNotifyFunc func, void* user);
void PortalBeginLogin(const char16_t loginName[], const char16_t password[]);
void PortalBeginProviderLogin(const char provider[], const char loginName[], const char token[], bool allowCreate,
                              const char16_t loginNameW[]);
void PortalSendOtp(const char16_t code[], bool allowlistIp);
void PortalRequestGameAccounts(const char16_t gameCode[]);
void PortalRequestToken(const char16_t gameCode[], const char16_t alias[]);
void PortalCancel();
void PortalGetUserId(uint8_t out[16]);
// The last game-accounts record the portal answered: its error record and a
// copy of its aliases. False (error cleared, no aliases) when none is kept:
// none arrived yet, or PortalClearAccounts forgot it.
bool PortalGetAccounts(PortalError* error, std::vector<std::u16string>* aliases);
void PortalClearAccounts();
// Waits until no exchange is in flight (shut-down and tests).
void PortalWaitIdle();
