// Libraries delivered as files of the data archive. Such a library is
// downloaded code: it is written out and loaded only when its signature
// verifies against the publisher key. It is written into the user's private
// library folder (never beside the program or into the shared temporary
// folder), replacing the file atomically, and loaded from there.
#pragma once

#include "Base/Os/Library.h"

#include <cstdint>

// Writes the archive file as the library file name in the private folder.
// True with the path to load; false when the file is missing or its
// signature does not verify (logged), or it cannot be written (error 1).
bool GcDllExtract(uint32_t fileId, const char16_t libraryName[], char16_t path[], unsigned pathChars,
                  int32_t* error);
// GcDllExtract, then loads it; null when absent, unsigned, badly signed or
// unloadable (each logged).
OsLibrary GcLoadArchiveLibrary(uint32_t fileId, const char16_t libraryName[], int32_t* error);

// The private folder: the user's cache folder + "Hollowmere/lib/", created
// owner-only. Tests move it.
void GcDllGetFolder(char16_t folder[], unsigned chars);
void GcDllSetFolderForTest(const char16_t folder[]);

// The licence notices (archive file 382146) written to
// "THIRD-PARTY-LICENSES.md" in the user data folder when they differ.
constexpr uint32_t GC_LICENCE_NOTICES_FILE_ID = 382146;
void GcWriteLicenceNotices(const char16_t folder[]);
