// The stored forms of the preferences: the local profile (file id 3 of the
// data archive, section "Prefs") and the byte records of the account
// (version 8) and character (version 5) locations that travel to and from
// the servers, with the upgrade chains for records older clients wrote.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t PREF_LOCAL_FILE_ID = 3;
constexpr uint16_t PREF_ACCOUNT_RECORD_VERSION = 8;
constexpr uint16_t PREF_CHARACTER_RECORD_VERSION = 5;

// Builds the record of location 0 (account) or 1 (character).
void PrefBuildRecord(uint32_t location, std::vector<uint8_t>* record);
// Upgrades a record to its location's current version: false (with a log
// line) when it cannot be.
bool PrefUpgradeRecord(uint32_t location, const uint8_t* data, uint32_t bytes, std::vector<uint8_t>* out);
// Upgrades and applies a record; a damaged one is applied up to the damage
// and logged. Null data is ignored.
void PrefReadRecord(uint32_t location, uint32_t bytes, const void* data);
void PrefReceiveAccountRecord(uint32_t bytes, const void* data);
void PrefReceiveCharacterRecord(uint32_t bytes, const void* data);
