// The store platform: the player's platform identity (account id, a web
// ticket for the portal's platform login, whether the machine is a handheld
// device) and its on-screen keyboard. No store platform client exists on
// this system, so by default there is no platform and the game runs without
// one; the platform's client library is reached through a backend that a
// port (or a test) installs.
#pragma once

#include "Engine/Text/Text.h"

#include <cstddef>
#include <cstdint>

// What the platform's client library offers. Answers to ticket requests and
// keyboard notices arrive inside runCallbacks, through GcPlatformOnTicket
// and GcPlatformOnKeyboardDismissed.
struct GcPlatformBackend {
    bool (*init)();
    void (*shutdown)();
    uint64_t (*getUserId)();
    const char* (*getPersonaName)();
    uint32_t (*getAppId)();
    bool (*isHandheld)();
    bool (*isBigPicture)();
    uint32_t (*requestTicket)(const char identity[]);  // a request handle, 0 when none
    void (*cancelTicket)(uint32_t handle);
    void (*runCallbacks)();
    bool (*showKeyboard)(float x, float y, float width, float height);
    void (*hideKeyboard)();
};
// Null: no platform (the default here).
void GcPlatformSetBackend(const GcPlatformBackend* backend);

// The client callback: kind 0 is a ticket result (text null when none came),
// kind 25 the on-screen keyboard was dismissed.
enum : uint32_t {
    GC_PLATFORM_TICKET = 0,
    GC_PLATFORM_KEYBOARD_DISMISSED = 25,
};
using GcPlatformCallback = void (*)(void* user, uint32_t kind, const char* text);

struct GcPlatform;
// Starts the platform; null when there is none (logged), which is the path
// on which the game runs without platform identity.
GcPlatform* GcPlatformInit(int32_t* error, GcPlatformCallback callback, void* user);
void GcPlatformShutdown();
bool GcPlatformIsPresent();

void GcPlatformRequestTicket();
void GcPlatformCancelTicket();
const char* GcPlatformGetTicket();  // lowercase hexadecimal, or null
const char* GcPlatformGetProviderName();
const char* GcPlatformGetAccountId();  // decimal; empty without a platform
bool GcPlatformIsMobile();
// The platform's texts of the login screens as coded texts: kind 0 is the
// empty text, kinds 1 to 9 the platform's messages. Another kind is a
// programming error. Pooled, as every encoded text.
TextCodedString GcPlatformGetText(uint32_t kind);
inline uint32_t GcPlatformQueryA() {
    return 0;
}
inline uint32_t GcPlatformQueryB() {
    return 1;
}

// The input layer's calls.
void GcPlatformRunCallbacks();
bool GcPlatformKeyboardAvailable();
uint32_t GcPlatformShowKeyboard(const float rect[4]);
void GcPlatformHideKeyboard();

// Called by the backend inside runCallbacks.
void GcPlatformOnTicket(uint32_t handle, uint32_t result, const void* ticket, size_t bytes);
void GcPlatformOnKeyboardDismissed();

// The user-agent record the game server receives (296 bytes).
struct GcUserAgent {
    uint32_t physicalMb;
    uint32_t processors;
    char16_t osLabel[16];
    char16_t userAgent[128];
};
static_assert(sizeof(GcUserAgent) == 296);
void GcPlatformGetUserAgent(GcUserAgent* out);
