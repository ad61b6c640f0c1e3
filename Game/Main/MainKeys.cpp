// The keys the shell reads at start-up, apart from the preferences (whose
// key table shares names with the input layer's).
#include "Base/Os/OsInput.h"
#include "Game/Main/MainCli.h"

uint32_t MainSafeModeKeysDown() {
    return OsInputIsKeyDown(KEY_ALT) && OsInputIsKeyDown(KEY_CTRL) && OsInputIsKeyDown(KEY_SHIFT) ? 1 : 0;
}
