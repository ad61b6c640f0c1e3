// The client program: the OS layer's main runs client start-up, the I/O
// workers until the program is asked to end, and client shut-down.
#include "Base/Os/OsMain.h"

int main() {
    return OsMain();
}
