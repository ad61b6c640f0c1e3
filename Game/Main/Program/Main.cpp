// The client program: the OS layer's main runs client start-up, the I/O
// workers until the program is asked to end, and client shut-down.
#include "Base/Os/OsMain.h"
#include "Game/Main/Program/MainNet.h"

int main() {
    // The OS layer calls back into the shell's start-up and shut-down; naming
    // them here links them in ahead of the OS layer that calls them.
    static void (*const volatile s_shell[])() = {MainStartup, MainShutdown};
    (void)s_shell;
    MainInstallNetClient();
    return OsMain();
}
