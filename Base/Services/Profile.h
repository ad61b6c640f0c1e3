// Profile files: named sections of named keys, each key a list of UTF-16
// string values, loaded from and saved to UTF-16 INI text. One profile may be
// filled from several texts; later ones add to or replace what earlier ones
// set. The preferences, the file client's settings, UI form files, sound
// categories, the chat filter word lists, the message of the day and the
// registry values all use this format.
//
// Text format: a byte-order mark first; lines end with CR, LF or both;
// "[name]" starts a section (keys before the first header belong to the
// section with the empty name); "key = value, value" sets values 0, 1, ...;
// blanks around names and values are trimmed; a double quote toggles quoting
// (quoted text keeps commas, semicolons, blanks and line ends); ";" starts a
// comment when it is the first character or follows a blank, tab or line end.
// Names match without regard to ASCII case.
//
// Texts come from disk and from servers: nothing in a text is an error except
// a missing byte-order mark, which drops the text with a log line.
#pragma once

#include "Base/Rtl/Handle.h"

#include <cstdint>

HANDLE_DECLARE(HProfile);
HANDLE_DECLARE(HProfSectionEnum);
HANDLE_DECLARE(HProfKeyEnum);

HProfile ProfileCreate();
void ProfileClose(HProfile profile);

// Reads a file now and queues its text for parsing before the next query; a
// file in either UTF-16 byte order or in 8-bit text (UTF-8) is accepted. A
// file-id path reads the stream from the data archives (forms, word lists
// and the message of the day live there). 1, or 0 when the file cannot be
// read.
unsigned ProfileAddFile(HProfile profile, const char16_t path[]);
unsigned ProfileAddFile(HProfile profile, const char path[]);
// Queues a text already in memory: chars UTF-16 units beginning with the
// byte-order mark (a server-supplied file, for example).
void ProfileAddText(HProfile profile, const char16_t text[], unsigned chars);

// Replaces the file's content with the profile, through a temporary file in
// the same folder so that a crash never leaves half a file; a file-id path
// stores it in the default archive. 1, or 0 when the file cannot be written.
unsigned ProfileSave(HProfile profile, const char16_t path[]);
unsigned ProfileSave(HProfile profile, const char path[]);
// The text ProfileSave writes (byte-order mark first), as UTF-16 units.
struct ProfileText {
    char16_t* text;  // MemFree when done
    unsigned chars;
};
ProfileText ProfileToText(HProfile profile);

// The value at index, or def when the section, key or value is missing or
// the value is empty.
const char16_t* ProfileGetString(HProfile profile, const char16_t section[], const char16_t key[],
                                 const char16_t def[], unsigned index = 0);
// Numbers by the C library's rules (integers in base 0). A value that holds
// no number gives def; one with trailing characters gives the number; both
// are logged.
int32_t ProfileGetInt(HProfile profile, const char16_t section[], const char16_t key[], int32_t def,
                      unsigned index = 0);
uint32_t ProfileGetUnsigned(HProfile profile, const char16_t section[], const char16_t key[], uint32_t def,
                            unsigned index = 0);
float ProfileGetFloat(HProfile profile, const char16_t section[], const char16_t key[], float def,
                      unsigned index = 0);

void ProfileSetString(HProfile profile, const char16_t section[], const char16_t key[],
                      const char16_t value[], unsigned index = 0);
void ProfileSetUnsigned(HProfile profile, const char16_t section[], const char16_t key[], uint32_t value,
                        unsigned index = 0);
// Creates an empty section when it is missing.
void ProfileCreateSection(HProfile profile, const char16_t section[]);
// Removes a key, or a whole section with its keys; nothing when missing.
void ProfileDeleteKey(HProfile profile, const char16_t section[], const char16_t key[]);
void ProfileDeleteSection(HProfile profile, const char16_t section[]);
// The number of values of a key (0 when it is missing).
unsigned ProfileGetValueCount(HProfile profile, const char16_t section[], const char16_t key[]);

// Enumerators hold a reference to the profile. Each Next call returns the
// current name and advances; null at the end. The name stays valid while the
// section or key exists.
HProfSectionEnum ProfileEnumSections(HProfile profile);
HProfKeyEnum ProfileEnumKeys(HProfile profile, const char16_t section[]);
const char16_t* ProfileEnumNextSection(HProfSectionEnum enumerator);
const char16_t* ProfileEnumNextKey(HProfKeyEnum enumerator);
void ProfileEnumClose(HProfSectionEnum enumerator);
void ProfileEnumClose(HProfKeyEnum enumerator);
