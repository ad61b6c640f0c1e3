// The network diagnostic's window: the six tests, each with its state
// ("Testing...", "Complete"), and one button that cancels the run while it
// goes ("&Cancel", then "Canceling" until the tests stop) and, once every
// test has run, offers the results ("&View results"). The tests run on the
// diagnostic's own thread; the window's modal loop shows their progress.
#pragma once

#include <cstdint>

#include "Game/Download/Window/DnDlg.h"
#include "Net/DiagLib/DiagLib.h"

constexpr uint32_t DN_DIAG_WINDOW_WIDTH = 480;
constexpr uint32_t DN_DIAG_WINDOW_HEIGHT = 220;

// Control ids: the button, and a title and a state per test.
enum : uint32_t {
    DN_DIAG_BUTTON = 2,
    DN_DIAG_TITLE_FIRST = 2000,
    DN_DIAG_STATUS_FIRST = 3000,
};

// The button's states.
enum DnDiagState : uint32_t {
    DN_DIAG_RUNNING = 0,
    DN_DIAG_CANCELLING = 1,
    DN_DIAG_FINISHED = 2,
};

// How the window ended.
enum DnDiagEnd : int {
    DN_DIAG_NO_WINDOW = -1,  // no window could open (no display); nothing ran
    DN_DIAG_CANCELLED = 0,   // the run was cancelled (its log is still written)
    DN_DIAG_VIEW = 1,        // every test ran and the player asked for the results
};

// The run the window drives: DiagRun, or a stand-in in tests.
using DnDiagRunFunc = bool (*)(const char logPath[], const DiagConfig& config, DiagRunState* state);

// Shows the window, runs the tests into the log at logPath and waits for the
// player; modal to one of our windows that is open.
DnDiagEnd DnDiagWindowRun(const char logPath[], const DiagConfig& config, DnDiagRunFunc run = DiagRun);
// The window's layout, in state running with no test started.
void DnDiagWindowLayout(CDnDlgWindow* window);
// The window while it is open (tests); null otherwise.
const CDnDlgWindow* DnDiagWindow();
