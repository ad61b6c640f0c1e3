// The environment's shared names: every texture name of every environment
// record points at one program-wide, reference-counted copy, found
// case-insensitively, so a name used by many zones is stored once.
#pragma once

#include "Engine/Map/Environment/EnvRecord.h"

#include <cstdint>

// Null for null; otherwise the shared copy of the name, with one more
// reference.
const char16_t* EnvNameIntern(const char16_t name[]);
// Drops one reference of a shared copy (null does nothing); the last frees it.
void EnvNameRelease(const char16_t name[]);
// The references a shared copy holds, 0 when there is none (tests).
uint32_t EnvNameRefCount(const char16_t name[]);

// Replaces the record's names by interned copies (one reference each).
void EnvRecordIntern(EnvRecord* record);
// Releases the record's names; the slots keep their (stale) pointers.
void EnvRecordRelease(EnvRecord* record);
