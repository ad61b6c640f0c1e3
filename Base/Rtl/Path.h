// Path composition over the OS layer's path splitter. Paths are UTF-16; "\"
// and "/" both separate on input and built paths use "/". dst and chars are
// the output buffer and its capacity; dst may be the same buffer as an input.
// Each returns false when the result was cut to fit.
#pragma once

#include "Base/Os/OsPath.h"

// The directory and the file joined with one separator.
bool PathCombine(char16_t dst[], const char16_t directory[], const char16_t file[], unsigned chars);
// The drive and directory of src, ending in a separator (empty when none).
bool PathGetDir(char16_t dst[], const char16_t src[], unsigned chars);
// The file name and extension of src.
bool PathGetFileName(char16_t dst[], const char16_t src[], unsigned chars);
bool PathRemoveExt(char16_t dst[], const char16_t src[], unsigned chars);
// src with its extension replaced by ext ("." added when ext lacks it).
bool PathSetExt(char16_t dst[], const char16_t src[], const char16_t ext[], unsigned chars);
// src, with ext added only when src has no extension.
bool PathSetDefaultExt(char16_t dst[], const char16_t src[], const char16_t ext[], unsigned chars);
// The folder of the running program's file.
bool PathGetProgramDir(char16_t dst[], unsigned chars);
