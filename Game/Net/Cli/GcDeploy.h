// The deployment's settings: where this installation's servers are, so that
// a private deployment (the local test realm, a studio's own servers) can be
// reached without changing the program. They are registry values of the
// program's key, "Software\Ostravel\Hollowmere" in the user hive:
//
//   PortalHost    "host[:port]" of the web portal, reached over HTTPS; the
//                 command-line option "portal" (the plain gate) wins over it
//   PortalCaFile  a PEM file of the authorities the portal's certificate is
//                 checked against instead of the system's (checks stay on)
//   DnsBase       the base domain of the servers' names ("File1.<base>")
//   Hosts         "name=a.b.c.d" pairs separated by blanks or ";": names that
//                 are answered from this table. With a table, other names
//                 under DnsBase get no address instead of asking the
//                 system's resolver; every other name goes to the system.
//
// Unset values leave the program's defaults alone.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct GcDeploy {
    std::string portalHost;
    std::string portalCaFile;
    std::string dnsBase;
    std::vector<std::pair<std::string, uint32_t>> hosts;  // address in network byte order
};

// Reads the settings; false with a log line when a value is malformed (the
// values that are well formed are still read).
bool GcDeployRead(GcDeploy* deploy);
// The "Hosts" value's syntax; false with the reason on the first bad pair.
bool GcDeployParseHosts(const std::string& text, std::vector<std::pair<std::string, uint32_t>>* hosts,
                        std::string* error);
// Makes the base domain and the host table current (the resolver of host
// lookups); call before the first server name is built and looked up.
void GcDeployApply(const GcDeploy& deploy);
// Forgets the host table and restores the system's resolver (tests, shut-down).
void GcDeployReset();
