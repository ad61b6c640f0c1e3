// The client's languages as the options, language, district and party-search
// windows list them: twelve of the text system's languages (0 to 10 and 17),
// the operating system's default first; which languages the audio may be
// in; and the text ids of the languages' names.
#pragma once

#include <cstdint>

constexpr unsigned LANG_ENUM_COUNT = 12;
constexpr uint32_t LANG_TEXT_NONE = 100298;

uint32_t LangGetEnumCount();
// index below LangGetEnumCount().
uint32_t LangGetEnum(uint32_t index);
uint32_t LangIsValid(uint32_t language);
uint32_t LangMakeValid(uint32_t language);
uint32_t LangGetTextId(uint32_t language);
uint32_t LangGetAltTextId(uint32_t language);

// The list for a given default language (tests; the list above is built
// from the system's default once).
void LangBuildEnum(uint32_t defaultLanguage, uint32_t out[LANG_ENUM_COUNT]);
uint32_t LangMakeValidFor(uint32_t language, uint32_t defaultLanguage);
