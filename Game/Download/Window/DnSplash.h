// The update step in a splash window: the large splash (1280 × 800 design
// size, or 640 × 400 on a small screen) shows the download's progress while
// the offered program file is checked and the start-up files arrive, and a
// failure panel with an OK button when the file servers cannot be reached or
// the new program is refused. The window is one of the download window
// toolkit's; without a display the step runs with the window drawn in
// memory only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Download/Window/DnDlg.h"

// The display's scale (dots per inch / 96; 1 when not known, at most 4):
// every toolkit window is laid out at its design size and drawn at that
// size times the scale, and pointer input comes back in design units.
float DnDisplayScale();
uint32_t DnScaled(uint32_t designSize);

// The large splash's status and detail texts for a progress report.
struct DnSplashTexts {
    std::u16string status;
    std::u16string detail;
};
DnSplashTexts DnSplashProgressTexts(uint32_t kind, uint32_t bytes, uint32_t bytesPerSecond,
                                    int32_t filesLeft);

// Control ids of the large splash.
enum : uint32_t {
    DN_SPLASH_BAR = 2,
    DN_SPLASH_STATUS = 3,
    DN_SPLASH_DETAIL = 4,
    DN_SPLASH_OK = 6,
};
// Lays the large splash out in window (design 1280 × 800); halved: the
// small-screen size with the smaller text.
void DnSplashLayout(CDnDlgWindow* window, bool halved);
void DnSplashAddFailure(CDnDlgWindow* window, bool halved, const std::u16string& text);

// The folder browser that "Change..." opens in an installation: true with
// the chosen folder; false keeps the folder. Null: the toolkit's own.
void DnSplashSetFolderBrowser(bool (*browse)(std::string* folder));

// Runs the update step, with the splash once it is needed: true starts the
// game. The window opens when the check runs longer than
// DN_SPLASH_SHOW_DELAY_MS, when files must come (a new program or missing
// start-up files) or to show a failure; a check that finds everything in
// place starts the game without ever opening it. With install
// the small window asks for the install folder and installs this program
// there, then starts the installed copy (the update step then ends with
// false). The file
// client must be configured and attached as for DownloadStartHeadless.
bool DownloadStartWithSplash(bool install, bool image, bool full, bool fqdn);
// The update step ends (with false) on a quit request, and shows the
// connect failure when the file servers leave it waiting this long with
// nothing moving: no change of step, request state or progress.
constexpr uint32_t DN_SPLASH_NO_ANSWER_MS = 60000;
// Tests: the quit check (null: the event layer's quit request) and the
// no-answer limit (0: DN_SPLASH_NO_ANSWER_MS).
void DnSplashSetQuitCheckForTest(bool (*quitRequested)());
void DnSplashSetNoAnswerLimitForTest(uint32_t ms);
constexpr uint32_t DN_SPLASH_SHOW_DELAY_MS = 400;
// Tests: how long a check runs before the window opens regardless.
void DnSplashSetShowDelayForTest(uint32_t ms);
// Closes the splash when the game starts.
void DownloadCloseSplash();
// The splash's picture while it is open (tests).
const CDnDlgWindow* DnSplashWindow();
