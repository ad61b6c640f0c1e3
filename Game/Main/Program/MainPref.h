// What a preference change reaches outside the preference module: the UI's
// change broadcasts and key table once the UI runs, the account record to
// the authentication server as the account's data, the character record to
// the game server, and the account record that every completed login
// brings back; and what the preferences ask of the renderer for their
// graphics defaults.
#pragma once

#include <cstdint>

// Gives the preferences their hooks (before PrefLoad).
void MainPrefInstallHooks();
// The UI started or stopped: broadcasts reach frames only in between.
void MainPrefSetUiRunning(bool running);
// A login completed: the remote preferences go back to their defaults and
// the account's stored record is applied.
void MainPrefOnLogin();
// The graphics adapter as the renderer knows it. With fromDevice: the game
// device's capability flags, video memory and two capability levels (false
// before the device exists). Without: the OpenGL ES back-end's probe, with
// both levels 1 (false when the back-end is not installed).
bool MainPrefAdapterCaps(bool fromDevice, uint32_t* caps, uint64_t* videoBytes, uint32_t* c, uint32_t* d);
