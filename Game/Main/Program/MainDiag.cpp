// The diagnostic's targets come from the deployment's settings: the first
// file server and the authentication server by their names under the base
// domain (or the command line's "authsrv"), and the web portal. A name the
// deployment's host table answers is tried at that address, as the game
// itself would reach it.
#include "Game/Main/Program/MainDiag.h"

#include <arpa/inet.h>

#include <cstdio>
#include <string>

#include "Base/Os/ShellFile.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/DnsName.h"
#include "Game/Download/Window/DnDiagWindow.h"
#include "Game/Net/Cli/GcDeploy.h"
#include "Game/Param/Param.h"

namespace {

std::string Narrow(const char16_t text[]) {
    char buffer[1024];
    StrToUtf8(buffer, text, sizeof(buffer));
    return buffer;
}

// "host[:port]" without its port.
std::string HostOf(const std::string& address) {
    if (!address.empty() && address[0] == '[')
        return address.substr(1, address.find(']') - 1);
    return address.substr(0, address.find(':'));
}

std::string Resolved(const GcDeploy& deploy, const std::string& host) {
    for (const auto& [name, addr] : deploy.hosts) {
        if (StrCmpI(name.c_str(), host.c_str()))
            continue;
        char text[INET_ADDRSTRLEN];
        in_addr in{addr};
        return inet_ntop(AF_INET, &in, text, sizeof(text)) ? text : host;
    }
    return host;
}

std::string ServerName(unsigned number, const char16_t prefix[]) {
    char16_t name[256];
    DnsNameBuild(DNS_BASE_MAKER, prefix, number, int(ProgramGetId()), 255, name, 0);
    return Narrow(name);
}

DiagConfig MakeConfig() {
    GcDeploy deploy;
    GcDeployRead(&deploy);
    GcDeployApply(deploy);
    DiagConfig config;
    config.connectHosts.push_back(Resolved(deploy, ServerName(1, u"File")));
    const std::string authsrv = Narrow(ParamGetString(PARAM_STRING_AUTHSRV));
    config.connectHosts.push_back(Resolved(deploy, authsrv.empty() ? ServerName(1, u"Auth") : HostOf(authsrv)));
    if (!deploy.portalHost.empty())
        config.connectHosts.push_back(Resolved(deploy, HostOf(deploy.portalHost)));
    config.traceHost = config.connectHosts[0];
    return config;
}

void PrintProgress(unsigned test, bool done, void*) {
    printf("Network diagnostic: %s: %s\n", DiagTestTitle(test), done ? "Complete" : "Testing...");
    fflush(stdout);
}

}  // namespace

void MainDiagRun(const char16_t userDataFolder[]) {
    const std::string path = Narrow(userDataFolder) + Narrow(DiagLogFileName());
    const DiagConfig config = MakeConfig();
    switch (DnDiagWindowRun(path.c_str(), config)) {
        case DN_DIAG_NO_WINDOW: {
            DiagRunState state;
            state.progress = PrintProgress;
            DiagRun(path.c_str(), config, &state);
            printf("Network diagnostic: the results are in %s\n", path.c_str());
            break;
        }
        case DN_DIAG_VIEW:
            OsShellOpenFile(path.c_str());
            break;
        case DN_DIAG_CANCELLED:
            LogWrite(LOG_DEBUG, "Network diagnostic cancelled; its log is %s", path.c_str());
            break;
    }
}
