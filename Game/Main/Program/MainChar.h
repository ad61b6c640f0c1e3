// The character client's connections to the modules around it that exist
// today: the character's preference record the game server hands back
// (0xb4) and its sealed-deck settings (0xde) go to the preferences, the
// character requests ask the character
// object module whether a controlled character is present, and the data
// files the server asks for go to the download front end, and the party's
// agents and member agents go to the party client. The hooks whose module
// is not connected yet (agent view, mission, sound) stay null, so the
// character client answers "none" for them.
#pragma once

#include <cstdint>

// Installs the hooks; once, before the network client starts.
void MainCharInstallHooks();
// The party and guild clients' connections to the mission client and the
// chat (MainCharInstallHooks calls it).
void MainSocialInstallHooks();
// The mission client's reset sequence and what it reads of the guild, party
// and item clients (MainCharInstallHooks calls it).
void MainMissionInstallHooks();

// The record as the character client hands it over: an empty or null one
// is logged and dropped; any other goes to the preferences, which log and
// ignore a record they cannot read.
void MainCharReceivePrefRecord(const uint8_t bytes[], uint32_t count);
