// The built-in font: one range of glyph records compiled into the program,
// so that text can be drawn before (or without) any font range file. Its
// records are generated from a free font by the font builder (hm_font_build
// --builtin) and checked in.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t FNT_BUILTIN_FIRST = 33;
constexpr uint32_t FNT_BUILTIN_END = 256;  // exclusive
constexpr uint32_t FNT_BUILTIN_MAX_WIDTH = 18;
constexpr uint32_t FNT_BUILTIN_CELL_HEIGHT = 21;

extern const uint8_t kFntBuiltinGlyphs[];
extern const size_t kFntBuiltinGlyphBytes;
