// Server host names: a role prefix ("Auth", "File"), a server number, an
// optional sub-number and one of the deployment's base domains. The client
// shell names the authentication server with them and the file client its
// file servers.
#pragma once

#include <cstdint>

enum : unsigned {
    DNS_BASE_MAKER = 0,     // the maker's own domain
    DNS_BASE_PLATFORM = 1,  // the publisher's platform domain
    DNS_BASE_COUNT = 2,
};

enum : uint32_t {
    DNS_FLAG_FQDN = 0x01,             // end the name with "." (fully qualified)
    DNS_FLAG_FORCE_SUBNUMBER = 0x02,  // write the sub-number even when it is 1
};

// Writes "<prefix><number>[.<subNumber>].<base domain>[.]" into output, cut
// and terminated at chars characters. The sub-number is written when it is
// not 1 or DNS_FLAG_FORCE_SUBNUMBER is given. A base index out of range is a
// programming error.
void DnsNameBuild(unsigned dnsBase, const char16_t prefix[], unsigned number, int subNumber, unsigned chars,
                  char16_t output[], uint32_t flags);

// The base domains are deployment settings; a test realm or a private
// deployment replaces them at start-up, before any name is built.
const char* DnsGetBaseName(unsigned dnsBase);
void DnsSetBaseName(unsigned dnsBase, const char name[]);
