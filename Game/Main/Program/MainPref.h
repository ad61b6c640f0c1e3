// What a preference change reaches outside the preference module: the UI's
// change broadcasts and key table once the UI runs, the account record to
// the authentication server as the account's data, the character record to
// the game server, and the account record that every completed login
// brings back.
#pragma once

// Gives the preferences their hooks (before PrefLoad).
void MainPrefInstallHooks();
// The UI started or stopped: broadcasts reach frames only in between.
void MainPrefSetUiRunning(bool running);
// A login completed: the remote preferences go back to their defaults and
// the account's stored record is applied.
void MainPrefOnLogin();
