// The client program: the OS layer's main runs client start-up, the I/O
// workers until the program is asked to end, and client shut-down. The
// game's parts that the shell starts at game start are named here, so the
// shell itself does not depend on them.
#include "Base/Os/OsMain.h"
#include "Game/Main/MainCli.h"
#include "Game/Main/Program/MainNet.h"
#include "Game/Param/Param.h"
#include "Game/Ui/UiStart.h"

namespace {

bool ProgramUiStart() {
    if (ParamGetFlag(PARAM_FLAG_NOUI))
        return true;
    return UiStart();
}

void ProgramUiShutdown() {
    UiShutdown();
}

}  // namespace

int main() {
    // The OS layer calls back into the shell's start-up and shut-down; naming
    // them here links them in ahead of the OS layer that calls them.
    static void (*const volatile s_shell[])() = {MainStartup, MainShutdown};
    (void)s_shell;
    MainGameHooks hooks{};
    MainInstallNetClient(&hooks);
    hooks.uiStart = ProgramUiStart;
    hooks.uiShutdown = ProgramUiShutdown;
    MainSetGameHooks(hooks);
    return OsMain();
}
