// Server host names built from prefix, number and base domain.
#include "Base/Services/DnsName.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"

namespace {

constexpr unsigned DNS_BASE_CHARS = 256;

// Writable state shared by the whole process: DnsSetBaseName changes what later DnsNameBuild calls
// produce.
char s_dnsBaseNames[DNS_BASE_COUNT][DNS_BASE_CHARS] = {
    "hollowmere.net",
    "play.hollowmere.net",
};

}  // namespace

const char* DnsGetBaseName(unsigned dnsBase) {
    ASSERT(dnsBase < DNS_BASE_COUNT);
    // Points into the shared table, so a later DnsSetBaseName changes the text behind it.
    return s_dnsBaseNames[dnsBase];
}

void DnsSetBaseName(unsigned dnsBase, const char name[]) {
    ASSERT(dnsBase < DNS_BASE_COUNT);
    ASSERT(name && name[0]);
    StrCopy(s_dnsBaseNames[dnsBase], name, DNS_BASE_CHARS);
}

void DnsNameBuild(unsigned dnsBase, const char16_t prefix[], unsigned number, int subNumber, unsigned chars,
                  char16_t output[], uint32_t flags) {
    ASSERTMSG(dnsBase < DNS_BASE_COUNT, "(unsigned)dnsBase < arrsize(s_dnsBaseNames)");
    ASSERT(prefix);
    ASSERT(output);
    // Stays empty for an unforced 1, so the name has no sub-number part. The longest int,
    // ".-2147483648", takes 12 characters plus the terminator.
    char16_t sub[16] = {};
    if (subNumber != 1 || (flags & DNS_FLAG_FORCE_SUBNUMBER))
        StrPrintf(sub, 16, u".%d", subNumber);
    // %S takes the 8-bit base domain into the UTF-16 output.
    StrPrintf(output, chars, u"%s%u%s.%S%s", prefix, number, sub, s_dnsBaseNames[dnsBase],
              (flags & DNS_FLAG_FQDN) ? u"." : u"");
}
