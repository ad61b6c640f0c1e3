// The competitive windows' registry rows (see ObInstall.h).
#include "Game/Ui/Game/Observe/ObInstall.h"

#include "Game/Ui/Game/AutoTourn/AtnMain.h"
#include "Game/Ui/Game/AutoTourn/AtnRules.h"
#include "Game/Ui/Game/Observe/ObGameSelect.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmWindows.h"

// Binds both window procs to their rows in the game view's registry; the tournament context is
// created only when none exists, so a repeated call keeps it.
void ObInstall() {
    if (!AtnContextGet())
        AtnContextCreate();
    GmViewRegisterWindowProc(GM_WINDOW_OBSERVE_SELECT, ObserveSelectProc);
    GmViewRegisterWindowProc(GM_WINDOW_AUTO_TOURN, AutoTournProc);
}
