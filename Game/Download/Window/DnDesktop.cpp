// Which desktop the toolkit's windows use.
#include "Game/Download/Window/DnDesktop.h"

namespace {

const DnDesktop* s_desktop;

}  // namespace

void DnWindowSetDesktop(const DnDesktop* desktop) {
    s_desktop = desktop;
}

const DnDesktop& DnGetDesktop() {
    return s_desktop ? *s_desktop : DnSdlDesktop();
}
