// Deployment settings from the registry, and the host table's resolver.
#include "Game/Net/Cli/GcDeploy.h"

#include <arpa/inet.h>

#include <cctype>
#include <mutex>

#include "Base/Os/ExeAddr.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/DnsName.h"

namespace {

// The longest registry value that is read, in UTF-16 units including the terminator.
constexpr unsigned VALUE_CHARS = 1024;
constexpr size_t HOST_NAME_MAX_CHARS = 253;

// GcDeployApply and GcDeployReset write the table while ResolveDeployed reads it on the lookup
// thread, so hosts and base are touched only under the mutex.
struct Table {
    std::mutex mutex;
    std::vector<std::pair<std::string, uint32_t>> hosts;
    std::string base;  // lower case, without a leading dot
};
Table s_table;

std::string Lower(std::string text) {
    // tolower needs a value in the unsigned char range, and a UTF-8 byte above 0x7F can be a
    // negative char, hence the cast.
    for (char& c : text)
        c = char(tolower(static_cast<unsigned char>(c)));
    return text;
}

// A fully qualified name's final dot does not make it another name.
std::string Canonical(const char host[]) {
    std::string name = Lower(host);
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    return name;
}

// Matches at a label boundary. With the base "realm.test" (10 characters), "file2.realm.test"
// passes because index 5 is a dot, while "xrealm.test" and "realm.test" itself do not. An empty
// base matches nothing.
bool UnderBase(const std::string& name, const std::string& base) {
    return !base.empty() && name.size() > base.size() + 1 &&
           name.compare(name.size() - base.size(), base.size(), base) == 0 &&
           name[name.size() - base.size() - 1] == '.';
}

// On the lookup thread.
unsigned ResolveDeployed(const char host[], uint32_t addrs[], unsigned max) {
    const std::string name = Canonical(host);
    {
        std::lock_guard<std::mutex> lock(s_table.mutex);
        unsigned count = 0;
        // A name listed several times yields several addresses, up to max.
        for (const auto& [entry, addr] : s_table.hosts)
            if (entry == name && count < max)
                addrs[count++] = addr;
        if (count || UnderBase(name, s_table.base))
            return count;
    }
    // The lock is released by now, so a slow system lookup does not hold up GcDeployApply or
    // GcDeployReset.
    return ExeAddrResolveSystem(host, addrs, max);
}

bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > HOST_NAME_MAX_CHARS)
        return false;
    for (char c : name)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    return true;
}

std::string ReadValue(OsRegKey key, const char16_t name[]) {
    char16_t wide[VALUE_CHARS] = {};
    OsRegReadString(key, name, VALUE_CHARS, wide);
    // A UTF-16 unit takes at most 3 bytes in UTF-8 (a surrogate pair takes 4 for two units), so a
    // full value fits with its terminator.
    char text[VALUE_CHARS * 3];
    StrToUtf8(text, wide, sizeof(text));
    return text;
}

}  // namespace

bool GcDeployParseHosts(const std::string& text, std::vector<std::pair<std::string, uint32_t>>* hosts,
                        std::string* error) {
    hosts->clear();
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find_first_of(" \t;", at);
        const std::string pair = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        // Adjacent separators, as in "; ", leave empty pieces between them.
        if (pair.empty())
            continue;
        const size_t equals = pair.find('=');
        const std::string name = Canonical(pair.substr(0, equals).c_str());
        in_addr addr{};
        // The missing "=" is tested first, because npos + 1 wraps to 0 and the whole pair would be
        // parsed as the address.
        if (equals == std::string::npos || !ValidName(name) ||
            inet_pton(AF_INET, pair.substr(equals + 1).c_str(), &addr) != 1) {
            *error = "\"" + pair + "\" is not name=a.b.c.d";
            hosts->clear();
            return false;
        }
        hosts->emplace_back(name, addr.s_addr);
    }
    return true;
}

bool GcDeployRead(GcDeploy* deploy) {
    *deploy = GcDeploy{};
    OsRegKey key = OsRegOpenKey(OS_REG_USER, OS_REG_PROGRAM_KEY, OS_REG_ACCESS_READ);
    // Without the key nothing is configured, which counts as success with every field empty.
    if (!key)
        return true;
    deploy->portalHost = ReadValue(key, u"PortalHost");
    deploy->portalCaFile = ReadValue(key, u"PortalCaFile");
    deploy->dnsBase = Canonical(ReadValue(key, u"DnsBase").c_str());
    const std::string hosts = ReadValue(key, u"Hosts");
    OsRegCloseKey(key);
    bool ok = true;
    // A rejected base is cleared, so GcDeployApply leaves the current base name alone, and reading
    // goes on to the hosts.
    if (!deploy->dnsBase.empty() && !ValidName(deploy->dnsBase)) {
        LogWrite(LOG_ERROR, "Deployment: DnsBase \"%s\" is not a domain name; ignored", deploy->dnsBase.c_str());
        deploy->dnsBase.clear();
        ok = false;
    }
    std::string error;
    if (!GcDeployParseHosts(hosts, &deploy->hosts, &error)) {
        LogWrite(LOG_ERROR, "Deployment: Hosts ignored: %s", error.c_str());
        ok = false;
    }
    return ok;
}

void GcDeployApply(const GcDeploy& deploy) {
    if (!deploy.dnsBase.empty())
        DnsSetBaseName(DNS_BASE_MAKER, deploy.dnsBase.c_str());
    {
        std::lock_guard<std::mutex> lock(s_table.mutex);
        s_table.hosts = deploy.hosts;
        // Taken from DnsGetBaseName rather than from the setting, so the base in force is covered
        // even when DnsBase is unset.
        s_table.base = Canonical(DnsGetBaseName(DNS_BASE_MAKER));
    }
    if (deploy.hosts.empty())
        return;
    // Installed after the table is filled, so a lookup that reaches the resolver from here on
    // finds the new entries.
    ExeAddrSetResolver(ResolveDeployed);
    for (const auto& [name, addr] : deploy.hosts) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &addr, text, sizeof(text));
        LogWrite(LOG_DEBUG, "Deployment: %s is %s", name.c_str(), text);
    }
}

void GcDeployReset() {
    ExeAddrSetResolver(nullptr);
    std::lock_guard<std::mutex> lock(s_table.mutex);
    s_table.hosts.clear();
    s_table.base.clear();
}
