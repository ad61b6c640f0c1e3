// The registry: keys holding string and 32-bit values, in two hives. On this
// platform each hive is a profile file: the machine hive a system-wide file
// that is only read when present, the user hive a file in the program's own
// folder under the user's config folder. A key is a section named by its
// full path ("Software\Ostravel\Hollowmere"); each value is one key of it.
//
// Failures are silent: readers give empty strings or 0, writers do nothing
// (with a log line). A null key stands for no key: every operation on it does
// nothing or answers "not found".
#pragma once

#include <cstdint>

struct OsRegKeyRec;
using OsRegKey = OsRegKeyRec*;

// The program's own key in either hive, and its name under "Software\" as
// OsRegReadProgramString takes it: one spelling for every part of the program.
inline constexpr char16_t OS_REG_PROGRAM_KEY[] = u"Software\\Ostravel\\Hollowmere";
inline constexpr const char16_t* OS_REG_PROGRAM_NAME = OS_REG_PROGRAM_KEY + sizeof("Software\\") - 1;

// The two hives' root keys; never closed.
extern const OsRegKey OS_REG_MACHINE;
extern const OsRegKey OS_REG_USER;

enum : uint32_t {
    OS_REG_ACCESS_READ = 1,
    OS_REG_ACCESS_WRITE = 2,
    OS_REG_ACCESS_ALL = 3,
};

// The opened key, or null when it does not exist.
OsRegKey OsRegOpenKey(OsRegKey parent, const char16_t subKey[], uint32_t access);
// The key, created when missing; null on failure.
OsRegKey OsRegCreateKey(OsRegKey parent, const char16_t subKey[], uint32_t access);
void OsRegCloseKey(OsRegKey key);
// Deletes a key that has no sub-keys; 1 when deleted.
unsigned OsRegDeleteKey(OsRegKey parent, const char16_t subKey[]);
void OsRegDeleteValue(OsRegKey key, const char16_t valueName[]);

// The string value, cut to chars - 1 and terminated; empty on any failure,
// for a value of another type and for a null key.
void OsRegReadString(OsRegKey key, const char16_t valueName[], unsigned chars, char16_t dest[]);
// 1 and the value when it is a 32-bit number; otherwise 0 and 0.
unsigned OsRegReadDword(OsRegKey key, const char16_t valueName[], uint32_t* value);
void OsRegSetString(OsRegKey key, const char16_t valueName[], const char16_t string[]);
void OsRegSetDword(OsRegKey key, const char16_t valueName[], uint32_t value);

// Reads "Software\<programName>" value valueName from the machine hive, else
// from the user hive; empty when neither key opens.
void OsRegReadProgramString(const char16_t programName[], const char16_t valueName[], char16_t dest[],
                            unsigned chars);

// The hive files, for tests and for a portable installation: drops what was
// loaded and reads the hives again from the given files at the next use. Null
// restores the default file of that hive.
void OsRegSetHiveFiles(const char16_t machineFile[], const char16_t userFile[]);
