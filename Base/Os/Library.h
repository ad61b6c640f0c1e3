// Shared libraries loaded at run time, and the private folder the program
// writes such libraries into.
#pragma once

#include <cstddef>
#include <cstdint>

struct OsLibraryRec;
using OsLibrary = OsLibraryRec*;

// Loads the library at the full path with all its symbols resolved now;
// null on failure, with the loader's reason in error (may be null).
OsLibrary OsLibraryLoad(const char16_t path[], char16_t error[], unsigned errorChars);
void* OsLibraryGetProc(OsLibrary library, const char name[]);
void OsLibraryFree(OsLibrary library);

// Replaces the file with the bytes through a temporary file of the given
// prefix in the same folder, created readable and writable by the owner
// alone; the file is complete or absent, never half written. False (with
// a log line) on failure.
bool OsFileWritePrivate(const char16_t path[], const char16_t tempPrefix[], const void* data, size_t bytes);
