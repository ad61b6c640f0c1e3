// The network diagnostic that the option "diag" runs instead of the game.
#pragma once

// Runs the diagnostic against this deployment's servers and writes its log
// into the user data folder: in its window, or without a display with its
// progress on standard output. When the player asks for the results, the
// desktop's viewer opens the log.
void MainDiagRun(const char16_t userDataFolder[]);
