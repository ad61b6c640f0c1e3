// The program main. It lives apart from the other process-wide helpers
// because it calls the client start-up and shut-down, which only the client
// program provides.
#include "Base/Os/Io.h"
#include "Base/Os/OsMain.h"

int OsMain() {
    // The system timer already has millisecond resolution here: nothing to
    // raise or restore.
    MainStartup();
    IoRun();
    MainShutdown();
    return OsGetExitCode();
}
