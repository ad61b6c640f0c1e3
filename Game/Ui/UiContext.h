// The UI context: the key of the account that is logged in and the minute
// stamps of the root frame's play-time reminder. A new account resets the
// per-account UI state (district counts and the game view's context). One
// context, made at UI start and gone at shut-down. Game thread only.
#pragma once

#include <cstdint>

struct UiContext {
    uint32_t key[4];
    uint32_t stampMinute;         // program minutes when the account changed
    uint32_t lastReminderMinute;  // program minutes of the last play-time reminder
};

// The game view's per-account context, made, reset and dropped with the UI
// context; until the game view installs these (any may be null) it has none.
struct UiContextGameViewHooks {
    void (*create)();
    void (*reset)();
    void (*destroy)();
};
void UiContextSetGameViewHooks(const UiContextGameViewHooks* hooks);

void UiContextCreate();
void UiContextDestroy();
// A key unlike the present one resets the account's UI state and restarts
// both minute stamps; the same key changes nothing.
void UiContextSetKey(const uint32_t key[4]);
UiContext* UiContextGet();
