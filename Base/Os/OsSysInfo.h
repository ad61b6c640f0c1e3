// Facts about the machine and the user: the system-information record that
// the crash report prints and the client reports to the servers, the
// program language and country from the user's locale, calendar dates,
// GUID creation, computer and user names, and wiping secrets.
#pragma once

#include <cstddef>
#include <cstdint>

struct Guid;

// The system-information record, laid out as it travels (180 bytes, fields
// at their natural alignment, text in 8-bit characters, not terminated when
// full).
struct OsSystemInfo {
    uint8_t version;  // 3
    uint16_t size;    // 180
    uint16_t processorCount;
    uint16_t processorFlags;      // OS_CPU_...
    uint16_t processorMhz;        // 0 when not measured
    uint16_t processorSignature;  // stepping bits 0-3, model 4-7, family 8-11
    char processorVendor[12];
    uint8_t osMajor;
    uint8_t osMinor;
    uint32_t osBuild;
    uint32_t physicalMb;
    uint16_t directXLevel;  // always 0 here
    uint32_t adapterId2;
    uint32_t adapterId1;
    uint32_t videoMb;
    char adapterDescription[64];
    char adapterText[20];
    char soundName[24];
    char soundDriver[16];
    uint32_t soundVersion;
};
static_assert(sizeof(OsSystemInfo) == 180);

enum : uint16_t {
    OS_CPU_AMD_3DNOW = 0x1,
    OS_CPU_CMOV = 0x2,
    OS_CPU_SPEEDSTEP = 0x4,
    OS_CPU_HYPERTHREADING = 0x8,
    OS_CPU_MMX = 0x10,
    OS_CPU_SERIAL = 0x20,
    OS_CPU_SSE = 0x40,
    OS_CPU_SSE2 = 0x80,
    OS_CPU_SSE3 = 0x100,
    OS_CPU_TSC = 0x200,
};

// Filled once by the graphics back-end.
struct OsGraphicsInfo {
    uint32_t adapterId1;
    uint32_t adapterId2;
    uint32_t videoMb;
    char description[64];
    char text[16];
};

void OsGetSystemInfo(OsSystemInfo* info);
void OsSetGraphicsInfo(const OsGraphicsInfo& graphics);
// The sound device's name and driver text and its three version numbers.
void OsSetSoundInfo(const char name[], const char driver[], unsigned first, unsigned second, unsigned third);

// The processor feature flags from the identification leaves (exposed for tests).
uint16_t OsCpuFlagsFromIds(const char vendor[12], uint32_t features, uint32_t features2, uint32_t extended);

// A file's fixed version words {most significant, least significant}; this
// platform's files carry no version resource, so both are 0.
void OsGetFileVersion(const char path[], uint32_t version[2]);

// The code page the user's language would use, as an index: 1 Western, 2
// Korean, 3 Traditional Chinese, 4 Simplified Chinese, 5 Japanese, 6 Central
// European, 7 Cyrillic, 0 any other.
unsigned OsGetCodePageIndex();
// The program language of the user's locale: 0 English, 1 Korean, 2 French,
// 3 German, 4 Italian, 5 Spanish, 6 Traditional Chinese, 7 Simplified
// Chinese, 8 Japanese, 9 Polish, 10 Russian.
unsigned OsGetDefaultLanguage();
// 0 for the United States and Canada, 1 for Korea, -1 for anywhere else.
int OsGetDefaultCountry();
// The same from a locale name such as "zh_TW.UTF-8" (exposed for tests).
unsigned OsLanguageFromLocale(const char locale[]);
unsigned OsCodePageIndexFromLocale(const char locale[]);
int OsCountryFromLocale(const char locale[]);
// The user's locale name for messages (LC_ALL, LC_MESSAGES, then LANG).
const char* OsGetUserLocale();

// Flags of the user's time format: 1 a 24-hour clock, 4 two-digit hours, 2
// an a.m./p.m. marker without a 24-hour clock.
unsigned OsGetTimeFormatFlags();
// The same from a strftime pattern (exposed for tests).
unsigned OsTimeFormatFlagsFromPattern(const char pattern[]);

// A new random (version 4) GUID; 0 and zeros when no randomness is available.
unsigned OsCreateGuid(Guid* guid);

void OsGetComputerName(unsigned chars, char16_t dest[]);
void OsGetUserName(unsigned chars, char16_t dest[]);

// Zeroes memory in a way the optimiser may not remove (passwords, tokens).
void OsWipeMemory(void* buffer, size_t bytes);
