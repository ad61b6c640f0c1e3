// The platform login and the remembered login, posted as the network
// client's records.
#include "Game/Net/Platform/GcPlatformLogin.h"

#include <cstring>

#include "Base/Os/Cred.h"
#include "Base/Os/Err.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Platform/GcPlatform.h"

namespace {

#pragma pack(push, 1)
// Packed, so the fields follow each other without gaps: result at 0, the name's 128 bytes at 4,
// the password's 202 at 132, and pad in the last 2.
struct CredentialRecord {
    uint32_t result;
    char16_t name[64];
    char16_t password[101];
    char16_t pad;  // the record is 336 bytes
};
#pragma pack(pop)
static_assert(sizeof(CredentialRecord) == 336);

void PostResult(uint32_t code, uint32_t result) {
    NetGameClientPost(code, &result, sizeof(result));
}

// A null credential means nothing is remembered: the name and password then stay zero and only
// result is set. On success result keeps the 0 of the initialisation.
void OnCredentialRead(const OsCredential* credential, void*) {
    CredentialRecord record{};
    // Registered while still all zero and removed only after the wipe below, so the password never
    // lies in an unregistered record.
    ErrSecretAdd(&record, sizeof(record));
    if (credential) {
        StrCopy(record.name, credential->userName, 64);
        StrCopy(record.password, credential->password, 101);
    } else {
        record.result = NET_ERROR_NO_CREDENTIAL;
    }
    NetGameClientPost(NET_EVENT_CREDENTIAL_READ, &record, sizeof(record));
    OsWipeMemory(&record, sizeof(record));
    ErrSecretRemove(&record);
}

}  // namespace

void NetGameClientPlatformLogin(uint32_t allowCreate, const char16_t loginName[]) {
    const char* ticket = GcPlatformGetTicket();
    if (!ticket) {
        // A login screen offers the platform login only with a ticket; a
        // call without one is answered as a failed login, not a crash.
        LogWrite(LOG_ERROR, "NetGameClientPlatformLogin: no platform ticket");
        NetLoginResult result{};
        result.error = NET_ERROR_NO_TICKET;
        NetGameClientPost(NET_EVENT_LOGIN, &result, sizeof(result));
        return;
    }
    // Any non-zero allowCreate counts as true, and an empty loginName is passed on as null, the
    // same as none given.
    NetGameClientProviderLogin(GcPlatformGetProviderName(), GcPlatformGetAccountId(), ticket, allowCreate != 0,
                               loginName && loginName[0] ? loginName : nullptr);
}

void NetGameClientPlatformLink() {
    // Seven values make 28 bytes, of which only the first is ever set.
    uint32_t record[7] = {};
    record[0] = GcPlatformGetTicket() ? uint32_t(NET_ERROR_PLATFORM_LINK) : uint32_t(NET_ERROR_NO_TICKET);
    NetGameClientPost(NET_EVENT_PLATFORM_LINK, record, sizeof(record));
}

void NetGameClientCredentialRead() {
    OsCredRead(OnCredentialRead, nullptr);
}

// A null name or password is handed to the store as an empty string.
void NetGameClientCredentialWrite(const char16_t name[], const char16_t password[]) {
    OsCredWrite(name ? name : u"", password ? password : u"",
                [](unsigned success, void*) {
                    PostResult(NET_EVENT_CREDENTIAL_WRITE, success ? 0u : uint32_t(NET_ERROR_CREDENTIAL_WRITE));
                },
                nullptr);
}

void NetGameClientCredentialDelete() {
    OsCredDelete(
        [](unsigned success, void*) {
            PostResult(NET_EVENT_CREDENTIAL_DELETE, success ? 0u : uint32_t(NET_ERROR_CREDENTIAL_DELETE));
        },
        nullptr);
}

void GcPlatformLoginCallback(void*, uint32_t kind, const char* text) {
    // The text is only tested for null. The ticket itself is not in the record; the login fetches
    // it with GcPlatformGetTicket.
    if (kind == GC_PLATFORM_TICKET)
        PostResult(NET_EVENT_PLATFORM_TICKET, text ? 0u : uint32_t(NET_ERROR_NO_TICKET));
}
