// Shared inside the markup walk: its name tables and its log line.
#pragma once

#include <cstdint>

namespace CtlTextMl {

// The longest table name that is a case-insensitive prefix of text; sets
// *length to its units. TAGS when none matches.
uint32_t MatchTag(const char16_t* text, uint32_t* length);
// TAG_PARAMS when none matches.
uint32_t MatchParam(const char16_t* text, uint32_t* length);
// 0 when none matches.
uint32_t MatchAlign(const char16_t* text, uint32_t* length);

// Formats a markup error into one log line of at most 1024 units, cuts it
// right after its first ">" and writes it at severity 2 (only when log).
void MarkupLog(bool log, const char16_t format[], ...);

}  // namespace CtlTextMl
