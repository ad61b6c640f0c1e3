// The character client's connections to the modules around it that exist
// today: the character's preference record the game server hands back
// (0xb4) and its sealed-deck settings (0xde) go to the preferences, the
// character requests ask the character
// object module whether a controlled character is present, and the data
// files the server asks for go to the download front end. The hooks whose
// module does not exist yet (agent view, party, mission, sound) stay null,
// so the character client answers "none" for them.
#pragma once

#include <cstdint>

// Installs the hooks; once, before the network client starts.
void MainCharInstallHooks();

// The record as the character client hands it over: an empty or null one
// is logged and dropped; any other goes to the preferences, which log and
// ignore a record they cannot read.
void MainCharReceivePrefRecord(const uint8_t bytes[], uint32_t count);
