// The network client's place in the game start: the settings it is started
// with come from the command line ("authsrv", "portal", "fqdn", "nofqdn").
#include "Game/Main/Program/MainNet.h"

#include "Base/Rtl/Str.h"
#include "Game/Download/DnArchive.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Param/Param.h"

namespace {

bool NetInit(uint16_t clientPort) {
    static char s_portal[PARAM_STRING_CHARS * 3];
    GcNetConfig config;
    config.port = clientPort;
    const char16_t* auth = ParamGetString(PARAM_STRING_AUTHSRV);
    config.authServer = auth[0] ? auth : nullptr;
    const char16_t* portal = ParamGetString(PARAM_STRING_PORTAL);
    if (portal[0]) {
        StrToUtf8(s_portal, portal, sizeof(s_portal));
        config.portalHost = s_portal;
        config.portalGate = true;
    }
    config.fqdn = ParamGetFlag(PARAM_FLAG_FQDN);
    config.noFqdn = ParamGetFlag(PARAM_FLAG_NOFQDN);
    config.archive = DnArchiveIsOpen() ? DnArchiveGetMain() : nullptr;
    return GcNetInit(config);
}

}  // namespace

void MainInstallNetClient(MainGameHooks* hooks) {
    hooks->netInit = NetInit;
    hooks->netShutdown = GcNetShutdown;
}
