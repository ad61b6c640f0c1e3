// System information over cpuid, uname and sysinfo; language, country and
// time format from the POSIX locale; GUIDs from getrandom.
#include "Base/Os/OsSysInfo.h"

#include "Base/Os/ExeTime.h"
#include "Base/Os/Lock.h"
#include "Base/Os/OsStr.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Guid.h"
#include "Base/Rtl/Str.h"

#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define OS_HAVE_CPUID 1
#endif

#include <atomic>
#include <string>

namespace {

// Guards s_graphics and s_sound, which the two setters write and OsGetSystemInfo copies out,
// possibly from different threads.
CritSect s_infoLock;
OsGraphicsInfo s_graphics;
struct {
    char name[24];
    char driver[16];
    uint32_t version;
} s_sound;

// Copies text into a fixed field, cut to fit and zero-padded.
template <size_t N>
void OsCopyField(char (&field)[N], const char* text) {
    // strnlen stops at N, so text of N or more characters fills the field with no terminating
    // zero. Readers must bound their reads by the field size. A null text gives an all-zero field.
    size_t n = text ? strnlen(text, N) : 0;
    memcpy(field, text ? text : "", n);
    memset(field + n, 0, N - n);
}

#ifdef OS_HAVE_CPUID
// The clock in MHz from the time-stamp counter over at least 100 ms of
// ticks. The thread sleeps meanwhile at its own priority: the counter runs
// at a constant rate whatever the thread does, so nothing is gained by
// raising it to real time. Measured once per run.
uint16_t OsMeasureMhz() {
    uint32_t start = ExeTimeGetMs();
    // Waits for the millisecond count to change, so that the interval starts at the edge of a tick
    // and not somewhere inside one.
    while (ExeTimeGetMs() == start) {
    }
    start = ExeTimeGetMs();
    uint64_t counterStart = __rdtsc();
    timespec pause = {0, 100 * 1000000};
    nanosleep(&pause, nullptr);
    uint32_t elapsed;
    // nanosleep can return early when a signal arrives; this loop spins through whatever is left
    // of the 100 ms.
    while ((elapsed = ExeTimeGetMs() - start) < 100) {
    }
    uint64_t counter = __rdtsc() - counterStart;
    // Ticks per millisecond divided by 1000 are MHz. The added 100 * elapsed is worth 0.1 MHz, so
    // a value just under a whole number is lifted to it: 299990000 ticks in 100 ms are 2999.9 and
    // give 3000.
    uint64_t mhz = (counter + 100ull * elapsed) / (1000ull * elapsed);
    return uint16_t(mhz > 0xFFFF ? 0xFFFF : mhz);
}
#endif

}  // namespace

// Works on register values alone, so it can be tested without the processor in question. features
// and features2 are EDX and ECX of cpuid leaf 1, extended is EDX of leaf 0x80000001. The vendor is
// 12 bytes with no terminator, hence memcmp.
uint16_t OsCpuFlagsFromIds(const char vendor[12], uint32_t features, uint32_t features2, uint32_t extended) {
    uint16_t flags = 0;
    if (!memcmp(vendor, "AuthenticAMD", 12) && (extended & (1u << 31)))
        flags |= OS_CPU_AMD_3DNOW;
    if (features & (1u << 15))
        flags |= OS_CPU_CMOV;
    if (features2 & (1u << 7))
        flags |= OS_CPU_SPEEDSTEP;
    if (features & (1u << 28))
        flags |= OS_CPU_HYPERTHREADING;
    if (features & (1u << 23))
        flags |= OS_CPU_MMX;
    if (features & (1u << 18))
        flags |= OS_CPU_SERIAL;
    if (features & (1u << 25))
        flags |= OS_CPU_SSE;
    if (features & (1u << 26))
        flags |= OS_CPU_SSE2;
    if (features2 & (1u << 0))
        flags |= OS_CPU_SSE3;
    if (features & (1u << 4))
        flags |= OS_CPU_TSC;
    return flags;
}

void OsGetSystemInfo(OsSystemInfo* info) {
    ASSERT(info);
    // Fields that get no value below, because a query fails or the platform has no cpuid, read as
    // 0.
    memset(info, 0, sizeof(*info));
    info->version = 3;
    info->size = sizeof(OsSystemInfo);
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; the record then reports one processor.
    info->processorCount = uint16_t(processors > 0 ? processors : 1);

#ifdef OS_HAVE_CPUID
    unsigned eax, ebx, ecx, edx;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx)) {
        unsigned maxLeaf = eax;
        // Leaf 0 returns the vendor text in the order EBX, EDX, ECX, so edx is copied before ecx.
        memcpy(info->processorVendor, &ebx, 4);
        memcpy(info->processorVendor + 4, &edx, 4);
        memcpy(info->processorVendor + 8, &ecx, 4);
        uint32_t features = 0, features2 = 0, extended = 0;
        if (maxLeaf >= 1 && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
            features = edx;
            features2 = ecx;
            // Keeps stepping, model and family, four bits each, and drops the extended family and
            // model above them: 0x906EA becomes 0x6EA.
            info->processorSignature = uint16_t(eax & 0xFFF);
        }
        // The highest extended leaf is asked for first, and extended stays 0 on a processor that
        // lacks 0x80000001.
        if (unsigned(__get_cpuid_max(0x80000000, nullptr)) >= 0x80000001u &&
            __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx))
            extended = edx;
        info->processorFlags = OsCpuFlagsFromIds(info->processorVendor, features, features2, extended);
        // __rdtsc may only be executed where the counter exists, so the flag is tested before
        // measuring.
        if (info->processorFlags & OS_CPU_TSC) {
            // A function-local static is initialised once even with several threads, so only the
            // first call pays the 100 ms or more. It happens before s_infoLock is taken, so the
            // setters are not held up by it.
            static const uint16_t s_mhz = OsMeasureMhz();
            info->processorMhz = s_mhz;
        }
    }
#endif

    utsname name;
    if (!uname(&name)) {
        // Each strtoul stops at the first character that is not a digit, and parsing goes on only
        // past a dot. "6.8.0-41-generic" gives 6, 8 and 0; parts that are absent stay 0.
        const char* p = name.release;
        char* end;
        info->osMajor = uint8_t(strtoul(p, &end, 10));
        if (*end == '.') {
            info->osMinor = uint8_t(strtoul(end + 1, &end, 10));
            if (*end == '.')
                info->osBuild = uint32_t(strtoul(end + 1, &end, 10));
        }
    }

    struct sysinfo memory;
    // totalram counts units of mem_unit bytes. The product is formed in 64 bits, since it can
    // exceed 32, and the shift by 20 turns bytes into megabytes.
    if (!sysinfo(&memory))
        info->physicalMb = uint32_t((uint64_t(memory.totalram) * memory.mem_unit) >> 20);

    // No DirectX here: the level stays 0.
    CCritSectLock lock(&s_infoLock);
    info->adapterId1 = s_graphics.adapterId1;
    info->adapterId2 = s_graphics.adapterId2;
    info->videoMb = s_graphics.videoMb;
    memcpy(info->adapterDescription, s_graphics.description, sizeof(info->adapterDescription));
    memcpy(info->adapterText, s_graphics.text, sizeof(s_graphics.text));
    memcpy(info->soundName, s_sound.name, sizeof(info->soundName));
    memcpy(info->soundDriver, s_sound.driver, sizeof(info->soundDriver));
    info->soundVersion = s_sound.version;
}

void OsSetGraphicsInfo(const OsGraphicsInfo& graphics) {
    CCritSectLock lock(&s_infoLock);
    s_graphics = graphics;
}

void OsSetSoundInfo(const char name[], const char driver[], unsigned first, unsigned second, unsigned third) {
    CCritSectLock lock(&s_infoLock);
    OsCopyField(s_sound.name, name);
    OsCopyField(s_sound.driver, driver);
    // third takes the low 4 bits, first starts at bit 4 and second at bit 16: 1, 2, 3 give
    // 0x20013. Nothing is masked, so third must stay below 16 and first below 4096 to keep the
    // parts apart.
    s_sound.version = third | (first | second << 12) << 4;
}

void OsGetFileVersion(const char path[], uint32_t version[2]) {
    (void)path;
    // Callers get version 0.0 for whatever path they pass; the file is not opened.
    version[0] = version[1] = 0;
}

// Follows the POSIX precedence, in which a variable set to an empty string counts as unset. The
// pointer may refer to the environment itself, so it should be used before a later setenv or
// unsetenv changes that variable.
const char* OsGetUserLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value && *value)
            return value;
    }
    return "C";
}

namespace {

// The language ("ll") and territory ("CC") of a locale name "ll_CC.codeset@modifier".
void OsSplitLocale(const char locale[], std::string* language, std::string* territory) {
    std::string text = locale ? locale : "";
    // The codeset and modifier go first, so that an underscore inside them is not taken for the
    // separator. "de_DE@euro" becomes "de" and "DE"; "C" has no underscore and becomes language
    // "C" with an empty territory.
    size_t cut = text.find_first_of(".@");
    if (cut != std::string::npos)
        text.resize(cut);
    size_t underscore = text.find('_');
    *language = text.substr(0, underscore);
    *territory = underscore == std::string::npos ? "" : text.substr(underscore + 1);
}

}  // namespace

// Returns the language's index; 0 stands for English as well as for a language not listed here.
// The comparison is case-sensitive.
unsigned OsLanguageFromLocale(const char locale[]) {
    std::string language, territory;
    OsSplitLocale(locale, &language, &territory);
    if (language == "ko")
        return 1;
    if (language == "fr")
        return 2;
    if (language == "de")
        return 3;
    if (language == "it")
        return 4;
    // Catalan, Basque and Galician are served with the index of Spanish.
    if (language == "es" || language == "ca" || language == "eu" || language == "gl")
        return 5;
    if (language == "ja")
        return 8;
    if (language == "pl")
        return 9;
    if (language == "ru")
        return 10;
    // Chinese needs a territory to choose between 7 and 6; a bare "zh" falls through to 0.
    if (language == "zh") {
        if (territory == "CN" || territory == "SG")
            return 7;
        if (territory == "TW" || territory == "HK" || territory == "MO")
            return 6;
    }
    return 0;
}

unsigned OsCodePageIndexFromLocale(const char locale[]) {
    std::string language, territory;
    OsSplitLocale(locale, &language, &territory);
    if (language == "ja")
        return 5;
    if (language == "ko")
        return 2;
    // Unlike the language index, a missing or other territory still gets an answer here: "zh"
    // alone gives 4.
    if (language == "zh")
        return (territory == "TW" || territory == "HK" || territory == "MO") ? 3 : 4;
    static const char* const kCentral[] = {"pl", "cs", "sk", "hu", "sl", "hr", "ro", "bs", "sq"};
    for (const char* code : kCentral) {
        if (language == code)
            return 6;
    }
    static const char* const kCyrillic[] = {"ru", "uk", "be", "bg", "sr", "mk", "kk", "ky", "tt"};
    for (const char* code : kCyrillic) {
        if (language == code)
            return 7;
    }
    static const char* const kWestern[] = {"C",  "POSIX", "en", "fr", "de", "it", "es", "pt", "nl",
                                           "sv", "da",    "no", "nb", "nn", "fi", "is", "ca", "eu",
                                           "gl", "af",    "ga", "id", "ms", "sw", "fo"};
    for (const char* code : kWestern) {
        if (language == code)
            return 1;
    }
    // No group matched, which is distinct from the Western index 1 that English and "C" get.
    return 0;
}

// 0 is a real result, for the United States and Canada; -1 means that the territory is absent or
// not one of those handled.
int OsCountryFromLocale(const char locale[]) {
    std::string language, territory;
    OsSplitLocale(locale, &language, &territory);
    if (territory == "US" || territory == "CA")
        return 0;
    if (territory == "KR")
        return 1;
    return -1;
}

unsigned OsGetDefaultLanguage() {
    return OsLanguageFromLocale(OsGetUserLocale());
}
unsigned OsGetCodePageIndex() {
    return OsCodePageIndexFromLocale(OsGetUserLocale());
}
int OsGetDefaultCountry() {
    return OsCountryFromLocale(OsGetUserLocale());
}

// Result bits: 1 for a 24-hour clock, 2 for an AM/PM marker, 4 for an hour with a leading zero.
// "%I:%M %p" gives 2 + 4 = 6.
unsigned OsTimeFormatFlagsFromPattern(const char pattern[]) {
    // Expand the compound conversions first.
    std::string text;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1]) {
            ++p;
            switch (*p) {
                case 'r':
                    text += "%I:%M:%S %p";
                    break;
                case 'T':
                    text += "%H:%M:%S";
                    break;
                case 'R':
                    text += "%H:%M";
                    break;
                default:
                    // Other conversions are copied as a pair, "%%" included, so the second pass
                    // sees the same pairing.
                    text += '%';
                    text += *p;
                    break;
            }
        } else {
            text += *p;
        }
    }
    bool twentyFour = false, twoDigit = false, marker = false;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        // Stepping over the conversion character as well keeps "%%H" from being read as an hour:
        // the second percent sign is consumed here.
        char conversion = text[++i];
        // Flags such as "%-H" or "%_H" drop the leading zero.
        bool padded = true;
        while ((conversion == '-' || conversion == '_' || conversion == '0' || conversion == '^' ||
                conversion == '#') &&
               i + 1 < text.size()) {
            if (conversion == '-' || conversion == '_')
                padded = false;
            conversion = text[++i];
        }
        switch (conversion) {
            case 'H':
                twentyFour = true;
                twoDigit |= padded;
                break;
            // %k pads with a space, so it sets no leading zero. %l needs no case for the same
            // reason: with no 24-hour conversion present, the 12-hour clock is the default.
            case 'k':
                twentyFour = true;
                break;
            case 'I':
                twoDigit |= padded;
                break;
            case 'p':
            case 'P':
                marker = true;
                break;
            default:
                break;
        }
    }
    unsigned flags = 0;
    if (twentyFour)
        flags |= 1;
    if (twoDigit)
        flags |= 4;
    // A marker beside a 24-hour hour is ignored, so bits 1 and 2 are never set together.
    if (!twentyFour && marker)
        flags |= 2;
    return flags;
}

unsigned OsGetTimeFormatFlags() {
    // The user's time format, without changing the process's locale.
    locale_t user = newlocale(LC_TIME_MASK, "", nullptr);
    // newlocale fails when the environment names a locale that is not installed; "C" takes its
    // place.
    if (!user)
        user = newlocale(LC_TIME_MASK, "C", nullptr);
    if (!user)
        return OsTimeFormatFlagsFromPattern("%H:%M:%S");
    // The pattern belongs to the locale object, so it has to be evaluated before freelocale.
    unsigned flags = OsTimeFormatFlagsFromPattern(nl_langinfo_l(T_FMT, user));
    freelocale(user);
    return flags;
}

unsigned OsCreateGuid(Guid* guid) {
    ASSERT(guid);
    uint8_t bytes[16];
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop
    // continues from got until all 16 are there.
    while (got < sizeof(bytes)) {
        ssize_t n = getrandom(bytes + got, sizeof(bytes) - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // On failure the caller gets an all-zero GUID along with the 0 result, not partly
            // random bytes.
            memset(guid, 0, sizeof(*guid));
            return 0;
        }
        got += size_t(n);
    }
    // Version 4 (random) in the high nibble of data3; the RFC 4122 variant.
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);
    // The top two bits become binary 10, so 0xFF turns into 0xBF; the other six stay random.
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);
    GuidFromBytes(guid, bytes);
    OsWipeMemory(bytes, sizeof(bytes));
    return 1;
}

void OsGetComputerName(unsigned chars, char16_t dest[]) {
    if (!chars)
        return;
    char name[256];
    // With room for at least one unit, a failed query still leaves a terminated, empty string.
    if (gethostname(name, sizeof(name))) {
        dest[0] = 0;
        return;
    }
    // POSIX does not promise a terminator when the name is cut to the buffer.
    name[sizeof(name) - 1] = 0;
    StrAnsiToWide(dest, name, chars);
}

void OsGetUserName(unsigned chars, char16_t dest[]) {
    if (!chars)
        return;
    char buffer[4096];
    passwd entry;
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and only found tells the difference.
    // pw_name points into buffer, so it is converted before the function returns.
    if (!getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) && found && found->pw_name) {
        StrAnsiToWide(dest, found->pw_name, chars);
        return;
    }
    const char* user = getenv("USER");
    StrAnsiToWide(dest, user ? user : "", chars);
}

// explicit_bzero is used because the compiler may drop a plain memset on memory that is not read
// again.
void OsWipeMemory(void* buffer, size_t bytes) {
    if (bytes)
        explicit_bzero(buffer, bytes);
}
