// The network client's place in the game start: the settings it is started
// with come from the command line ("authsrv", "portal", "fqdn", "nofqdn")
// and the deployment's settings (the HTTPS portal and its authority, the
// servers' names). The file client is attached to the archives here too,
// as the update step does before the game starts, and the start-up login
// runs once the network client is up.
#include "Game/Main/Program/MainNet.h"

#include <string>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/DnsName.h"
#include "Game/Char/CharCli.h"
#include "Game/Proto/GameProto.h"
#include "Game/Download/DnArchive.h"
#include "Game/Download/Download.h"
#include "Game/Main/Program/MainLogin.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcDeploy.h"
#include "Game/Net/Platform/GcPlatform.h"
#include "Game/Net/Platform/GcPlatformLogin.h"
#include "Game/Param/Param.h"
#include "Net/FileCli/FcApi.h"

namespace {

bool s_filesAttached;

// The update step attaches first when it runs; the game start then keeps
// that attachment.
void AttachFiles(bool fqdn) {
    if (s_filesAttached || !DnArchiveIsOpen())
        return;
    HArchive snapshot = DnArchiveGetSnapshot();
    FileCliAttachArchives(FileGetStore(DnArchiveGetMain()), snapshot ? FileGetStore(snapshot) : nullptr,
                          fqdn ? uint32_t(DNS_FLAG_FQDN) : 0u);
    DownloadEnable(true);
    DownloadSetMode(0);
    s_filesAttached = true;
}

bool NetInit(uint16_t clientPort) {
    static std::string s_portal;
    static std::string s_portalCa;
    GcDeploy deploy;
    GcDeployRead(&deploy);
    GcDeployApply(deploy);

    GcNetConfig config;
    config.port = clientPort;
    const char16_t* auth = ParamGetString(PARAM_STRING_AUTHSRV);
    config.authServer = auth[0] ? auth : nullptr;
    const char16_t* portal = ParamGetString(PARAM_STRING_PORTAL);
    if (portal[0]) {
        char host[PARAM_STRING_CHARS * 3];
        StrToUtf8(host, portal, sizeof(host));
        s_portal = host;
        config.portalGate = true;
    } else {
        s_portal = deploy.portalHost;
        s_portalCa = deploy.portalCaFile;
        config.portalCaFile = s_portalCa.empty() ? nullptr : s_portalCa.c_str();
    }
    config.portalHost = s_portal.empty() ? nullptr : s_portal.c_str();
    config.fqdn = ParamGetFlag(PARAM_FLAG_FQDN);
    config.noFqdn = ParamGetFlag(PARAM_FLAG_NOFQDN);
    config.archive = DnArchiveIsOpen() ? DnArchiveGetMain() : nullptr;
    // The store platform, when there is one, with the network client's
    // callback; without one the game runs without platform identity.
    int32_t platformError = 0;
    GcPlatformInit(&platformError, GcPlatformLoginCallback, nullptr);
    // What the game connection reports about this machine, and the game
    // modules whose rows make up the game server's protocol.
    static GcUserAgent s_agent;
    GcPlatformGetUserAgent(&s_agent);
    config.handheld = GcPlatformIsMobile();
    config.osLabel = s_agent.osLabel;
    config.userAgent = s_agent.userAgent;
    config.gameModules = GameProtoModules(&config.gameModuleCount);
    if (!GcNetInit(config)) {
        GcPlatformShutdown();
        return false;
    }
    CharCliStart();
    // The mission client follows the travel and game connection results
    // that take a character into the game.
    MissionCliInit();
    AttachFiles(config.fqdn && !config.noFqdn);
    MainLoginStart();
    return true;
}

void NetShutdown() {
    MainLoginStop();
    MissionCliShutdown();
    GcNetShutdown();
    CharCliStop();
    GcPlatformShutdown();
    if (s_filesAttached) {
        DownloadClose();
        FileCliShutdown();
        s_filesAttached = false;
    }
    GcDeployReset();
}

void NetTick(uint32_t) {
    if (s_filesAttached)
        MainLoginTick();
}

}  // namespace

void MainNetAttachFiles(bool fqdn) {
    // The file servers' names come from the deployment settings.
    GcDeploy deploy;
    GcDeployRead(&deploy);
    GcDeployApply(deploy);
    AttachFiles(fqdn);
}

void MainInstallNetClient(MainGameHooks* hooks) {
    hooks->netInit = NetInit;
    hooks->netShutdown = NetShutdown;
    hooks->tick = NetTick;
}
