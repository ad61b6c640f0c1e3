// The store platform object and its ticket and keyboard state.
#include "Game/Net/Platform/GcPlatform.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

struct GcPlatform {
    // Nonzero only while a request awaits its answer; GcPlatformOnTicket accepts no other handle.
    uint32_t ticketHandle = 0;
    std::string ticket;
    // Kept apart from the text because a ticket of zero bytes would still count as received.
    bool hasTicket = false;
    GcPlatformCallback callback = nullptr;
    void* user = nullptr;
    bool keyboardShown = false;
    bool bigPicture = false;
};

namespace {

// Only the pointer is kept, so the backend must outlive its use here.
const GcPlatformBackend* s_backend;
GcPlatform* s_platform;
// Lives outside GcPlatform so that it can be read without a platform; it is then an empty string.
char s_accountId[64];

// For calls that need a successful GcPlatformInit. Functions that may run without a platform test
// s_platform themselves.
GcPlatform* Platform() {
    ASSERTMSG(s_platform, "s_steamManager");
    return s_platform;
}

void Notify(uint32_t kind, const char* text) {
    if (s_platform && s_platform->callback)
        s_platform->callback(s_platform->user, kind, text);
}

// The type is in bits 20 to 23 of the upper half of the id. For 0x01100001 the shift gives 0x11
// and the mask leaves 1, so the letter is 'U'.
char AccountTypeLetter(uint32_t high) {
    switch (high >> 20 & 0xF) {
        case 1:
            return 'U';
        case 3:
            return 'G';
        case 4:
            return 'A';
        case 7:
            return 'g';
        case 10:
            return 'a';
        default:
            return '?';
    }
}

// Cancels a request that is still unanswered and forgets any ticket received. With the handle at
// 0, a late answer no longer matches and is ignored.
void DropTicket(GcPlatform* platform) {
    if (platform->ticketHandle && s_backend)
        s_backend->cancelTicket(platform->ticketHandle);
    platform->ticketHandle = 0;
    platform->ticket.clear();
    platform->hasTicket = false;
}

}  // namespace

void GcPlatformSetBackend(const GcPlatformBackend* backend) {
    s_backend = backend;
}

// Null means that the game runs without a store platform; *error is 0 in that case too. Once a
// platform exists, further calls return it and ignore their callback and user arguments.
GcPlatform* GcPlatformInit(int32_t* error, GcPlatformCallback callback, void* user) {
    if (error)
        *error = 0;
    if (s_platform)
        return s_platform;
    if (!s_backend) {
        LogWrite(LOG_DEBUG, "No store platform on this system; the game runs without one");
        return nullptr;
    }
    if (!s_backend->init()) {
        LogWrite(LOG_DEBUG, "Failed to initialize the store platform - HM probably not launched from it");
        return nullptr;
    }
    uint64_t id = s_backend->getUserId();
    uint32_t low = uint32_t(id);
    uint32_t high = uint32_t(id >> 32);
    snprintf(s_accountId, sizeof(s_accountId), "%" PRIu64, id);
    char form[64];
    // With an upper half of 0x01100001 and a lower half of 5 this gives "[U:1:5]".
    snprintf(form, sizeof(form), "[%c:%u:%u]", AccountTypeLetter(high), high >> 24, low);
    LogWrite(LOG_PERF, "Steam Account Id %s (%" PRIu64 ")", form, id);
    LogWrite(LOG_PERF, "User %s; Steam App Id %u", s_backend->getPersonaName(), s_backend->getAppId());

    // Created only after the backend has started, so a non-null s_platform tells the other
    // functions that they may call it.
    s_platform = new GcPlatform;
    s_platform->callback = callback;
    s_platform->user = user;
    // Read once; GcPlatformKeyboardAvailable keeps answering with this value until the next
    // initialisation.
    s_platform->bigPicture = s_backend->isBigPicture();
    return s_platform;
}

void GcPlatformShutdown() {
    if (!s_platform)
        return;
    // The ticket is cancelled while the platform and the backend still exist; the backend itself
    // is shut down last.
    DropTicket(s_platform);
    delete s_platform;
    s_platform = nullptr;
    s_accountId[0] = 0;
    if (s_backend)
        s_backend->shutdown();
}

bool GcPlatformIsPresent() {
    return s_platform;
}

// Drops the previous ticket first, so at most one request is open. The result comes through the
// callback, with null text for a failure. If the backend gives no handle, the callback runs before
// this function returns.
void GcPlatformRequestTicket() {
    GcPlatform* platform = Platform();
    DropTicket(platform);
    platform->ticketHandle = s_backend->requestTicket("auth");
    if (!platform->ticketHandle)
        Notify(GC_PLATFORM_TICKET, nullptr);
}

void GcPlatformCancelTicket() {
    DropTicket(Platform());
}

// Null until an answer has arrived. The pointer is good only until the next request, cancel or
// shutdown, each of which clears the string.
const char* GcPlatformGetTicket() {
    GcPlatform* platform = Platform();
    return platform->hasTicket ? platform->ticket.c_str() : nullptr;
}

const char* GcPlatformGetProviderName() {
    return "Steam";
}

const char* GcPlatformGetAccountId() {
    return s_accountId;
}

bool GcPlatformIsMobile() {
    return s_platform && s_backend->isHandheld();
}

// Does nothing without a platform, so callers need not check first.
void GcPlatformRunCallbacks() {
    if (s_platform)
        s_backend->runCallbacks();
}

bool GcPlatformKeyboardAvailable() {
    return s_platform && s_platform->bigPicture;
}

// Returns 1 when the keyboard is showing. If it was already shown, the backend is not asked again
// and the new rectangle has no effect.
uint32_t GcPlatformShowKeyboard(const float rect[4]) {
    GcPlatform* platform = Platform();
    if (platform->keyboardShown)
        return 1;
    // rect holds two corners, while the backend takes a corner and a size: {10, 20, 110, 60}
    // becomes 10, 20, 100, 40.
    platform->keyboardShown = s_backend->showKeyboard(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
    return platform->keyboardShown ? 1 : 0;
}

void GcPlatformHideKeyboard() {
    GcPlatform* platform = Platform();
    if (platform->keyboardShown)
        s_backend->hideKeyboard();
    platform->keyboardShown = false;
}

void GcPlatformOnTicket(uint32_t handle, uint32_t result, const void* ticket, size_t bytes) {
    if (!s_platform || !handle || handle != s_platform->ticketHandle)
        return;  // an answer to an older request
    // Cleared before the callback runs: if the callback requests a new ticket, clearing afterwards
    // would wipe out the new handle. A repeated answer is ignored as well.
    s_platform->ticketHandle = 0;
    if (result != 1) {
        Notify(GC_PLATFORM_TICKET, nullptr);
        return;
    }
    static const char kDigits[] = "0123456789abcdef";
    const auto* p = static_cast<const uint8_t*>(ticket);
    s_platform->ticket.clear();
    // Each byte becomes two digits, the high half first, so 0x1F is appended as "1f".
    for (size_t i = 0; i < bytes; ++i) {
        s_platform->ticket += kDigits[p[i] >> 4];
        s_platform->ticket += kDigits[p[i] & 0xF];
    }
    s_platform->hasTicket = true;
    // The callback gets a pointer into the stored ticket, so it must copy the text before it
    // requests or cancels a ticket.
    Notify(GC_PLATFORM_TICKET, s_platform->ticket.c_str());
}

void GcPlatformOnKeyboardDismissed() {
    if (!s_platform)
        return;
    // Reset before the callback, which can therefore show the keyboard again at once.
    s_platform->keyboardShown = false;
    Notify(GC_PLATFORM_KEYBOARD_DISMISSED, nullptr);
}

void GcPlatformGetUserAgent(GcUserAgent* out) {
    memset(out, 0, sizeof(*out));
    OsSystemInfo info;
    OsGetSystemInfo(&info);
    out->physicalMb = info.physicalMb;
    out->processors = info.processorCount;
    // The servers know these labels; the game servers tell handhelds apart by them.
    StrCopy(out->osLabel, GcPlatformIsMobile() ? u"Steam Deck" : u"Windows", 16);
    // A short name "Ab" and build 12 give "Ab/12.0 (Win32)".
    StrPrintf(out->userAgent, 128, u"%s/%u.0 (Win32)", ProgramGetShortName(), ProgramGetBuild());
}

TextCodedString GcPlatformGetText(uint32_t kind) {
    // The messages' text ids, kinds 1 to 9 in order.
    static const uint32_t kTextIds[9] = {79626, 79624, 79627, 79628, 79629, 79630, 79631, 79632, 79625};
    if (kind == 0)
        return u"";
    // Keeps the index below within the table: kind 1 reads entry 0, which is 79626, and kind 9
    // reads entry 8, which is 79625.
    ASSERTMSG(kind <= 9, "No valid case for switch variable 'string'");
    return TextEncodeId(kTextIds[kind - 1]);
}
