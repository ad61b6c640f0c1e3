// What the preference storage shares with the accessors: quiet stores that
// neither mark dirty nor (unless asked) broadcast, used by the defaults and
// by the readers of the stored forms.
#pragma once

#include "Game/Pref/Pref.h"

#include <cstdint>

void PrefStoreFlag(uint32_t pref, uint32_t value, bool broadcast);
void PrefStoreEnumIndex(uint32_t pref, uint32_t index);
void PrefStoreString(uint32_t pref, const char16_t text[], unsigned chars);
// A value as the server or the profile holds it: mapped back, then clamped.
void PrefStoreRecordValue(uint32_t pref, uint32_t recordValue);
uint32_t PrefGetRecordValue(uint32_t pref);
void PrefStoreWindow(uint32_t pref, const PrefWindowState& state, bool broadcast);
void PrefStoreKeys(const uint32_t keys[KEYS]);
void PrefDefaultWindowState(uint32_t pref, PrefWindowState* state);
// Hands the key table to the frame system, and a record to its server.
void PrefAnnounceKeys();
void PrefSendRecord(uint32_t location, uint32_t bytes, const void* data);

// Storage (the local profile and the server records).
void PrefLoadLocal();
void PrefSaveLocal();
void PrefWriteRecord(uint32_t location);

// The clock of the flush bookkeeping; tests replace it.
void PrefSetClockForTest(uint32_t (*now)());
int32_t PrefGetArmedDelayForTest(uint32_t location);
// Forgets everything (tests).
void PrefResetForTest();
